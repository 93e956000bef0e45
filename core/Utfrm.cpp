/*
 * Handles copying a frame, switching it between plain and special, and its stream form. Copy
 * assignment builds a full copy and then swaps it in, so a copy that throws leaves the target as
 * it was. The stream form is a flag byte, the special settings when the flag is set, the time, the
 * pixel byte count and then the bytes.
 */
#include "core/Utfrm.h"

#include "platform/TLEStream.h"

#include <utility>

TFrm::TFrm(int pixelCount, uint32_t timeMs) : Time(timeMs), Pixels(static_cast<size_t>(pixelCount) * 3, 0) {}

TFrm::TFrm(const TFrm &other)
    : Special(other.Special), Time(other.Time), Selected(other.Selected), Pixels(other.Pixels),
      SpecialFrame(other.SpecialFrame ? std::make_unique<TSpecialFrame>(*other.SpecialFrame) : nullptr)
{
}

TFrm &TFrm::operator=(const TFrm &other)
{
    if (this != &other) {
        TFrm copy(other);
        Swap(copy);
    }
    return *this;
}

void TFrm::Swap(TFrm &other) noexcept
{
    std::swap(Special, other.Special);
    std::swap(Time, other.Time);
    std::swap(Selected, other.Selected);
    Pixels.swap(other.Pixels);
    SpecialFrame.swap(other.SpecialFrame);
}

void TFrm::SetSpecial(bool special)
{
    Special = special;
    if (special) {
        // Turning a frame special always replaces any existing settings with defaults and raises a
        // time below 500 ms to 500; for example, 200 becomes 500.
        SpecialFrame = std::make_unique<TSpecialFrame>();
        if (Time < 500)
            Time = 500;
    } else {
        SpecialFrame.reset();
    }
}

bool TFrm::SaveToStream(TLEWriter &stream) const
{
    stream.WriteU8(Special ? 1 : 0);
    if (Special)
        (SpecialFrame ? *SpecialFrame : TSpecialFrame()).SaveToStream(stream);
    stream.WriteU32(Time);
    stream.WriteU32(static_cast<uint32_t>(Pixels.size()));
    // The frame stays as it is until the save has flushed its stream.
    stream.WriteBytesInPlace(Pixels.data(), Pixels.size());
    return stream.Ok();
}

bool TFrm::LoadFromStream(TLEReader &stream)
{
    // A zero flag leaves Special as it was, so the loader must start from a plain frame.
    if (stream.ReadU8() != 0) {
        SetSpecial(true);
        SpecialFrame->LoadFromStream(stream);
    }
    Time = stream.ReadU32();
    const uint32_t byteCount = stream.ReadU32();
    // The count is checked against the bytes left before the resize, so a damaged count allocates
    // nothing.
    if (byteCount > stream.Remaining())
        stream.Fail();
    if (!stream.Ok())
        return false;
    // Every byte is read into place, or the frame is dropped with the failed load.
    Pixels.ResizeForOverwrite(byteCount);
    return stream.ReadBytes(Pixels.data(), byteCount);
}

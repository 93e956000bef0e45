/*
 * Manages one spot's frames and schedule: construction and copying, frame selection and deletion,
 * duration, saving, ordering and text forms. Init gives the defaults the constructors start from,
 * with the name taken from the message table. Selection works through each frame's Selected flag.
 * SelectionAnchor is the fixed end of the range that SelectFramesTo extends. SaveToStream writes
 * the header fields and then the frames, and clears Modified only when all of it reached the
 * stream.
 */
#include "core/Utspot.h"

#include "core/Uglobaldefs.h"
#include "core/Ulngmessages.h"
#include "core/Ustreamtext.h"
#include "platform/TLEStream.h"

#include <algorithm>
#include <tuple>

TSpot::TSpot()
{
    Init();
}

TSpot::TSpot(const TSizeHelper *size) : Size(size)
{
    Init();
}

// Copies every field except SelectionAnchor, which starts at its default of 0.
TSpot::TSpot(const TSpot &other)
    : Modified(other.Modified), Size(other.Size), RepeatCount(other.RepeatCount), Hour(other.Hour),
      Minute(other.Minute), Day(other.Day), Frames(other.Frames), Name(other.Name), Number(other.Number)
{
}

TSpot &TSpot::operator=(const TSpot &other)
{
    // Copy-and-swap. Swap leaves Number and SelectionAnchor untouched, so this spot keeps its own
    // two, while the move assignment below takes them from the source.
    if (this != &other) {
        TSpot copy(other);
        Swap(copy);
    }
    return *this;
}

TSpot::TSpot(TSpot &&other) noexcept
    : Modified(other.Modified), Size(other.Size), RepeatCount(other.RepeatCount), Hour(other.Hour),
      Minute(other.Minute), Day(other.Day), Frames(std::move(other.Frames)), Name(std::move(other.Name)),
      Number(other.Number), SelectionAnchor(other.SelectionAnchor)
{
}

TSpot &TSpot::operator=(TSpot &&other) noexcept
{
    // Moving between list slots (insert, erase, sort) carries the whole record.
    Modified = other.Modified;
    Size = other.Size;
    RepeatCount = other.RepeatCount;
    Hour = other.Hour;
    Minute = other.Minute;
    Day = other.Day;
    Frames = std::move(other.Frames);
    Name = std::move(other.Name);
    Number = other.Number;
    SelectionAnchor = other.SelectionAnchor;
    return *this;
}

void TSpot::Swap(TSpot &other) noexcept
{
    std::swap(Modified, other.Modified);
    std::swap(Size, other.Size);
    std::swap(RepeatCount, other.RepeatCount);
    std::swap(Hour, other.Hour);
    std::swap(Minute, other.Minute);
    std::swap(Day, other.Day);
    Frames.swap(other.Frames);
    Name.swap(other.Name);
}

void TSpot::Init()
{
    Modified = false;
    RepeatCount = 1;
    Hour = 0;
    Minute = 0;
    Day = 0;
    Number = 0;
    SelectionAnchor = 0;
    Frames.clear();
    Name = LngMessages[170];
}

uint64_t TSpot::GetDuration() const
{
    uint64_t sum = 0;
    for (const TFrm &f : Frames)
        sum += f.Time;
    return sum;
}

uint64_t TSpot::GetDurationText(QString &text) const
{
    const uint64_t ms = GetDuration();
    text = DurationToStr(ms);
    return ms;
}

void TSpot::SelectFrames(int first, int last)
{
    // The anchor or the indexes may be stale after a deletion: only existing frames are touched.
    const int lo = std::max(first, 0);
    // On an empty spot hi is -1 and nothing is selected. With three frames, anchor 5 and index 1,
    // SelectFramesTo passes 1 and 5, and only frames 1 and 2 are selected.
    const int hi = std::min(last, GetFrameCount() - 1);
    for (int i = lo; i <= hi; ++i)
        Frames[i].Selected = true;
}

void TSpot::SelectAllFrames(bool value)
{
    for (TFrm &f : Frames)
        f.Selected = value;
}

void TSpot::SelectFramesTo(int index)
{
    SelectFrames(std::min(SelectionAnchor, index), std::max(SelectionAnchor, index));
}

bool TSpot::AllFramesSelected() const
{
    // True for a spot with no frames, as all_of is on an empty range.
    return std::all_of(Frames.begin(), Frames.end(), FrameIsSelected);
}

void TSpot::DeleteSelectedFrames()
{
    // Survivors keep their order. Modified is set even when nothing was selected and nothing was
    // removed.
    if (AllFramesSelected())
        Frames.clear();
    else
        Frames.erase(std::remove_if(Frames.begin(), Frames.end(), FrameIsSelected), Frames.end());
    Modified = true;
}

bool TSpot::SaveToStream(TLEWriter &stream)
{
    WriteStringToStream(stream, Name, SpotNameMaxChars);
    stream.WriteI16(Number);
    // The repeat count and start time are written only when the file format version is above zero,
    // a test settled at compile time.
    if constexpr (GlobalDefs::FileFormatVersion > 0) {
        stream.WriteU16(RepeatCount);
        stream.WriteU8(Hour);
        stream.WriteU8(Minute);
        stream.WriteU8(Day);
    }
    stream.WriteU32(static_cast<uint32_t>(Frames.size()));
    for (const TFrm &frame : Frames)
        if (!frame.SaveToStream(stream))
            return false;
    if (!stream.Ok())
        return false;
    Modified = false;
    return true;
}

bool CompareSpotsByName(const TSpot &a, const TSpot &b)
{
    // UTF-16 code units, no locale rules.
    return QString::compare(a.Name, b.Name, Qt::CaseSensitive) < 0;
}

bool CompareSpotsByTime(const TSpot &a, const TSpot &b)
{
    // Day is ignored here, so spots at the same hour and minute are equivalent under this order.
    return std::tie(a.Hour, a.Minute) < std::tie(b.Hour, b.Minute);
}

bool CompareSpotsByDayTime(const TSpot &a, const TSpot &b)
{
    return std::tie(a.Day, a.Hour, a.Minute) < std::tie(b.Day, b.Hour, b.Minute);
}

QString DurationToStr(uint64_t ms)
{
    // Minutes are not wrapped at an hour and the milliseconds get four digits: 75123 ms gives
    // 01:15:0123.
    return QString::asprintf("%.2d:%.2d:%.4d", int(ms / 60000), int((ms / 1000) % 60), int(ms % 1000));
}

QString SpotTimeToStr(const TSpot &spot)
{
    return QString::asprintf("%02d:%02d", spot.Hour, spot.Minute);
}

QString SpotDayTimeToStr(const TSpot &spot)
{
    return QString::asprintf("%s, %02d:%02d", WeekDayNames(spot.Day).toUtf8().constData(), spot.Hour,
                             spot.Minute);
}

#include "core/Utcompoloader.h"

#include "core/Ucompofileheader.h"
#include "core/Uglobaldefs.h"
#include "core/Ustreamtext.h"
#include "platform/TFrameMemory.h"
#include "platform/TLEStream.h"

#include <QFile>

#include <vector>

namespace {
class TNoProgress : public ICompoLoadProgress
{
public:
    void SpotsCounted(uint32_t) override {}
    void SpotStarted(const TSpot &, uint32_t) override {}
    void FrameRead(uint32_t) override {}
    void SpotRead(uint32_t) override {}
};

// The shortest records: an empty name and no frames; a plain frame without pixels.
uint64_t MinSpotBytes(int8_t version)
{
    return 4 + 2 + (version > 0 ? 5 : 0) + 4;
}
constexpr uint64_t MinFrameBytes = 1 + 4 + 4;

struct TStagedFile
{
    TCompoFileHeader Header;
    std::vector<TSpot> Spots;
};

bool ReadSpot(TLEReader &stream, int8_t version, TSpot &spot, ICompoLoadProgress &progress)
{
    ReadStringFromStream(stream, spot.Name, SpotNameMaxChars);
    spot.Number = stream.ReadI16();
    if (version > 0) {
        spot.RepeatCount = stream.ReadU16();
        spot.Hour = stream.ReadU8();
        spot.Minute = stream.ReadU8();
        spot.Day = stream.ReadU8();
    }
    const uint32_t frameCount = stream.ReadU32();
    // More frames than a spot may hold, or than the bytes left could describe: a damaged file.
    if (frameCount > GlobalDefs::MaxFrameCount || frameCount > stream.Remaining() / MinFrameBytes)
        stream.Fail();
    if (!stream.Ok())
        return false;
    progress.SpotStarted(spot, frameCount);
    for (uint32_t i = 0; i < frameCount; ++i) {
        // The pixels are sized by the file, so the frame starts empty.
        TFrm frame(0, GlobalDefs::MinFrameTime);
        if (!frame.LoadFromStream(stream))
            return false;
        spot.Frames.push_back(std::move(frame));
        progress.FrameRead(i + 1);
    }
    spot.ClearModified();
    return true;
}

bool ReadFile(TLEReader &stream, TStagedFile &file, ICompoLoadProgress &progress)
{
    if (!ReadCompoFileHeader(stream, file.Header))
        return false;
    const int8_t version = file.Header.FormatVersion;
    const uint32_t spotCount = stream.ReadU32();
    if (spotCount > stream.Remaining() / MinSpotBytes(version))
        stream.Fail();
    if (!stream.Ok())
        return false;
    progress.SpotsCounted(spotCount);
    for (uint32_t i = 0; i < spotCount; ++i) {
        TSpot spot;
        if (!ReadSpot(stream, version, spot, progress))
            return false;
        file.Spots.push_back(std::move(spot));
        progress.SpotRead(i + 1);
    }
    return stream.Ok();
}

void KeepAfterFailure(TComposition &compo)
{
    if (compo.Spots.empty())
        compo.AddSpot();
}
} // namespace

bool LoadComposition(TComposition &compo, QIODevice &device, ICompoLoadProgress *progress)
{
    TNoProgress none;
    TLEReader stream(device);
    // The frames' pixels, at most the bytes of the file, are laid out in arenas of their own on
    // huge pages. Declared before the staged spots, so that those of a failed read are gone
    // before the arenas close.
    const TFrameArenaScope arena(stream.Remaining());
    TStagedFile file;
    if (!ReadFile(stream, file, progress ? *progress : none)) {
        KeepAfterFailure(compo);
        return false;
    }
    compo.FormatVersion = file.Header.FormatVersion;
    compo.AssignMode(file.Header.Mode);
    compo.Size = file.Header.Size;
    compo.Spots.reserve(compo.Spots.size() + file.Spots.size());
    for (TSpot &spot : file.Spots) {
        spot.SetDisplaySize(&compo.Size);
        compo.Spots.push_back(std::move(spot));
    }
    return true;
}

bool LoadComposition(TComposition &compo, const QString &fileName, ICompoLoadProgress *progress)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        KeepAfterFailure(compo);
        return false;
    }
    return LoadComposition(compo, file, progress);
}

QString SpotProgressText(const TSpot &spot, uint32_t frameCount)
{
    return QString::number(uint16_t(spot.Number) + 1) + QStringLiteral(" : ") + spot.Name +
           QStringLiteral(" (klatek: ") + QString::number(frameCount) + QStringLiteral(")");
}

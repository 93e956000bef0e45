// A frame per picture of the picture set.
#include "generation/Uteffectgenerator.h"

#include "core/Uglobaldefs.h"
#include "core/Umsgroutines.h"
#include "platform/TBusyCursor.h"

#include <QCoreApplication>
#include <algorithm>

void TEffectGenerator::GeneratePictures(uint8_t &result)
{
    if (LoadingPictures) {
        result = ercAborted;
        return;
    }
    LoadingPictures = true;
    struct TReset
    {
        bool &Flag;
        ~TReset() { Flag = false; }
    } reset{LoadingPictures};

    // A missing or too short time would make frames that cannot be shown.
    const auto speed = Creation->Params.find("Speed");
    const uint32_t timeMs = speed == Creation->Params.end()
                                ? uint32_t(GlobalDefs::MinFrameTime)
                                : uint32_t(std::max(speed->second, int32_t(GlobalDefs::MinFrameTime)));

    TBitmap24 frame;
    SizeBitmap(frame);
    // Our own copy: the list may change while events are processed.
    const QStringList paths = Creation->Pictures;
    Frames.reserve(std::min(Frames.size() + size_t(paths.size()), size_t(GlobalDefs::MaxFrameCount)));
    TBusyCursor busy;
    for (const QString &path : paths) {
        TEffectImageOptions picture;
        picture.Path = path;
        if (!LoadNamedPicture(picture))
            continue;
        PaintBackground(frame);
        PaintText(frame);
        if (const uint8_t code = AddBitmapFrame(&frame, timeMs); code != ercSuccess) {
            result = code;
            return;
        }
        // Only repaints and timers: input could start another generation meanwhile.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

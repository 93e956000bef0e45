// Any bytes either are refused or open and play: the first frames render into a small
// bitmap without a crash, and a frame index out of range is refused.
#include "platform/swf/TSwfPlayer.h"
#include "tests/fuzz/TFuzzSupport.h"

#include <QByteArray>
#include <QGuiApplication>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    EnsureApplication<QGuiApplication>(); // text fields need the font database
    TSwfPlayer player;
    if (!player.OpenData(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size))))
        return 0;
    const int frames = player.FrameCount();
    if (frames < 1 || player.CurrentFrame() != 0 || player.GotoFrame(frames))
        std::abort();
    TBitmap24 target(48, 32);
    for (int i = 0; i < frames && i < 8; ++i)
        if (!player.Render(i, target, 0x808080))
            std::abort();
    // Back to the start: a replay from the first frame.
    if (!player.Render(0, target, 0))
        std::abort();
    return 0;
}

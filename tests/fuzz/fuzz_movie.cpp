// Any bytes as a movie file: it is refused with the step that failed, or it opens with a picture
// size and gives its first frames, scaled to a small bitmap and at the movie's own size, and
// plays again from the start after a rewind; none crash.
#include "platform/TMovieReader.h"
#include "tests/fuzz/TFuzzSupport.h"

namespace {
// Enough frames to reach past the first key frame of the seeds, few enough to keep runs short.
constexpr int FramesRead = 6;
// Movies up to this size are also read at their own size, where no scaling takes place.
constexpr int64_t OwnSizePixels = 64 * 64;

void ReadFrames(TMovieReader &reader, TBitmap24 &target)
{
    for (int i = 0; i < FramesRead; ++i) {
        if (!reader.ReadFrame(target))
            break;
        Check(reader.FramesRead() == i + 1 && reader.ReadLengthMs() >= 0);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TMovieReader reader;
    if (!reader.Open(WriteFuzzInput(QStringLiteral("input.movie"), data, size))) {
        Check(!reader.IsOpen() && reader.Error() != eMovieError::None);
        return 0;
    }
    Check(reader.Width() > 0 && reader.Height() > 0 && reader.LengthMs() >= 0 && reader.FrameRate() >= 0 &&
          reader.FrameCount() >= 0);
    TBitmap24 small(24, 16);
    ReadFrames(reader, small);
    if (int64_t(reader.Width()) * reader.Height() <= OwnSizePixels && reader.Rewind()) {
        TBitmap24 own(reader.Width(), reader.Height());
        ReadFrames(reader, own);
    }
    return 0;
}

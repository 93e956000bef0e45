// Any bytes either decode to a bitmap within the size limit or are refused, and state an
// orientation from 1 to 8 as a JPEG or a PNG file; none crash.
#include "platform/TExifOrientation.h"
#include "platform/TJpegReader.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TBitmap24 target;
    if (ReadJpeg(data, size, target) &&
        (target.IsEmpty() || target.ByteCount() != size_t(target.RowLength()) * target.Height()))
        std::abort();
    for (const int orientation : {ReadJpegOrientation(data, size), ReadPngOrientation(data, size)})
        if (orientation < 1 || orientation > 8)
            std::abort();
    return 0;
}

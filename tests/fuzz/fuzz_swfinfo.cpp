// Any file either yields a frame rate of 0 or more and a frame count in range, or is refused;
// none crash.
#include "generation/Uswfinfo.h"
#include "tests/fuzz/TFuzzSupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = WriteFuzzInput(QStringLiteral("input.swf"), data, size);
    int frameCount = 0;
    float frameRate = 0;
    if (ReadSWFInfo(path, frameCount, frameRate) &&
        (!(frameRate >= 0) || frameCount < 0 || frameCount > 65535))
        std::abort();
    return 0;
}

// Any file either yields a frame rate of 0 or more and a frame count in range, or is refused;
// none crash.
#include "generation/Uswfinfo.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("input.swf"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    int frameCount = 0;
    float frameRate = 0;
    if (ReadSWFInfo(path, frameCount, frameRate) &&
        (!(frameRate >= 0) || frameCount < 0 || frameCount > 65535))
        std::abort();
    return 0;
}

#pragma once
// What the fuzz programs share: a failed check, the Qt application object and the input as a file.

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

// A finding: the fuzzer reports the input that broke the rule.
inline void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// The application object that the code under test needs (the font database, the picture
// plugins, an event loop), made on the first run and kept to the end.
template <typename TApplication> void EnsureApplication()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    static TApplication app(argc, argv);
}

// Writes the bytes to a file of that name in a folder of the run's own and gives its path. The
// file is made anew each time: a file cut to nothing and written again is flushed to the disk
// on its close by some file systems (ext4), which would make each run wait for the disk.
inline QString WriteFuzzInput(const QString &name, const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QFile::remove(path);
    QFile file(path);
    Check(file.open(QIODevice::WriteOnly) &&
          file.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size));
    return path;
}

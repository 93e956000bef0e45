#include "generation/TPictureCache.h"

#include "generation/Upictureloader.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {
// Files of three or more bytes decode to one pixel of their first three bytes; a file that
// starts with 'x' is not a picture. Every decode is counted.
class PictureCache : public testing::Test
{
protected:
    TPictureCache::TDecode Decoder()
    {
        return [this](const uint8_t *data, size_t size, TBitmap24 &picture, QSize &fileSize) {
            ++decodes;
            if (size < 3 || data[0] == 'x')
                return false;
            picture.Resize(1, 1);
            picture.SetPixel(0, 0, uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16);
            fileSize = QSize(int(size), 1);
            return true;
        };
    }
    QString Write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_EQ(f.write(bytes), bytes.size());
        return path;
    }
    // A file last written an hour ago, whose time stamp a new write would change for sure.
    QString WriteOld(const QString &name, const QByteArray &bytes)
    {
        const QString path = Write(name, bytes);
        SetTime(path, QDateTime::currentDateTimeUtc().addSecs(-3600));
        return path;
    }
    static void SetTime(const QString &path, const QDateTime &time)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(time, QFileDevice::FileModificationTime));
    }
    // The pixel loaded, or ~0 when nothing loaded.
    uint32_t Load(const QString &path, uint64_t key = 0)
    {
        TBitmap24 target;
        QSize size;
        return cache.Load(path, key, Decoder(), target, size) == TPictureCache::eLoad::Loaded
                   ? target.Pixel(0, 0)
                   : ~0u;
    }
    QTemporaryDir dir;
    TPictureCache cache;
    int decodes = 0;
};
} // namespace

TEST_F(PictureCache, DecodesOnceWhileTheFileStaysTheSame)
{
    for (const QString &path : {Write("new.png", "abc"), WriteOld("old.png", "abc")}) {
        SCOPED_TRACE(path.toStdString());
        decodes = 0;
        EXPECT_EQ(Load(path), 0x636261u);
        EXPECT_EQ(Load(path), 0x636261u);
        EXPECT_EQ(Load(path), 0x636261u);
        EXPECT_EQ(decodes, 1);
        // Another way of decoding the same file is kept apart.
        EXPECT_EQ(Load(path, 7), 0x636261u);
        EXPECT_EQ(decodes, 2);
    }
}

// A file written again to the same size is read again, however it was written: in place within
// the same tick of the clock, in place long after, or replaced by another file of the same size
// and time stamp.
TEST_F(PictureCache, AChangedOrReplacedFileIsReadAgain)
{
    // The same tick: the time stamp of the first write is put back exactly.
    const QString fresh = Write("fresh.png", "abc");
    struct stat before;
    ASSERT_EQ(::stat(QFile::encodeName(fresh).constData(), &before), 0);
    ASSERT_EQ(Load(fresh), 0x636261u);
    Write("fresh.png", "abd");
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(fresh).constData(), times, 0), 0);
    EXPECT_EQ(Load(fresh), 0x646261u);

    const QString old = WriteOld("old.png", "abc");
    ASSERT_EQ(Load(old), 0x636261u);
    Write("old.png", "abe");
    EXPECT_EQ(Load(old), 0x656261u);

    const QString replaced = WriteOld("replaced.png", "abc");
    const QDateTime time = QFileInfo(replaced).lastModified();
    ASSERT_EQ(Load(replaced), 0x636261u);
    const QString other = Write("other.png", "abf");
    SetTime(other, time);
    ASSERT_EQ(std::rename(QFile::encodeName(other).constData(), QFile::encodeName(replaced).constData()), 0);
    EXPECT_EQ(Load(replaced), 0x666261u);
    EXPECT_EQ(decodes, 6);
}

// What does not decode is not kept, and a file that disappears is not served from memory.
TEST_F(PictureCache, FailuresAreNotKept)
{
    TBitmap24 target(2, 2);
    QSize size(5, 5);
    const QString bad = Write("bad.png", "xyz");
    EXPECT_EQ(cache.Load(bad, 0, Decoder(), target, size), TPictureCache::eLoad::Failed);
    EXPECT_EQ(target.Width(), 2);
    EXPECT_EQ(size, QSize(5, 5));
    EXPECT_EQ(Load(bad), ~0u);
    EXPECT_EQ(decodes, 2);
    EXPECT_EQ(cache.BytesHeld(), 0u);

    const QString gone = Write("gone.png", "abc");
    ASSERT_EQ(Load(gone), 0x636261u);
    ASSERT_TRUE(QFile::remove(gone));
    EXPECT_EQ(cache.Load(gone, 0, Decoder(), target, size), TPictureCache::eLoad::NotAFile);
    EXPECT_EQ(cache.Load(dir.path(), 0, Decoder(), target, size), TPictureCache::eLoad::NotAFile);
    EXPECT_EQ(cache.BytesHeld(), 0u);
}

// The pictures held stay within the budget, the least recently used going first; a picture
// larger than the whole budget still loads.
TEST(PictureCacheBudget, KeepsTheMostRecentlyUsedWithinItsBudget)
{
    QTemporaryDir dir;
    int decodes = 0;
    const TPictureCache::TDecode decode = [&](const uint8_t *, size_t size, TBitmap24 &picture, QSize &) {
        ++decodes;
        picture.Resize(int(size), 1000);
        return true;
    };
    const auto write = [&](const QString &name, int width) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(width, 'a'));
        return path;
    };
    // Room for two pictures of 3 x 1000 pixels, with their bytes, but not three.
    TPictureCache cache(24'000);
    const QString a = write("a.png", 3), b = write("b.png", 3), c = write("c.png", 3),
                  big = write("big.png", 9);
    TBitmap24 target;
    QSize size;
    const auto load = [&](const QString &path) {
        EXPECT_EQ(cache.Load(path, 0, decode, target, size), TPictureCache::eLoad::Loaded);
        EXPECT_LE(cache.BytesHeld(), 24'000u);
    };
    load(a);
    load(b);
    load(a); // b is now the least recently used
    load(c);
    EXPECT_EQ(decodes, 3);
    load(a);
    EXPECT_EQ(decodes, 3);
    load(b);
    EXPECT_EQ(decodes, 4);
    load(big);
    EXPECT_EQ(target.Width(), 9);
    load(big);
    EXPECT_EQ(decodes, 6);
    cache.Clear();
    EXPECT_EQ(cache.BytesHeld(), 0u);
}

// Pictures load through the shared cache: one rewritten with other pixels of the same size
// shows them.
TEST(PictureLoaderCache, ARewrittenPictureShowsItsNewPixels)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("p.bmp");
    TEffectImageOptions options;
    options.Path = path;
    TBitmap24 target;
    for (const QRgb color : {qRgb(255, 0, 0), qRgb(0, 0, 255)}) {
        QImage image(3, 2, QImage::Format_RGB32);
        image.fill(color);
        ASSERT_TRUE(image.save(path, "bmp"));
        ASSERT_TRUE(LoadPicture(target, options));
        EXPECT_EQ(target.Pixel(2, 1), uint32_t(qRed(color) | qBlue(color) << 16));
    }
}

// Any bytes as a BMP, PNG, GIF and ICO picture file, loaded as a picture effect loads it: each
// either gives a whole bitmap within the size limits or is refused with the bitmap empty; none
// crash, also when the picture comes from the cache.
#include "generation/TPictureCache.h"
#include "generation/Upictureloader.h"
#include "tests/fuzz/TFuzzSupport.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>

namespace {
bool WholeBitmap(const TBitmap24 &bitmap)
{
    return !bitmap.IsEmpty() && TBitmap24::PictureSizeAllowed(bitmap.Width(), bitmap.Height()) &&
           bitmap.ByteCount() == size_t(bitmap.RowLength()) * size_t(bitmap.Height());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    EnsureApplication<QGuiApplication>(); // the GIF and ICO readers are plugins
    // Pictures of up to 1 MB (a quarter of a million pixels) rather than the loader's own limit:
    // larger ones take the same paths, but their pixels would cost up to seconds a run under the
    // instrumentation. The loader raises the limit before its first read, so one small picture
    // is read first.
    static const bool limited = [] {
        QImage one(1, 1, QImage::Format_RGB32);
        one.fill(Qt::black);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        one.save(&buffer, "BMP");
        TEffectImageOptions first;
        first.Path = WriteFuzzInput(QStringLiteral("first.bmp"),
                                    reinterpret_cast<const uint8_t *>(bytes.data()), size_t(bytes.size()));
        TBitmap24 picture(1, 1);
        LoadPicture(picture, first);
        QImageReader::setAllocationLimit(1);
        return true;
    }();
    (void)limited;
    // Each run decodes its own bytes, not a picture the cache kept from an earlier one.
    TPictureCache::Shared().Clear();
    QString gif;
    for (const char *extension : {"bmp", "png", "gif", "ico"}) {
        TEffectImageOptions options;
        options.Path = WriteFuzzInput(QStringLiteral("input.") + QLatin1String(extension), data, size);
        if (options.Path.endsWith(QLatin1String(".gif")))
            gif = options.Path;
        TBitmap24 picture(3, 2);
        if (LoadPicture(picture, options))
            Check(WholeBitmap(picture));
        else
            Check(picture.IsEmpty() && picture.ByteCount() == 0);
    }
    // Again, now from the cache when it loaded above: the same picture, or refused again.
    TEffectImageOptions options;
    options.Path = gif;
    TBitmap24 kept(3, 2);
    if (LoadPicture(kept, options))
        Check(WholeBitmap(kept));
    else
        Check(kept.IsEmpty());
    return 0;
}

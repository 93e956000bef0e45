// Any bytes as a BMP, PNG, GIF and ICO picture file, loaded as a picture effect loads it: each
// either gives a whole bitmap within the size limits or is refused with the bitmap empty; none
// crash. The first frame of a GIF replaces the target only when it loads.
#include "generation/TPictureCache.h"
#include "generation/Upictureloader.h"
#include "tests/fuzz/TFuzzSupport.h"

#include <QGuiApplication>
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
    // Pictures of up to 1 MB (a quarter of a million pixels) rather than Qt's 256 MB: larger ones
    // take the same paths, but their pixels would cost up to seconds a run under the
    // instrumentation.
    QImageReader::setAllocationLimit(1);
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
    // Now from the cache when it loaded above.
    TBitmap24 kept(3, 2);
    if (LoadGifPicture(kept, gif))
        Check(WholeBitmap(kept));
    else
        Check(kept.Width() == 3 && kept.Height() == 2);
    return 0;
}

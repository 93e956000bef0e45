#include "generation/Upictureloader.h"

#include "core/Uresources.h"
#include "generation/TPictureCache.h"
#include "platform/TBitmapOps.h"
#include "platform/TExifOrientation.h"
#include "platform/TJpegReader.h"
#include "platform/TPictureLayout.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <exception>
#include <mutex>
#include <string_view>

namespace {
bool SizeAllowed(QSize size)
{
    return size.isValid() && TBitmap24::PictureSizeAllowed(size.width(), size.height());
}

// The toolkit's picture readers refuse to make a picture larger than a limit that holds for the
// whole program, by default less than a 36-megapixel photo takes. Pictures are measured against
// our own limits before they are decoded, so the limit is raised to what the largest picture we
// take needs in the widest pixels a reader makes (16 bits a channel).
void AllowTheLargestPicture()
{
    static std::once_flag once;
    std::call_once(once, [] {
        constexpr int64_t Bytes = TBitmap24::MaxPicturePixels * 8, Megabyte = 1 << 20;
        constexpr int Limit = int((Bytes + Megabyte - 1) / Megabyte);
        const int current = QImageReader::allocationLimit();
        if (current != 0 && current < Limit) // 0: no limit
            QImageReader::setAllocationLimit(Limit);
    });
}

// The size a picture states, from its own headers where the toolkit's reader states a BMP stored
// top-down as of negative height; an invalid size for a BMP or GIF whose file ends before its
// pixels, which is damaged and is not decoded.
QSize StatedSize(QImageReader &reader, const uint8_t *data, size_t size, std::string_view format)
{
    if (format == "bmp") {
        TBmpLayout layout;
        if (!ReadBmpLayout(data, size, layout) || !layout.Whole)
            return {};
        return {layout.Width, layout.Height};
    }
    if (format == "gif" && !GifHoldsFirstPicture(data, size))
        return {};
    return reader.size();
}

// Only the decoder of the named format is tried: a file whose content does not match its
// extension is refused, as it would be by the picture object of that kind. A picture is turned
// as it says it is to be shown.
bool ReadWithQt(TBitmap24 &target, const uint8_t *data, size_t size, const char *format)
{
    AllowTheLargestPicture();
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    reader.setAutoTransform(true);
    if (!SizeAllowed(StatedSize(reader, data, size, format)))
        return false;
    // An icon's directory may state another size than the picture inside it has.
    const QImage image = reader.read();
    if (!SizeAllowed(image.size()) || !target.FromImage(image))
        return false;
    // The toolkit's PNG reader does not read the orientation.
    if (format == std::string_view("png") && reader.transformation() == QImageIOHandler::TransformationNone)
        Orient(target, ReadPngOrientation(data, size));
    return true;
}

// A whole JPEG picture, turned as its EXIF data says.
bool ReadUprightJpeg(const uint8_t *data, size_t size, TBitmap24 &picture)
{
    if (!ReadJpeg(data, size, picture))
        return false;
    Orient(picture, ReadJpegOrientation(data, size));
    return true;
}

// Hands the bytes of a file that the cache does not read (a resource) to the decoding call.
template <typename TDecode> bool WithFile(const QString &path, TDecode decode)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Mapping spares a copy of large files; compressed resources cannot be mapped.
    if (const uchar *mapped = file.map(0, file.size()))
        return decode(mapped, size_t(file.size()));
    const QByteArray data = file.readAll();
    return decode(reinterpret_cast<const uint8_t *>(data.constData()), size_t(data.size()));
}

// Through the shared cache for a plain file, read directly otherwise. On failure the target is
// left empty.
bool LoadThroughCache(TBitmap24 &target, const QString &path, uint64_t decodeKey,
                      const TPictureCache::TDecode &decode, QSize &pictureSize)
{
    target.Clear();
    try {
        switch (TPictureCache::Shared().Load(path, decodeKey, decode, target, pictureSize)) {
        case TPictureCache::eLoad::Loaded:
            return true;
        case TPictureCache::eLoad::Failed:
            break;
        case TPictureCache::eLoad::NotAFile:
            if (WithFile(path, [&](const uint8_t *data, size_t size) {
                    return decode(data, size, target, pictureSize);
                }))
                return true;
            break;
        }
    } catch (const std::exception &) {
        // Out of memory for a picture: the same as a picture that cannot be read.
    }
    target.Clear();
    return false;
}

// The decoder of a kind named by its lower-cased extension; a null one for other extensions.
TPictureCache::TDecode WholePictureDecoder(const QString &extension)
{
    static constexpr const char *QtFormats[] = {"bmp", "gif", "png", "ico"};
    const char *format = nullptr;
    for (const char *f : QtFormats)
        if (extension == QLatin1String(f))
            format = f;
    if (!format && extension != QLatin1String("jpg") && extension != QLatin1String("jpeg"))
        return nullptr;
    return [format](const uint8_t *data, size_t size, TBitmap24 &picture, QSize &pictureSize) {
        if (!(format ? ReadWithQt(picture, data, size, format) : ReadUprightJpeg(data, size, picture)))
            return false;
        pictureSize = QSize(picture.Width(), picture.Height());
        return true;
    };
}

bool IsJpegExtension(const QString &extension)
{
    return extension == QLatin1String("jpg") || extension == QLatin1String("jpeg");
}

// The decode key of a whole picture; a scaled one carries its shown size, never zero.
constexpr uint64_t WholePicture = 0;
} // namespace

bool LoadPicture(TBitmap24 &target, const TEffectImageOptions &options)
{
    const TPictureCache::TDecode decode = WholePictureDecoder(QFileInfo(options.Path).suffix().toLower());
    if (!decode) {
        target.Clear();
        return false;
    }
    QSize pictureSize;
    return LoadThroughCache(target, options.Path, WholePicture, decode, pictureSize);
}

bool LoadPreviewPicture(TBitmap24 &target, const QString &path, QSize fitInto, QSize &pictureSize)
{
    if (!IsJpegExtension(QFileInfo(path).suffix().toLower())) {
        TEffectImageOptions options;
        options.Path = path;
        if (!LoadPicture(target, options))
            return false;
        pictureSize = QSize(target.Width(), target.Height());
        return true;
    }
    const QSize fit = fitInto.expandedTo(QSize(1, 1));
    const auto decode = [fit](const uint8_t *data, size_t size, TBitmap24 &picture, QSize &fileSize) {
        int width = 0, height = 0;
        if (!ReadJpegSize(data, size, width, height))
            return false;
        // Orientations 5 to 8 turn the picture a quarter round: its sides change places.
        const int orientation = ReadJpegOrientation(data, size);
        const bool turned = orientation >= 5 && orientation <= 8;
        const QSize upright = turned ? QSize(height, width) : QSize(width, height);
        const QSize shown = upright.scaled(fit, Qt::KeepAspectRatio);
        const QSize decoded = turned ? shown.transposed() : shown;
        if (!ReadJpegScaled(data, size, decoded.width(), decoded.height(), picture))
            return false;
        Orient(picture, orientation);
        fileSize = upright;
        return true;
    };
    const uint64_t key = uint64_t(uint32_t(fit.width())) << 32 | uint32_t(fit.height());
    QSize size;
    if (!LoadThroughCache(target, path, key, decode, size))
        return false;
    pictureSize = size;
    return true;
}

bool LoadJpegResource(TBitmap24 &target, const QString &name)
{
    EnsureResources();
    return WithFile(QStringLiteral(":/pictures/") + name,
                    [&](const uint8_t *data, size_t size) { return ReadJpeg(data, size, target); });
}

#include "generation/Upictureloader.h"

#include "core/Uresources.h"
#include "platform/TJpegReader.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <exception>

namespace {
// Only the decoder of the named format is tried: a file whose content does not match its
// extension is refused, as it would be by the picture object of that kind.
bool ReadWithQt(TBitmap24 &target, const QString &path, const char *format)
{
    QImageReader reader(path, format);
    reader.setAutoDetectImageFormat(false);
    const QSize size = reader.size();
    if (size.isValid() && !TBitmap24::PictureSizeAllowed(size.width(), size.height()))
        return false;
    const QImage image = reader.read();
    return !image.isNull() && target.FromImage(image);
}

// Hands the bytes of a JPEG file to the decoding call.
template <typename TDecode> bool WithJpegFile(const QString &path, TDecode decode)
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

bool ReadJpegFile(TBitmap24 &target, const QString &path)
{
    return WithJpegFile(path, [&](const uint8_t *data, size_t size) { return ReadJpeg(data, size, target); });
}

bool IsJpegExtension(const QString &extension)
{
    return extension == QLatin1String("jpg") || extension == QLatin1String("jpeg");
}
} // namespace

bool LoadPicture(TBitmap24 &target, const TEffectImageOptions &options)
{
    target.Clear();
    const QString extension = QFileInfo(options.Path).suffix().toLower();
    try {
        bool loaded = false;
        if (extension == QLatin1String("bmp"))
            loaded = ReadWithQt(target, options.Path, "bmp");
        else if (IsJpegExtension(extension))
            loaded = ReadJpegFile(target, options.Path);
        else if (extension == QLatin1String("gif"))
            loaded = LoadGifPicture(target, options.Path);
        else if (extension == QLatin1String("png"))
            loaded = ReadWithQt(target, options.Path, "png");
        else if (extension == QLatin1String("ico"))
            loaded = ReadWithQt(target, options.Path, "ico");
        if (loaded)
            return true;
    } catch (const std::exception &) {
        // Out of memory for a picture: the same as a picture that cannot be read.
    }
    target.Clear();
    return false;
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
    target.Clear();
    int width = 0, height = 0;
    try {
        const bool loaded = WithJpegFile(path, [&](const uint8_t *data, size_t size) {
            if (!ReadJpegSize(data, size, width, height))
                return false;
            const QSize shown =
                QSize(width, height).scaled(fitInto.expandedTo(QSize(1, 1)), Qt::KeepAspectRatio);
            return ReadJpegScaled(data, size, shown.width(), shown.height(), target);
        });
        if (loaded) {
            pictureSize = QSize(width, height);
            return true;
        }
    } catch (const std::exception &) {
        // Out of memory: the same as a picture that cannot be read.
    }
    target.Clear();
    return false;
}

bool LoadGifPicture(TBitmap24 &target, const QString &path)
{
    return ReadWithQt(target, path, "gif");
}

bool LoadJpegResource(TBitmap24 &target, const QString &name)
{
    EnsureResources();
    return ReadJpegFile(target, QStringLiteral(":/pictures/") + name);
}

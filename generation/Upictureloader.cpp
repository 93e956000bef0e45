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

bool ReadJpegFile(TBitmap24 &target, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Mapping spares a copy of large files; compressed resources cannot be mapped.
    if (const uchar *mapped = file.map(0, file.size()))
        return ReadJpeg(mapped, size_t(file.size()), target);
    const QByteArray data = file.readAll();
    return ReadJpeg(reinterpret_cast<const uint8_t *>(data.constData()), size_t(data.size()), target);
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
        else if (extension == QLatin1String("jpg") || extension == QLatin1String("jpeg"))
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

bool LoadGifPicture(TBitmap24 &target, const QString &path)
{
    return ReadWithQt(target, path, "gif");
}

bool LoadJpegResource(TBitmap24 &target, const QString &name)
{
    EnsureResources();
    return ReadJpegFile(target, QStringLiteral(":/pictures/") + name);
}

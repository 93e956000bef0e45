#include "core/Uspecialframefonts.h"

#include "core/Uglobaldefs.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QtEndian>

namespace {
// Bits a pixel from a BMP header; 0 when the bytes are no BMP header.
int BmpBitsPerPixel(const QByteArray &header)
{
    if (header.size() < 30 || !header.startsWith("BM"))
        return 0;
    const auto *bytes = reinterpret_cast<const uchar *>(header.constData());
    const uint32_t infoSize = qFromLittleEndian<uint32_t>(bytes + 14);
    // The old core header keeps the bit count two bytes earlier.
    return infoSize == 12 ? qFromLittleEndian<uint16_t>(bytes + 24) : qFromLittleEndian<uint16_t>(bytes + 28);
}
} // namespace

QString SpecialFrameFontFileName(int fontNumber) { return QStringLiteral("TVX_%1.bmp").arg(fontNumber); }

QSize SpecialFrameFontPictureSize(int fontNumber)
{
    const int *size = GlobalDefs::SpecialFrameFontSizes[fontNumber - 1];
    return {size[0] * GlobalDefs::SpecialFrameGlyphCount, size[1]};
}

int LoadSpecialFrameFont(const QString &fileName, int fontNumber, TBitmap24 &picture)
{
    QFile file(fileName);
    if (!file.exists())
        return MsgNoBitmapFile;
    if (!file.open(QIODevice::ReadOnly) || BmpBitsPerPixel(file.read(30)) != 24)
        return MsgBadBitmapFormat;
    file.seek(0);
    QImageReader reader(&file, "bmp");
    // The format is known: asking every picture plugin first would load them all at the start.
    reader.setAutoDetectImageFormat(false);
    if (reader.size() != SpecialFrameFontPictureSize(fontNumber))
        return MsgBadBitmapFormat;
    const QImage image = reader.read();
    if (image.isNull() || !picture.FromImage(image))
        return MsgBadBitmapFormat;
    return 0;
}

TBitmap24 NewWorkBitmap()
{
    const QSize size = SpecialFrameFontPictureSize(SpecialFrameFontCount);
    TBitmap24 work(size.width(), size.height());
    work.Fill(TransparentColor);
    return work;
}

void DrawFontOnWorkBitmap(const TBitmap24 &font, TBitmap24 &work)
{
    QImage target = work.Image();
    QPainter p(&target);
    p.drawImage(0, 0, font.ToImage());
}

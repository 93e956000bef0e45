#include "core/Uspecialframefonts.h"

#include "core/Uglobaldefs.h"
#include "platform/TPictureLayout.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QtEndian>
#include <cstring>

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

constexpr int FileHeaderSize = 14, InfoHeaderSize = 40;

// Reads the pixels of the plain form every font file comes in (the 40-byte header, 24 bits,
// uncompressed, rows from the bottom or from the top) straight into the picture; false, with the
// file to be read as any other picture, for every other form.
bool ReadPlainBmp(QFile &file, const QByteArray &header, QSize size, TBitmap24 &picture)
{
    if (header.size() < FileHeaderSize + InfoHeaderSize)
        return false;
    const auto *bytes = reinterpret_cast<const uchar *>(header.constData());
    const uint32_t offset = qFromLittleEndian<uint32_t>(bytes + 10);
    const int32_t width = qFromLittleEndian<int32_t>(bytes + 18);
    const int32_t height = qFromLittleEndian<int32_t>(bytes + 22);
    if (qFromLittleEndian<uint32_t>(bytes + 14) != InfoHeaderSize ||
        qFromLittleEndian<uint16_t>(bytes + 26) != 1 || qFromLittleEndian<uint32_t>(bytes + 30) != 0 ||
        offset < FileHeaderSize + InfoHeaderSize || width != size.width() ||
        (height != size.height() && height != -size.height()))
        return false;
    const qint64 rowLength = (qint64(width) * 3 + 3) / 4 * 4;
    if (!file.seek(offset))
        return false;
    const QByteArray rows = file.read(rowLength * size.height());
    if (rows.size() != rowLength * size.height() || !picture.Resize(size.width(), size.height()))
        return false;
    for (int y = 0; y < size.height(); ++y) {
        const int from = height < 0 ? y : size.height() - 1 - y;
        std::memcpy(picture.Row(y), rows.constData() + from * rowLength, size_t(picture.RowLength()));
    }
    return true;
}
} // namespace

QString SpecialFrameFontFileName(int fontNumber)
{
    return QStringLiteral("TVX_%1.bmp").arg(fontNumber);
}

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
    if (!file.open(QIODevice::ReadOnly))
        return MsgBadBitmapFormat;
    const QByteArray header = file.read(FileHeaderSize + InfoHeaderSize);
    if (BmpBitsPerPixel(header) != 24)
        return MsgBadBitmapFormat;
    if (ReadPlainBmp(file, header, SpecialFrameFontPictureSize(fontNumber), picture))
        return 0;
    // Other forms go to the toolkit's reader once their headers give the font's size and the file
    // holds all its pixels (the reader would make black rows of a file cut short).
    TBmpLayout layout;
    const uchar *bytes = file.map(0, file.size());
    if (!bytes || !ReadBmpLayout(bytes, size_t(file.size()), layout) || !layout.Whole ||
        QSize(layout.Width, layout.Height) != SpecialFrameFontPictureSize(fontNumber))
        return MsgBadBitmapFormat;
    file.seek(0);
    QImageReader reader(&file, "bmp");
    // The format is known: asking every picture plugin first would load them all at the start.
    reader.setAutoDetectImageFormat(false);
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
    // The font picture is opaque: over a work bitmap of its size, drawing it is copying it.
    if (font.Width() == work.Width() && font.Height() == work.Height()) {
        work = font;
        return;
    }
    QImage target = work.Image();
    QPainter p(&target);
    p.drawImage(0, 0, font.ToImage());
}

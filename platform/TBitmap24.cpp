/*
 * Keeps a tightly packed blue-green-red buffer and converts between it, colour values and QImage.
 * Every pixel access goes through Row(y). Resize sets the buffer's size and zeroes every byte, so
 * each size change starts black. Image lends QPainter a view of the buffer itself, while ToImage
 * and FromImage copy row by row into or out of a QImage of its own.
 */
#include "platform/TBitmap24.h"

#include <algorithm>

TBitmap24::TBitmap24(int width, int height)
{
    // A size out of range makes Resize refuse, so the bitmap keeps its empty default.
    Resize(width, height);
}

bool TBitmap24::Resize(int width, int height)
{
    if (!SizeAllowed(width, height))
        return false;
    m_width = width;
    m_height = height;
    // assign rewrites every byte even when the size is unchanged, so Resize always clears.
    m_bits.assign(size_t(width) * size_t(height) * 3, 0);
    return true;
}

uint32_t TBitmap24::Pixel(int x, int y) const
{
    if (!Contains(x, y))
        return 0;
    const uint8_t *p = Row(y) + x * 3;
    // Example: stored bytes 0x10, 0x20, 0x30 (blue, green, red) return 0x102030.
    return p[2] | (uint32_t(p[1]) << 8) | (uint32_t(p[0]) << 16);
}

void TBitmap24::SetPixel(int x, int y, uint32_t color)
{
    if (!Contains(x, y))
        return;
    uint8_t *p = Row(y) + x * 3;
    p[0] = uint8_t(color >> 16);
    p[1] = uint8_t(color >> 8);
    p[2] = uint8_t(color);
}

void TBitmap24::Fill(uint32_t color)
{
    if (IsEmpty())
        return;
    uint8_t *first = Row(0);
    // Only the first row is built pixel by pixel; the later rows are whole-row copies of it.
    for (int x = 0; x < m_width; ++x) {
        first[x * 3] = uint8_t(color >> 16);
        first[x * 3 + 1] = uint8_t(color >> 8);
        first[x * 3 + 2] = uint8_t(color);
    }
    for (int y = 1; y < m_height; ++y)
        std::copy_n(first, RowLength(), Row(y));
}

QImage TBitmap24::Image()
{
    if (IsEmpty())
        return QImage();
    // The explicit bytes-per-line matches the unpadded rows; the image shares the buffer rather
    // than owning it.
    return QImage(m_bits.data(), m_width, m_height, RowLength(), QImage::Format_BGR888);
}

QImage TBitmap24::ToImage() const
{
    if (IsEmpty())
        return QImage();
    QImage copy(m_width, m_height, QImage::Format_BGR888);
    // Row copies are needed because QImage pads each of its scan lines to four bytes.
    for (int y = 0; y < m_height; ++y)
        std::copy_n(Row(y), RowLength(), copy.scanLine(y));
    return copy;
}

bool TBitmap24::FromImage(const QImage &image)
{
    if (image.isNull() || !SizeAllowed(image.width(), image.height()))
        return false;
    const bool opaque = !image.hasAlphaChannel();
    if (image.format() == QImage::Format_RGB32) {
        // What the picture readers give for opaque pictures, taken without a converted copy.
        Resize(image.width(), image.height());
        for (int y = 0; y < m_height; ++y) {
            const QRgb *in = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            uint8_t *out = Row(y);
            for (int x = 0; x < m_width; ++x) {
                out[x * 3] = uint8_t(qBlue(in[x]));
                out[x * 3 + 1] = uint8_t(qGreen(in[x]));
                out[x * 3 + 2] = uint8_t(qRed(in[x]));
            }
        }
        return true;
    }
    const QImage source = image.convertToFormat(opaque ? QImage::Format_BGR888 : QImage::Format_ARGB32);
    if (source.isNull())
        return false;
    Resize(source.width(), source.height());
    for (int y = 0; y < m_height; ++y) {
        uint8_t *out = Row(y);
        if (opaque) {
            std::copy_n(source.constScanLine(y), RowLength(), out);
            continue;
        }
        const QRgb *in = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        for (int x = 0; x < m_width; ++x) {
            const unsigned a = qAlpha(in[x]);
            // Example: channel 200 at alpha 128 gives (25600 + 127) / 255 = 100.
            out[x * 3] = uint8_t((qBlue(in[x]) * a + 127) / 255);
            out[x * 3 + 1] = uint8_t((qGreen(in[x]) * a + 127) / 255);
            out[x * 3 + 2] = uint8_t((qRed(in[x]) * a + 127) / 255);
        }
    }
    return true;
}

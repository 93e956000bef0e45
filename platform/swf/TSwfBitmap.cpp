/*
 * Turns the bitmap definitions of a SWF file into images, or reads only their size. Decode chooses
 * by tag. The JPEG tags go to DecodeJpeg, which sends PNG and GIF data to the toolkit's reader,
 * rebuilds JPEG data as one stream for ReadJpeg and applies a zlib alpha plane. The lossless tags
 * go to DecodeLossless, which inflates colour-mapped, 15-bit or 32-bit pixels. With decode false
 * the work stops once the size is known, before any inflating or pixel decoding.
 */
#include "platform/swf/TSwfBitmap.h"

#include "platform/TBitmap24.h"
#include "platform/TJpegReader.h"
#include "platform/TPictureLayout.h"
#include "platform/TWorkCount.h"
#include "platform/swf/TSwfReader.h"

#include <QBuffer>
#include <QImageReader>
#include <zlib.h>

namespace {
enum : uint16_t
{
    TagBits = 6,
    TagLossless = 20,
    TagJpeg2 = 21,
    TagJpeg3 = 35,
    TagLossless2 = 36,
    TagJpeg4 = 90,
};

// Inflates exactly size bytes, or fails.
bool InflateExact(const uint8_t *data, size_t length, std::vector<uint8_t> &out, size_t size)
{
    // zlib packs at most about 1:1032; more than that cannot come out of this data.
    if (size / 1032 > length + 64)
        return false;
    out.assign(size, 0);
    uLongf produced = uLongf(size);
    const int status = uncompress(out.data(), &produced, data, uLong(length));
    // Counted even when the result is then refused.
    CountWork(eWork::BytesInflated, int64_t(produced));
    // A stream longer than asked for gives Z_BUF_ERROR with the buffer full: the start is enough.
    return (status == Z_OK || status == Z_BUF_ERROR) && produced == size;
}

bool IsPng(const uint8_t *d, size_t n)
{
    return n >= 8 && std::equal(d, d + 8, "\x89PNG\r\n\x1a\n");
}
bool IsGif(const uint8_t *d, size_t n)
{
    return n >= 6 && (std::equal(d, d + 6, "GIF89a") || std::equal(d, d + 6, "GIF87a"));
}

// Each decoder sets the size once the data has told it, and stops there unless decode is set.
QImage ReadOtherPicture(const uint8_t *data, size_t size, bool decode, QSize &pictureSize)
{
    // The toolkit's reader makes up the rows of a GIF cut short.
    if (IsGif(data, size) && !GifHoldsFirstPicture(data, size))
        return {};
    // The QByteArray holds its own copy of the bytes for the buffer to read.
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    // Reads only the header, so the size is known before any pixels are decoded.
    const QSize s = reader.size();
    if (!s.isValid() || !TBitmap24::SizeAllowed(s.width(), s.height()))
        return {};
    pictureSize = s;
    if (!decode)
        return {};
    QImage image = reader.read();
    return image.isNull() ? image : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage FromBitmap(const TBitmap24 &b)
{
    // Each pixel's three bytes are taken as blue, green, red.
    QImage image(b.Width(), b.Height(), QImage::Format_RGB32);
    for (int y = 0; y < b.Height(); ++y) {
        const uint8_t *in = b.Row(y);
        QRgb *out = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < b.Width(); ++x)
            out[x] = qRgb(in[x * 3 + 2], in[x * 3 + 1], in[x * 3]);
    }
    return image;
}

QImage DecodeJpeg(const uint8_t *data, size_t size, const QByteArray &tables, const uint8_t *alpha,
                  size_t alphaSize, bool decode, QSize &pictureSize)
{
    // Data beginning with a PNG or GIF signature is not JPEG and goes to the toolkit's reader
    // instead.
    if (IsPng(data, size) || IsGif(data, size))
        return ReadOtherPicture(data, size, decode, pictureSize);
    std::vector<uint8_t> joined;
    if (!tables.isEmpty()) {
        // The shared tables go before the picture so that both pass as one sequence of markers.
        std::vector<uint8_t> both(tables.begin(), tables.end());
        both.insert(both.end(), data, data + size);
        if (!JoinJpegStreams(both.data(), both.size(), joined))
            return {};
    } else if (!JoinJpegStreams(data, size, joined)) {
        return {};
    }
    if (!decode) {
        int w = 0, h = 0;
        // The size stays unset when the header cannot be read.
        if (ReadJpegSize(joined.data(), joined.size(), w, h))
            pictureSize = QSize(w, h);
        return {};
    }
    TBitmap24 decoded;
    if (!ReadJpeg(joined.data(), joined.size(), decoded))
        return {};
    QImage image = FromBitmap(decoded);
    if (!alpha || alphaSize == 0)
        return image;
    std::vector<uint8_t> plane;
    // One byte a pixel, no padding: 100 by 50 pixels need exactly 5,000 bytes.
    if (!InflateExact(alpha, alphaSize, plane, size_t(image.width()) * image.height()))
        return image; // an unreadable alpha plane leaves the picture opaque
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        const uint8_t *a = plane.data() + size_t(y) * image.width();
        for (int x = 0; x < image.width(); ++x) {
            // The colour planes are stored premultiplied; none may exceed its alpha.
            const int v = a[x];
            row[x] =
                qRgba(std::min(qRed(row[x]), v), std::min(qGreen(row[x]), v), std::min(qBlue(row[x]), v), v);
        }
    }
    return image;
}

QImage DecodeLossless(TSwfReader in, bool withAlpha, bool decode, QSize &pictureSize)
{
    const int format = in.U8();
    const int w = in.U16(), h = in.U16();
    // Format 3 stores the table size less one: 255 means 256 entries.
    const int colors = format == 3 ? in.U8() + 1 : 0;
    if (!in.Ok() || w == 0 || h == 0 || !TBitmap24::SizeAllowed(w, h))
        return {};
    pictureSize = QSize(w, h);
    if (!decode)
        return {};
    const size_t packed = in.Remaining();
    const uint8_t *zdata = in.Bytes(packed);
    const int entry = withAlpha ? 4 : 3;
    size_t stride, tableSize = 0;
    if (format == 3) {
        // Rows of one byte a pixel are padded to four bytes: 5 pixels take 8.
        stride = (size_t(w) + 3) & ~size_t(3);
        tableSize = size_t(colors) * entry;
    } else if (format == 4 && !withAlpha) {
        // Two bytes a pixel, padded likewise: 3 pixels take 6, stored in 8. With alpha, format 4
        // is refused.
        stride = (size_t(w) * 2 + 3) & ~size_t(3);
    } else if (format == 5) {
        stride = size_t(w) * 4;
    } else {
        return {};
    }
    std::vector<uint8_t> pixels;
    // The table comes before the rows: 256 colours with alpha and 5 by 2 pixels need 1,024 + 8 × 2
    // = 1,040 bytes.
    if (!InflateExact(zdata, packed, pixels, tableSize + stride * h))
        return {};
    QImage image(w, h, withAlpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    const uint8_t *table = pixels.data();
    for (int y = 0; y < h; ++y) {
        const uint8_t *in = pixels.data() + tableSize + stride * y;
        QRgb *out = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            if (format == 3) {
                const uint8_t *c = table + size_t(in[x]) * entry;
                // An index past the table gives 0.
                if (in[x] >= colors)
                    out[x] = 0;
                else if (withAlpha) // premultiplied already; keep each channel within alpha
                    out[x] = qRgba(std::min(c[0], c[3]), std::min(c[1], c[3]), std::min(c[2], c[3]), c[3]);
                else
                    out[x] = qRgb(c[0], c[1], c[2]);
            } else if (format == 4) {
                // Big-endian, five bits a channel, red highest; five() repeats the top bits to
                // fill eight, so 31 gives 255 and 16 gives 132.
                const int v = (in[x * 2] << 8) | in[x * 2 + 1];
                auto five = [](int c) { return (c << 3) | (c >> 2); };
                out[x] = qRgb(five((v >> 10) & 31), five((v >> 5) & 31), five(v & 31));
            } else {
                // Alpha comes first, then red, green, blue; without alpha the first byte is
                // ignored.
                const uint8_t *c = in + x * 4;
                out[x] = withAlpha
                             ? qRgba(std::min(c[1], c[0]), std::min(c[2], c[0]), std::min(c[3], c[0]), c[0])
                             : qRgb(c[1], c[2], c[3]);
            }
        }
    }
    return image;
}
} // namespace

// Rebuilds one JPEG stream from data that may hold several: one start marker, then each marker
// segment in order, dropping fill bytes and the start and end markers between streams, then
// everything from the start of scan to the end unchanged. A byte other than 0xFF where a marker
// belongs, a segment running past the data, or no start of scan gives false.
bool JoinJpegStreams(const uint8_t *data, size_t size, std::vector<uint8_t> &out)
{
    out.clear();
    out.reserve(size);
    out.push_back(0xFF);
    out.push_back(0xD8);
    size_t pos = 0;
    while (pos + 1 < size) {
        if (data[pos] != 0xFF)
            return false;
        const uint8_t marker = data[pos + 1];
        // Moves one byte so the second 0xFF is read as the start of the marker.
        if (marker == 0xFF) { // fill byte
            ++pos;
            continue;
        }
        if (marker == 0xD8 || marker == 0xD9) { // the joints between streams
            pos += 2;
            continue;
        }
        if (marker == 0xDA) { // the entropy-coded picture runs to the end
            out.insert(out.end(), data + pos, data + size);
            return true;
        }
        // Markers with no length field: two bytes each.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            out.insert(out.end(), data + pos, data + pos + 2);
            pos += 2;
            continue;
        }
        if (pos + 4 > size)
            return false;
        // The big-endian length counts its own two bytes, so 2 is an empty segment.
        const size_t length = (size_t(data[pos + 2]) << 8) | data[pos + 3];
        if (length < 2 || pos + 2 + length > size)
            return false;
        out.insert(out.end(), data + pos, data + pos + 2 + length);
        pos += 2 + length;
    }
    return false; // no picture data
}

namespace {
QImage Decode(const TSwfBitmapDef &bitmap, const QByteArray &jpegTables, bool decode, QSize &size)
{
    TSwfReader in(bitmap.Data, bitmap.Size);
    switch (bitmap.Tag) {
    case TagBits:
        // Only this tag takes the file's shared JPEG tables.
        return DecodeJpeg(bitmap.Data, bitmap.Size, jpegTables, nullptr, 0, decode, size);
    case TagJpeg2:
        return DecodeJpeg(bitmap.Data, bitmap.Size, {}, nullptr, 0, decode, size);
    case TagJpeg3:
    case TagJpeg4: {
        // The JPEG's length; the bytes after the JPEG are the zlib alpha plane.
        const uint32_t offset = in.U32();
        if (bitmap.Tag == TagJpeg4)
            in.U16(); // deblocking filter strength: not applied
        const uint8_t *jpeg = in.Bytes(offset);
        if (!jpeg)
            return {};
        const size_t alphaSize = in.Remaining();
        return DecodeJpeg(jpeg, offset, {}, in.Bytes(alphaSize), alphaSize, decode, size);
    }
    case TagLossless:
        return DecodeLossless(in, false, decode, size);
    case TagLossless2:
        return DecodeLossless(in, true, decode, size);
    default:
        return {};
    }
}
} // namespace

QImage DecodeSwfBitmap(const TSwfBitmapDef &bitmap, const QByteArray &jpegTables)
{
    QSize size;
    return Decode(bitmap, jpegTables, true, size);
}

QSize SwfBitmapSize(const TSwfBitmapDef &bitmap, const QByteArray &jpegTables)
{
    // Stays invalid when the header cannot be read or the tag is unknown.
    QSize size;
    Decode(bitmap, jpegTables, false, size);
    return size;
}

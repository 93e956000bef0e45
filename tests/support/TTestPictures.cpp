#include "tests/support/TTestPictures.h"

#include <QFile>
#include <vector>
#include <zlib.h>

namespace {
QByteArray Bytes(int first, int second)
{
    const char bytes[] = {char(first), char(second)};
    return QByteArray(bytes, 2);
}
QByteArray U16LE(int v)
{
    return Bytes(v & 0xFF, (v >> 8) & 0xFF);
}
QByteArray U32LE(uint32_t v)
{
    return U16LE(int(v & 0xFFFF)) + U16LE(int(v >> 16));
}
QByteArray U16BE(int v)
{
    return Bytes((v >> 8) & 0xFF, v & 0xFF);
}
QByteArray U32BE(uint32_t v)
{
    return U16BE(int(v >> 16)) + U16BE(int(v & 0xFFFF));
}

QByteArray PngChunk(const char *type, const QByteArray &data)
{
    const QByteArray body = QByteArray(type, 4) + data;
    const uLong crc = crc32(0, reinterpret_cast<const Bytef *>(body.constData()), uInt(body.size()));
    return U32BE(uint32_t(data.size())) + body + U32BE(uint32_t(crc));
}
} // namespace

QByteArray LargePng(int width, int height)
{
    // The first row by differences to the pixel on the left, every other row as the one above:
    // nearly all zeros, which pack quickly and small.
    const size_t rowBytes = 1 + size_t(width) * 3;
    std::vector<Bytef> first(rowBytes, 0), other(rowBytes, 0);
    first[0] = 1; // difference to the left
    first[1] = 255;
    if (width / 2 > 0 && width / 2 < width) {
        const size_t at = 1 + size_t(width / 2) * 3; // red to blue
        first[at] = Bytef(-255);
        first[at + 2] = 255;
    }
    other[0] = 2; // the same as above
    z_stream z{};
    deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, 15, 8, Z_RLE);
    QByteArray packed;
    std::vector<Bytef> out(1 << 16);
    auto pack = [&](const std::vector<Bytef> &row, int flush) {
        z.next_in = const_cast<Bytef *>(row.data());
        z.avail_in = uInt(row.size());
        do {
            z.next_out = out.data();
            z.avail_out = uInt(out.size());
            deflate(&z, flush);
            packed.append(reinterpret_cast<const char *>(out.data()), qsizetype(out.size() - z.avail_out));
        } while (z.avail_out == 0);
    };
    for (int y = 0; y < height; ++y)
        pack(y == 0 ? first : other, y + 1 == height ? Z_FINISH : Z_NO_FLUSH);
    deflateEnd(&z);
    QByteArray header = U32BE(uint32_t(width)) + U32BE(uint32_t(height));
    header += QByteArray::fromHex("0802000000"); // 8 bits, RGB, no interlace
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", header) + PngChunk("IDAT", packed) +
           PngChunk("IEND", {});
}

bool WriteLargeBmp(const QString &path, int width, int height)
{
    const qint64 rowBytes = (qint64(width) * 3 + 3) / 4 * 4;
    const qint64 dataBytes = rowBytes * height;
    QByteArray header("BM");
    header += U32LE(uint32_t(54 + dataBytes)) + U32LE(0) + U32LE(54);
    header += U32LE(40) + U32LE(uint32_t(width)) + U32LE(uint32_t(height)) + U16LE(1) + U16LE(24);
    header += U32LE(0) + U32LE(uint32_t(dataBytes)) + U32LE(2835) + U32LE(2835) + U32LE(0) + U32LE(0);
    QByteArray top(rowBytes, '\0');
    for (int x = 0; x < width; ++x)
        top[x * 3 + (x < width / 2 ? 2 : 0)] = char(255); // stored blue, green, red
    QFile file(path);
    // The rows are stored from the bottom up: the top row comes last.
    return file.open(QIODevice::WriteOnly) && file.write(header) == header.size() &&
           file.resize(54 + dataBytes) && file.seek(54 + dataBytes - rowBytes) &&
           file.write(top) == top.size();
}

QByteArray LargeGif(int width, int height)
{
    QByteArray g("GIF89a");
    g += U16LE(width) + U16LE(height);
    g += QByteArray::fromHex("910000"); // a table of 4 colours, the background its first
    g += QByteArray::fromHex("ff0000"
                             "00ff00"
                             "0000ff"
                             "ffffff");
    g += char(0x2C) + U16LE(width - 2) + U16LE(height - 2) + U16LE(2) + U16LE(2) + char(0);
    g += char(2); // codes of 3 bits; a clear code before each pixel keeps them so
    QByteArray data;
    unsigned acc = 0, bits = 0;
    for (int code : {4, 1, 4, 2, 4, 3, 4, 1, 5}) {
        acc |= unsigned(code) << bits;
        for (bits += 3; bits >= 8; bits -= 8, acc >>= 8)
            data += char(acc & 0xFF);
    }
    if (bits)
        data += char(acc);
    g += char(data.size()) + data + char(0) + char(0x3B);
    return g;
}

namespace {
// EXIF data: the TIFF header, then the first directory: a width entry before the orientation,
// as cameras write them, and no next directory.
QByteArray ExifTiff(int orientation, bool bigEndian)
{
    const auto u16 = bigEndian ? U16BE : U16LE;
    const auto u32 = bigEndian ? U32BE : U32LE;
    QByteArray tiff = QByteArray(bigEndian ? "MM" : "II") + u16(42) + u32(8);
    tiff += u16(2);
    tiff += u16(0x0100) + u16(4) + u32(1) + u32(640);
    tiff += u16(0x0112) + u16(3) + u32(1) + u16(orientation) + u16(0);
    tiff += u32(0);
    return tiff;
}
} // namespace

QByteArray WithExifOrientation(const QByteArray &jpeg, int orientation, bool bigEndian)
{
    const QByteArray app1 = QByteArray("Exif\0\0", 6) + ExifTiff(orientation, bigEndian);
    return jpeg.left(2) + QByteArray("\xFF\xE1", 2) + U16BE(int(app1.size() + 2)) + app1 + jpeg.mid(2);
}

QByteArray WithPngOrientation(const QByteArray &png, int orientation)
{
    constexpr int AfterHeader = 8 + 25; // the signature and the header chunk
    return png.left(AfterHeader) + PngChunk("eXIf", ExifTiff(orientation, true)) + png.mid(AfterHeader);
}

QByteArray JudgedPicture(const QString &name)
{
    QFile file(QStringLiteral(PX5_SOURCE_DIR "/tests/generation/golden/pictures/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WritePictureFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

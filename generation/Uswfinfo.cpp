#include "generation/Uswfinfo.h"

#include "platform/TWorkCount.h"

#include <QFile>
#include <array>
#include <cstdint>

#include <zlib.h>

namespace {
constexpr qint64 SignatureLength = 8;
// Enough for the largest frame rectangle (17 bytes), the frame rate and the frame count.
constexpr int HeaderLength = 25;

// Inflates only the start of a compressed body, reading the file in small pieces; a broken
// stream or one that ends early gives fewer bytes than asked for, or -1.
int InflateStart(QFile &file, uint8_t *out, int wanted)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return -1;
    std::array<uint8_t, 4096> chunk;
    stream.next_out = out;
    stream.avail_out = uInt(wanted);
    int status = Z_OK;
    while (stream.avail_out > 0 && status == Z_OK) {
        if (stream.avail_in == 0) {
            const qint64 got = file.read(reinterpret_cast<char *>(chunk.data()), chunk.size());
            if (got <= 0)
                break;
            stream.next_in = chunk.data();
            stream.avail_in = uInt(got);
        }
        status = inflate(&stream, Z_NO_FLUSH);
    }
    const int produced = wanted - int(stream.avail_out);
    CountWork(eWork::BytesInflated, produced);
    inflateEnd(&stream);
    return status == Z_OK || status == Z_STREAM_END ? produced : -1;
}
} // namespace

bool ReadSWFInfo(const QString &path, int &frameCount, float &frameRate)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() <= 22)
        return false;
    char signature[SignatureLength];
    if (file.read(signature, SignatureLength) != SignatureLength)
        return false;
    std::array<uint8_t, HeaderLength> header{};
    int available;
    if (signature[0] == 'C' && uint8_t(signature[3]) >= 6)
        available = InflateStart(file, header.data(), HeaderLength);
    else if (signature[0] == 'F')
        available = int(file.read(reinterpret_cast<char *>(header.data()), HeaderLength));
    else
        return false;
    // The rectangle's field width decides where the rate and the count lie; they must be there.
    const int fieldBits = header[0] >> 3;
    const int rectLength = (5 + 4 * fieldBits + 7) / 8;
    if (available < rectLength + 4)
        return false;
    frameRate = header[rectLength] / 256.0f + header[rectLength + 1];
    frameCount = header[rectLength + 2] | (header[rectLength + 3] << 8);
    return true;
}

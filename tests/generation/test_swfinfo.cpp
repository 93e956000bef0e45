#include "generation/Uswfinfo.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <zlib.h>

namespace {
// A frame rectangle with field width n (all fields 0), a rate of 12.5 and 300 frames, then
// padding tags.
QByteArray Body(int n = 15, int rateInteger = 12, int padding = 40)
{
    const int rectLength = (5 + 4 * n + 7) / 8;
    QByteArray body(rectLength, '\0');
    body[0] = char(n << 3);
    body += char(0x80); // fraction 128 / 256
    body += char(rateInteger);
    body += QByteArray::fromHex("2c01"); // 300
    body += QByteArray(padding, '\0');
    return body;
}

QByteArray Swf(char signature, int version, const QByteArray &body)
{
    QByteArray out;
    out += signature;
    out += "WS";
    out += char(version);
    out += QByteArray::fromHex("00100000");
    return out + body;
}

// Level 0 stores the bytes as they are, so a cut stream gives a known number of them.
QByteArray Deflate(const QByteArray &data, int level = Z_DEFAULT_COMPRESSION)
{
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(int(size), '\0');
    compress2(reinterpret_cast<Bytef *>(out.data()), &size, reinterpret_cast<const Bytef *>(data.constData()),
              uLong(data.size()), level);
    out.resize(int(size));
    return out;
}
} // namespace

TEST(SwfInfo, ReadsPlainAndCompressedHeaders)
{
    QTemporaryDir dir;
    struct TCase
    {
        const char *name;
        QByteArray bytes;
        bool ok;
        float rate = 12.5f;
    };
    const QByteArray longBody = Body(31, 12, 200000); // a large file inflates only its start
    const TCase cases[] = {
        {"plain-v4-n15", Swf('F', 4, Body()), true},
        {"plain-n0", Swf('F', 8, Body(0)), true},
        {"compressed-v6", Swf('C', 6, Deflate(Body())), true},
        {"compressed-large", Swf('C', 10, Deflate(longBody)), true},
        {"compressed-v5", Swf('C', 5, Deflate(Body())), false},
        {"unknown-signature", Swf('Z', 13, Body()), false},
        {"too-short-22", Swf('F', 4, Body()).left(22), false},
        // Long enough by size, but the 17-byte rectangle leaves the rate and count outside.
        {"rect-past-end", Swf('F', 4, Body(31, 12, 0)).left(28), false},
        {"compressed-damaged", Swf('C', 6, QByteArray(40, '\x55')), false},
        {"compressed-cut", Swf('C', 6, Deflate(Body(31), 0).left(20)), false},
        // A rate of 0 is the file's own: the players take their stand-in for it.
        {"rate-zero", Swf('F', 4, QByteArray(Body(15, 0)).replace(9, 1, QByteArray(1, '\0'))), true, 0},
    };
    for (const TCase &c : cases) {
        const QString path = dir.filePath(c.name);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        int count = -1;
        float rate = -1;
        EXPECT_EQ(ReadSWFInfo(path, count, rate), c.ok) << c.name;
        EXPECT_EQ(count, c.ok ? 300 : -1) << c.name;
        EXPECT_EQ(rate, c.ok ? c.rate : -1.0f) << c.name;
    }
    int count = -1;
    float rate = -1;
    EXPECT_FALSE(ReadSWFInfo(dir.filePath("missing.swf"), count, rate));
}

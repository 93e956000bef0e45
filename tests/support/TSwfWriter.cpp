/*
 * Builds SWF files in memory for tests. TSwfBits packs bit fields most significant bit first and
 * aligned integers low byte first. SwfWrite encodes rectangles, matrices, colour transforms and
 * colours in those fields. TSwfShapeWriter collects fill and line styles and edge records into a
 * shape definition, and TSwfFileWriter frames tags and wraps them in a plain or zlib-compressed
 * file. The shape writer's style indexes are 1-based, as its records expect.
 */
#include "tests/support/TSwfWriter.h"

#include <cmath>
#include <vector>
#include <zlib.h>

void TSwfBits::UB(uint32_t value, int bits)
{
    for (int i = bits - 1; i >= 0; --i) {
        // Shifts each bit into the current byte and appends the byte once 8 bits are gathered.
        m_byte = uint8_t((m_byte << 1) | ((value >> i) & 1));
        if (++m_used == 8) {
            m_data += char(m_byte);
            m_byte = 0;
            m_used = 0;
        }
    }
}

void TSwfBits::Align()
{
    // Pads the partial byte with zeros; aligned writes and Data depend on this.
    if (m_used > 0)
        UB(0, 8 - m_used);
}

void TSwfBits::U8(uint8_t v)
{
    Align();
    m_data += char(v);
}

void TSwfBits::U16(uint16_t v)
{
    // Little-endian: low byte first.
    U8(uint8_t(v));
    U8(uint8_t(v >> 8));
}

void TSwfBits::U32(uint32_t v)
{
    U16(uint16_t(v));
    U16(uint16_t(v >> 16));
}

void TSwfBits::Bytes(const QByteArray &b)
{
    Align();
    m_data += b;
}

int TSwfBits::SignedBits(std::initializer_list<int32_t> values)
{
    int bits = 1;
    // Grows the width until every value fits in two's complement; e.g. 20 needs 6 bits (-32..31),
    // and 0 still gets 1.
    for (int32_t v : values)
        while (v < -(int64_t(1) << (bits - 1)) || v >= (int64_t(1) << (bits - 1)))
            ++bits;
    return bits;
}

QByteArray TSwfBits::Data()
{
    Align();
    return m_data;
}

namespace SwfWrite {
QByteArray Rect(int32_t x0, int32_t x1, int32_t y0, int32_t y1)
{
    TSwfBits b;
    const int n = TSwfBits::SignedBits({x0, x1, y0, y1});
    // All four values share one width, written in a 5-bit field.
    b.UB(n, 5);
    for (int32_t v : {x0, x1, y0, y1})
        b.SB(v, n);
    return b.Data();
}

QByteArray Matrix(const QTransform &m)
{
    TSwfBits b;
    // 16.16 fixed point; e.g. a scale of 1.5 becomes 98304.
    auto fixed = [](double v) { return int32_t(std::lround(v * 65536)); };
    // Scale and rotate terms are written only when they differ from the identity, each behind a
    // presence bit.
    const bool scale = m.m11() != 1 || m.m22() != 1;
    b.UB(scale, 1);
    if (scale) {
        const int n = TSwfBits::SignedBits({fixed(m.m11()), fixed(m.m22())});
        b.UB(n, 5);
        b.SB(fixed(m.m11()), n);
        b.SB(fixed(m.m22()), n);
    }
    const bool rotate = m.m12() != 0 || m.m21() != 0;
    b.UB(rotate, 1);
    if (rotate) {
        const int n = TSwfBits::SignedBits({fixed(m.m12()), fixed(m.m21())});
        b.UB(n, 5);
        b.SB(fixed(m.m12()), n);
        b.SB(fixed(m.m21()), n);
    }
    const int32_t tx = int32_t(std::lround(m.dx())), ty = int32_t(std::lround(m.dy()));
    // A zero translation is written with a width of zero.
    const int n = tx == 0 && ty == 0 ? 0 : TSwfBits::SignedBits({tx, ty});
    b.UB(n, 5);
    b.SB(tx, n);
    b.SB(ty, n);
    return b.Data();
}

QByteArray Cxform(std::initializer_list<int> mult, std::initializer_list<int> add, bool alpha)
{
    TSwfBits b;
    // All terms share one width, the largest that any single term needs.
    std::vector<int32_t> all(mult.begin(), mult.end());
    all.insert(all.end(), add.begin(), add.end());
    int n = 1;
    for (int32_t v : all)
        n = std::max(n, TSwfBits::SignedBits({v}));
    const int channels = alpha ? 4 : 3;
    b.UB(1, 1); // add terms
    b.UB(1, 1); // multiply terms
    // Here the width field is 4 bits wide, not the 5 bits that rectangles and matrices use.
    b.UB(n, 4);
    // Reads the first three or four entries of each list, so each list must hold at least that
    // many.
    for (int i = 0; i < channels; ++i)
        b.SB(mult.begin()[i], n);
    for (int i = 0; i < channels; ++i)
        b.SB(add.begin()[i], n);
    return b.Data();
}

QByteArray Color(TSwfColor c, bool alpha)
{
    QByteArray out;
    out += char(c.R);
    out += char(c.G);
    out += char(c.B);
    if (alpha)
        out += char(c.A);
    return out;
}

QByteArray DeflatedZeros(size_t n)
{
    // After a full flush the packer starts afresh, so every whole run packs to the same bytes.
    constexpr size_t Run = 1 << 20;
    const std::vector<Bytef> zeros(Run, 0);
    std::vector<Bytef> out(Run);
    z_stream z{};
    deflateInit(&z, Z_BEST_COMPRESSION);
    auto pack = [&](size_t length, int flush) {
        z.next_in = const_cast<Bytef *>(zeros.data());
        z.avail_in = uInt(length);
        z.next_out = out.data();
        z.avail_out = uInt(out.size());
        deflate(&z, flush);
        return QByteArray(reinterpret_cast<const char *>(out.data()), qsizetype(out.size() - z.avail_out));
    };
    const size_t runs = n / Run;
    QByteArray stream = pack(0, Z_FULL_FLUSH); // the stream's header
    // The packed form of one run is computed once and repeated, so a gigabyte costs one megabyte
    // of compression.
    if (runs > 0)
        stream += pack(Run, Z_FULL_FLUSH).repeated(qsizetype(runs));
    stream += pack(n % Run, Z_FINISH);
    deflateEnd(&z);
    // The check sum of n zeros: the sum of the bytes plus 1 is 1, the sum of those sums n.
    const uint32_t adler = uint32_t((n % 65521) << 16 | 1);
    // Overwrites the last four bytes, the checksum written for the final short run only, most
    // significant byte first.
    for (int i = 0; i < 4; ++i)
        stream[stream.size() - 4 + i] = char(adler >> (24 - 8 * i));
    return stream;
}
} // namespace SwfWrite

int TSwfShapeWriter::Solid(TSwfColor c)
{
    // A solid fill is type byte 0 followed by RGB, or by RGBA from version 3.
    m_fills.push_back(QByteArray(1, '\0') + SwfWrite::Color(c, m_version >= 3));
    // Returns the 1-based index that the edge records use.
    return int(m_fills.size());
}

int TSwfShapeWriter::Gradient(uint8_t type, const QTransform &m,
                              std::vector<std::pair<uint8_t, TSwfColor>> stops, int spread, float focal)
{
    QByteArray f(1, char(type));
    f += SwfWrite::Matrix(m);
    // Spread goes in the top two bits and the stop count below them.
    f += char((spread << 6) | int(stops.size()));
    for (auto &[ratio, color] : stops)
        f += char(ratio) + SwfWrite::Color(color, m_version >= 3);
    // The focal point, for type 0x13 only, is 8.8 fixed point; e.g. -0.5 becomes -128, written as
    // 0xFF80.
    if (type == 0x13)
        f += TSwfFileWriter::U16(uint16_t(int16_t(std::lround(focal * 256))));
    m_fills.push_back(f);
    return int(m_fills.size());
}

int TSwfShapeWriter::Bitmap(uint8_t type, uint16_t id, const QTransform &m)
{
    m_fills.push_back(QByteArray(1, char(type)) + TSwfFileWriter::U16(id) + SwfWrite::Matrix(m));
    return int(m_fills.size());
}

int TSwfShapeWriter::Line(uint16_t width, TSwfColor c, bool noScale, int join)
{
    QByteArray style = TSwfFileWriter::U16(width);
    if (m_version >= 4) { // round caps, no fill, the join and the scale flags; no end cap
        style += char((join << 4) | (noScale ? 0x06 : 0)) + QByteArray(1, '\0');
        if (join == 2)
            style += TSwfFileWriter::U16(3 << 8); // a miter three times the half width
    }
    m_lines.push_back(style + SwfWrite::Color(c, m_version >= 3));
    return int(m_lines.size());
}

// Copies a fill's bytes by its 1-based index, so fill must be an index already returned by Solid,
// Gradient or Bitmap.
int TSwfShapeWriter::FilledLine(uint16_t width, int fill)
{
    // Round caps and joins, with a fill; no end cap.
    m_lines.push_back(TSwfFileWriter::U16(width) + QByteArray::fromHex("0800") + m_fills[size_t(fill - 1)]);
    return int(m_lines.size());
}

void TSwfShapeWriter::Move(int32_t x, int32_t y, int fill0, int fill1, int line)
{
    // A move stores absolute coordinates; later edges store deltas from the pen kept in m_x and
    // m_y.
    m_records.push_back({TRecord::Move, x, y, 0, 0, fill0, fill1, line});
    m_x = x;
    m_y = y;
}

void TSwfShapeWriter::LineTo(int32_t x, int32_t y)
{
    m_records.push_back({TRecord::Line, x - m_x, y - m_y, 0, 0, 0, 0, 0});
    m_x = x;
    m_y = y;
}

void TSwfShapeWriter::CurveTo(int32_t cx, int32_t cy, int32_t x, int32_t y)
{
    // A curve stores the control point as a delta from the pen and the anchor as a delta from the
    // control point.
    m_records.push_back({TRecord::Curve, cx - m_x, cy - m_y, x - cx, y - cy, 0, 0, 0});
    m_x = x;
    m_y = y;
}

void TSwfShapeWriter::Rectangle(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int fill, int line)
{
    // The fill goes on side 1 and side 0 stays empty.
    Move(x0, y0, 0, fill, line);
    LineTo(x1, y0);
    LineTo(x1, y1);
    LineTo(x0, y1);
    LineTo(x0, y0);
}

QByteArray TSwfShapeWriter::Records(bool withStyles) const
{
    TSwfBits b;
    // Bits needed to hold the indexes 0..n; e.g. 3 styles need 2 bits and 0 styles need 0.
    auto count = [](size_t n) {
        int bits = 0;
        while ((size_t(1) << bits) <= n)
            ++bits;
        return bits;
    };
    // Without styles, the widths are fixed at 1 bit for fills and 0 for lines.
    const int fillBits = withStyles ? count(m_fills.size()) : 1;
    const int lineBits = withStyles ? count(m_lines.size()) : 0;
    if (withStyles) {
        // Each count is written as one byte, so each list holds up to 255 styles.
        b.U8(uint8_t(m_fills.size()));
        for (const QByteArray &f : m_fills)
            b.Bytes(f);
        b.U8(uint8_t(m_lines.size()));
        for (const QByteArray &l : m_lines)
            b.Bytes(l);
    }
    b.UB(fillBits, 4);
    b.UB(lineBits, 4);
    for (const TRecord &r : m_records) {
        if (r.Kind == TRecord::Move) {
            // A move carries style indexes when styles are written or when it names a fill.
            const bool styles = withStyles || r.Fill0 || r.Fill1;
            b.UB(0, 1); // a style change record
            b.UB(0, 1); // no new styles
            // The line style flag is set only when there are line bits to hold the index.
            b.UB(styles && lineBits ? 1 : 0, 1);
            b.UB(styles, 1); // fill 1
            b.UB(styles, 1); // fill 0
            b.UB(1, 1);      // move to
            const int n = TSwfBits::SignedBits({r.A, r.B});
            b.UB(n, 5);
            b.SB(r.A, n);
            b.SB(r.B, n);
            if (styles) {
                b.UB(r.Fill0, fillBits);
                b.UB(r.Fill1, fillBits);
                if (lineBits)
                    b.UB(r.LineStyle, lineBits);
            }
        } else if (r.Kind == TRecord::Line) {
            // Edge widths are written as n - 2 in 4 bits, so the smallest width is 2.
            const int n = std::max(2, TSwfBits::SignedBits({r.A, r.B}));
            b.UB(1, 1);
            b.UB(1, 1);
            b.UB(n - 2, 4);
            // A general line holds both deltas, even when one of them is zero.
            b.UB(1, 1); // general line
            b.SB(r.A, n);
            b.SB(r.B, n);
        } else {
            const int n = std::max(2, TSwfBits::SignedBits({r.A, r.B, r.C, r.D}));
            b.UB(1, 1);
            b.UB(0, 1);
            b.UB(n - 2, 4);
            b.SB(r.A, n);
            b.SB(r.B, n);
            b.SB(r.C, n);
            b.SB(r.D, n);
        }
    }
    // Six zero bits, a style record with no flags set, end the shape.
    b.UB(0, 6); // end of shape
    return b.Data();
}

QByteArray TSwfShapeWriter::Define(uint16_t id, int32_t x0, int32_t x1, int32_t y0, int32_t y1) const
{
    return TSwfFileWriter::U16(id) + SwfWrite::Rect(x0, x1, y0, y1) + Records(true);
}

TSwfFileWriter::TSwfFileWriter(int widthPx, int heightPx, float rate, int version)
    : m_width(widthPx), m_height(heightPx), m_version(version), m_rate(rate)
{
}

void TSwfFileWriter::Tag(uint16_t code, const QByteArray &body)
{
    // Bodies under 63 bytes use the short header, with the length in the low 6 bits; a value of 63
    // there means a 32-bit length follows. E.g. a 10-byte tag 26 gives 26 << 6 | 10 = 1674.
    if (body.size() < 63) {
        m_tags += U16(uint16_t((code << 6) | body.size()));
    } else {
        m_tags += U16(uint16_t((code << 6) | 63));
        m_tags += U32(uint32_t(body.size()));
    }
    m_tags += body;
    // Each tag 1 is counted as a frame for the header's frame count.
    if (code == 1)
        ++m_frames;
}

void TSwfFileWriter::Place(uint16_t depth, int character, const QTransform &m, const QByteArray &cxform,
                           int ratio, int clipDepth, bool move)
{
    // Flags start at 0x04, so the matrix flag is set on every placement.
    uint8_t flags = 0x04; // matrix
    if (move)
        flags |= 0x01;
    if (character >= 0)
        flags |= 0x02;
    if (!cxform.isEmpty())
        flags |= 0x08;
    if (ratio >= 0)
        flags |= 0x10;
    if (clipDepth > 0)
        flags |= 0x40;
    QByteArray body(1, char(flags));
    body += U16(depth);
    if (character >= 0)
        body += U16(uint16_t(character));
    body += SwfWrite::Matrix(m);
    body += cxform;
    if (ratio >= 0)
        body += U16(uint16_t(ratio));
    if (clipDepth > 0)
        body += U16(uint16_t(clipDepth));
    Tag(26, body);
}

QByteArray TSwfFileWriter::File(bool compressed) const
{
    // Sizes are in twips, twenty to a pixel.
    QByteArray body = SwfWrite::Rect(0, m_width * 20, 0, m_height * 20);
    // Frame rate in 8.8 fixed point; e.g. 12.5 fps gives 3200.
    const int rate = int(std::lround(m_rate * 256));
    body += U16(uint16_t(rate));
    body += U16(uint16_t(m_frames));
    body += m_tags;
    body += QByteArray(2, '\0'); // End
    QByteArray out = compressed ? "CWS" : "FWS";
    out += char(m_version);
    // The length field counts the 8 header bytes plus the body before compression.
    out += U32(uint32_t(body.size() + 8));
    if (!compressed)
        return out + body;
    // compress writes the packed size back into size, which then trims the buffer.
    uLongf size = compressBound(uLong(body.size()));
    QByteArray packed(qsizetype(size), '\0');
    compress(reinterpret_cast<Bytef *>(packed.data()), &size,
             reinterpret_cast<const Bytef *>(body.constData()), uLong(body.size()));
    packed.resize(qsizetype(size));
    return out + packed;
}

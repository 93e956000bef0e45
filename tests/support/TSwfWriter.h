#pragma once
// Writes small Flash files for tests: header, tags, and the bit-packed records of shapes,
// matrices and colour transforms. Only what the tests need; coordinates are in twips.

#include <QByteArray>
#include <QTransform>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

class TSwfBits
{
public:
    void UB(uint32_t value, int bits);
    void SB(int32_t value, int bits) { UB(uint32_t(value), bits); }
    void Align();
    void U8(uint8_t v);
    void U16(uint16_t v);
    void U32(uint32_t v);
    void Bytes(const QByteArray &b);
    // Bits a signed field needs for all the values.
    static int SignedBits(std::initializer_list<int32_t> values);
    QByteArray Data();

private:
    QByteArray m_data;
    uint8_t m_byte = 0;
    int m_used = 0;
};

struct TSwfColor
{
    uint8_t R, G, B, A = 255;
};

namespace SwfWrite {
QByteArray Rect(int32_t x0, int32_t x1, int32_t y0, int32_t y1);
QByteArray Matrix(const QTransform &m);
// Multiply terms in 1/256, add terms as they are: red, green, blue, alpha.
QByteArray Cxform(std::initializer_list<int> mult, std::initializer_list<int> add, bool alpha = true);
QByteArray Color(TSwfColor c, bool alpha);
// A zlib stream of n zero bytes, made without compressing them all, for files that claim much
// and hold little: the packed form of one run of zeros, repeated.
QByteArray DeflatedZeros(size_t n);
} // namespace SwfWrite

// A shape: its style lists and its edges, for DefineShape 1..4 (and a glyph without styles).
class TSwfShapeWriter
{
public:
    explicit TSwfShapeWriter(int version = 3) : m_version(version) {}
    int Solid(TSwfColor c);
    // type 0x10 linear, 0x12 radial, 0x13 focal; stops of (ratio, colour).
    int Gradient(uint8_t type, const QTransform &m, std::vector<std::pair<uint8_t, TSwfColor>> stops,
                 int spread = 0, float focal = 0);
    int Bitmap(uint8_t type, uint16_t id, const QTransform &m);
    // noScale (version 4 only): the width stays in stage pixels whatever the shape's scale; join
    // (version 4 only): 0 round, 1 bevel, 2 miter.
    int Line(uint16_t width, TSwfColor c, bool noScale = false, int join = 0);
    // A line painted with one of the fills made before (version 4 only).
    int FilledLine(uint16_t width, int fill);
    // Starts a new outline at (x, y) with the given styles (1-based, 0 none).
    void Move(int32_t x, int32_t y, int fill0, int fill1, int line = 0);
    void LineTo(int32_t x, int32_t y);
    void CurveTo(int32_t cx, int32_t cy, int32_t x, int32_t y);
    void Rectangle(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int fill, int line = 0);
    // DefineShape body (id, bounds, styles, records).
    QByteArray Define(uint16_t id, int32_t x0, int32_t x1, int32_t y0, int32_t y1) const;
    // Only the records, as glyphs and morph edges store them.
    QByteArray Records(bool withStyles) const;

private:
    struct TRecord
    {
        enum
        {
            Move,
            Line,
            Curve
        } Kind;
        int32_t A, B, C, D;
        int Fill0, Fill1, LineStyle;
    };
    int m_version;
    std::vector<QByteArray> m_fills, m_lines;
    std::vector<TRecord> m_records;
    int32_t m_x = 0, m_y = 0;
};

class TSwfFileWriter
{
public:
    TSwfFileWriter(int widthPx, int heightPx, float rate = 12, int version = 10);
    void Tag(uint16_t code, const QByteArray &body);
    void ShowFrame() { Tag(1, {}); }
    void Background(TSwfColor c) { Tag(9, SwfWrite::Color(c, false)); }
    // PlaceObject2: a new character at depth (or a change of what is there when move is set).
    void Place(uint16_t depth, int character, const QTransform &m = {}, const QByteArray &cxform = {},
               int ratio = -1, int clipDepth = 0, bool move = false);
    void Remove(uint16_t depth) { Tag(28, QByteArray(1, char(depth & 0xFF)) + char(depth >> 8)); }
    // The whole file; the header's frame count is the number of ShowFrame tags.
    QByteArray File(bool compressed = false) const;
    // The tags alone with an End tag, as a sprite's body holds them.
    QByteArray Tags() const { return m_tags + QByteArray(2, '\0'); }
    int Frames() const { return m_frames; }

    static QByteArray U16(uint16_t v) { return QByteArray(1, char(v & 0xFF)) + char(v >> 8); }
    static QByteArray U32(uint32_t v) { return U16(uint16_t(v)) + U16(uint16_t(v >> 16)); }

private:
    int m_width, m_height, m_version, m_frames = 0;
    float m_rate;
    QByteArray m_tags;
};

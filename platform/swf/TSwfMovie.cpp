/*
 * Parses a Flash file, plain or zlib-compressed, into a TSwfMovie: its bytes, its header, a flat
 * list of character definitions, a list of placements, and a root timeline of commands that point
 * into those lists. ReadSwfMovie checks the signature and stated length, inflates the body through
 * TBodyInflater (header first, so bytes that are no header are refused cheaply), reads the header,
 * then hands the tags to TParser. TParser walks the tags in order. Each definition appends a
 * character and a Define command, each placement appends to Places and a Place command, and
 * ShowFrame records where a frame's commands end. The edge and bitmap-pixel budgets are spent
 * across the whole parse, so definitions that would overrun them are left out. TSwfMorphDef::At
 * blends a morph's two states for a given ratio.
 */
#include "platform/swf/TSwfMovie.h"

#include "platform/TWorkCount.h"
#include "platform/swf/TSwfBitmap.h"
#include "platform/swf/TSwfReader.h"

#include <QRegularExpression>
#include <cmath>
#include <zlib.h>

namespace {
// Tag codes as they appear in the upper ten bits of each tag header; a code not named here falls
// to the default branches and is skipped.
enum eTag : uint16_t
{
    TagEnd = 0,
    TagShowFrame = 1,
    TagDefineShape = 2,
    TagFreeCharacter = 3,
    TagPlaceObject = 4,
    TagRemoveObject = 5,
    TagDefineBits = 6,
    TagDefineButton = 7,
    TagJpegTables = 8,
    TagSetBackgroundColor = 9,
    TagDefineFont = 10,
    TagDefineText = 11,
    TagDefineBitsLossless = 20,
    TagDefineBitsJpeg2 = 21,
    TagDefineShape2 = 22,
    TagPlaceObject2 = 26,
    TagRemoveObject2 = 28,
    TagDefineShape3 = 32,
    TagDefineText2 = 33,
    TagDefineButton2 = 34,
    TagDefineBitsJpeg3 = 35,
    TagDefineBitsLossless2 = 36,
    TagDefineEditText = 37,
    TagDefineSprite = 39,
    TagDefineMorphShape = 46,
    TagDefineFont2 = 48,
    TagPlaceObject3 = 70,
    TagDefineFont3 = 75,
    TagDefineShape4 = 83,
    TagDefineMorphShape2 = 84,
    TagDefineBitsJpeg4 = 90,
};

// The longest header: a rectangle of four 31-bit fields, the frame rate and the frame count.
constexpr size_t MaxHeaderLength = 17 + 4;
// Edges read from a file's outlines (shapes, morphs, glyphs): so many, and so many more for each
// byte of the file as stored. A stored byte holds an edge or two of a drawing made by hand, but a
// compressed run of repeated records, or a font whose glyphs all point at one outline, holds any
// number, and each costs time to read; the outlines past it are left out.
constexpr size_t MaxEdgesRead = size_t(1) << 16;
// Example: a file stored in 1,000 bytes may read 65,536 + 16 × 1,000 = 81,536 edges in all. For a
// compressed file the stored length counts, not the inflated one.
constexpr size_t EdgesReadPerStoredByte = 16;

// Inflates the body of a compressed file after its 8-byte header onto out, which holds that
// header, a part at a time: the caller looks at the first bytes before it asks for the rest.
class TBodyInflater
{
public:
    // Points zlib at the bytes after the 8-byte header; ReadSwfMovie returns before this for files
    // shorter than 8 bytes. zlib reads file in place, so it must outlive the inflater.
    TBodyInflater(const QByteArray &file, QByteArray &out) : m_out(out)
    {
        m_ok = inflateInit(&m_z) == Z_OK;
        // zlib's next_in is not const-qualified, but inflate only reads its input.
        m_z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(file.constData() + 8));
        m_z.avail_in = uInt(file.size() - 8);
    }
    ~TBodyInflater() { inflateEnd(&m_z); }
    TBodyInflater(const TBodyInflater &) = delete;
    TBodyInflater &operator=(const TBodyInflater &) = delete;

    // Inflates until the body reaches length bytes; false when the stream breaks or ends first,
    // with what came out before kept.
    bool To(size_t length)
    {
        // Stops when zlib could not start, when enough has come out, or once inflate returned
        // anything but Z_OK, such as Z_STREAM_END or a data error. The status is kept, so later
        // calls add nothing.
        while (m_ok && m_produced < length && m_status == Z_OK) {
            // Grow step by step, so a header that claims much costs nothing until the data is there.
            const size_t room = std::min<size_t>(length, std::max<size_t>(m_produced * 2, 65536));
            m_out.resize(qsizetype(8 + room));
            m_z.next_out = reinterpret_cast<Bytef *>(m_out.data() + 8 + m_produced);
            m_z.avail_out = uInt(room - m_produced);
            m_status = inflate(&m_z, Z_NO_FLUSH);
            // Counts only what this round added: the room now filled minus what was there before.
            CountWork(eWork::BytesInflated, int64_t(room - m_z.avail_out - m_produced));
            m_produced = room - m_z.avail_out;
            // Z_BUF_ERROR with no input left means the file ends before the body does, so nothing
            // more can come.
            if (m_status == Z_BUF_ERROR && m_z.avail_in == 0)
                break;
            // Z_BUF_ERROR with the output full only means there was no room, so the loop grows the
            // buffer and tries again.
            if (m_status == Z_BUF_ERROR && m_z.avail_out == 0)
                m_status = Z_OK;
        }
        // Trims the unfilled room, so out holds the header plus exactly the inflated bytes.
        m_out.resize(qsizetype(8 + m_produced));
        return m_produced >= length;
    }

private:
    QByteArray &m_out;
    // Zero-initialised, so zalloc, zfree and opaque are null and zlib uses its own allocator.
    z_stream m_z{};
    bool m_ok = false;
    int m_status = Z_OK;
    size_t m_produced = 0;
};

// The header after the signature: stage, frame rate and frame count. False when the bytes end
// first or the stage has no area, which no Flash file has: such bytes are no header.
bool ReadHeader(const QByteArray &data, TSwfMovie &m, size_t &end)
{
    TSwfReader in(reinterpret_cast<const uint8_t *>(data.constData()), size_t(data.size()));
    in.Skip(8);
    m.Stage = in.Rect();
    // The rate is 8.8 fixed point: 0x1800 reads as 24.0 frames a second.
    m.FrameRate = in.U16() / 256.0f;
    m.HeaderFrameCount = in.U16();
    end = in.Pos();
    // The reader's Ok covers every read above, so a header cut short anywhere fails here.
    return in.Ok() && m.Stage.Width() > 0 && m.Stage.Height() > 0;
}

QString DecodeText(const QByteArray &bytes, int version)
{
    // Files before version 6 store text as single-byte Latin-1; from 6 on, as UTF-8.
    return version >= 6 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

// The text of an HTML text field, without its markup: breaks and paragraphs become new lines.
QString StripMarkup(QString html)
{
    // Breaks are replaced before all tags are removed; otherwise the new lines they mark would be
    // lost along with the tags.
    static const QRegularExpression breaks(QStringLiteral("<\\s*(br|/p)\\b[^>]*>"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    html.replace(breaks, QStringLiteral("\n"));
    html.remove(tags);
    html.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    html.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    html.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    html.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
    html.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    // &amp; goes last, so "&amp;lt;" becomes the literal text "&lt;" rather than "<".
    html.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    // A closing paragraph leaves one new line at the end: "<p>a</p>" becomes "a\n" and then "a".
    if (html.endsWith(QLatin1Char('\n')))
        html.chop(1);
    return html;
}

// Filters are not drawn, but a button record that has them must be read past.
bool SkipFilters(TSwfReader &in)
{
    // Each filter starts with a type byte. Its body is skipped by a size that is fixed for that
    // type or worked out from counts inside it.
    const int count = in.U8();
    for (int i = 0; i < count && in.Ok(); ++i) {
        switch (in.U8()) {
        case 0:
            in.Skip(23);
            break; // drop shadow
        case 1:
            in.Skip(9);
            break; // blur
        case 2:
            in.Skip(15);
            break; // glow
        case 3:
            in.Skip(27);
            break; // bevel
        case 4:    // gradient glow
        case 7: {  // gradient bevel
            const int colors = in.U8();
            // Example: three colours mean 3 × 5 + 19 = 34 more bytes.
            in.Skip(size_t(colors) * 5 + 19);
            break;
        }
        case 5: { // convolution
            const int x = in.U8(), y = in.U8();
            // Example: a 3 by 3 matrix means 8 + 36 + 5 = 49 more bytes.
            in.Skip(8 + size_t(x) * y * 4 + 5);
            break;
        }
        case 6:
            in.Skip(80);
            break; // colour matrix
        default:
            // An unknown type has no known length, so the reader fails and nothing after it can be
            // found.
            in.Fail();
        }
    }
    return in.Ok();
}

// Reads the tags of one parse into the movie. m_edgesLeft and m_bitmapPixelsLeft are spent by the
// definitions in file order, so the same file always keeps the same definitions.
class TParser
{
public:
    TParser(TSwfMovie &movie, size_t storedLength)
        : m_movie(movie), m_edgesLeft(MaxEdgesRead + EdgesReadPerStoredByte * storedLength)
    {
    }

    void Timeline(TSwfReader &in, TSwfTimeline &timeline, bool root);

private:
    // The command takes the index the character is about to get, read before the push. Define
    // commands thus keep their place in timeline order while all characters share one list.
    void Define(uint16_t id, TSwfCharacter &&character, TSwfTimeline &timeline)
    {
        timeline.Commands.push_back({TSwfCommand::Define, id, uint32_t(m_movie.Characters.size())});
        m_movie.Characters.push_back(std::move(character));
    }
    bool Shape(TSwfReader &in, int version, TSwfTimeline &timeline);
    bool Morph(TSwfReader &in, int version, TSwfTimeline &timeline);
    bool Bitmap(TSwfReader &in, uint16_t tag, TSwfTimeline &timeline);
    bool Font1(TSwfReader &in, TSwfTimeline &timeline);
    bool Font23(TSwfReader &in, bool font3, TSwfTimeline &timeline);
    bool Text(TSwfReader &in, bool alpha, TSwfTimeline &timeline);
    bool EditText(TSwfReader &in, TSwfTimeline &timeline);
    bool Button(TSwfReader &in, bool button2, TSwfTimeline &timeline);
    bool Place(TSwfReader &in, uint16_t tag, TSwfPlace &place);
    bool RootTag(TSwfReader &in, uint16_t tag, TSwfTimeline &timeline);

    // Shapes, morphs and glyphs all draw on m_edgesLeft through this call, which is what makes the
    // edge budget shared.
    bool Records(TSwfReader &in, int version, bool withStyles, TSwfShape &shape)
    {
        return ReadShapeRecords(in, version, withStyles, shape, m_edgesLeft);
    }
    // A font's glyphs; false when they go past the edges left.
    bool Glyphs(const TSwfReader &table, const std::vector<size_t> &starts, size_t count, TSwfFontDef &def);

    TSwfMovie &m_movie;
    // The number of pixels that the stated sizes of all bitmaps may add up to; Bitmap spends it.
    int64_t m_bitmapPixelsLeft = SwfMaxBitmapPixels;
    size_t m_edgesLeft;
};

bool TParser::Shape(TSwfReader &in, int version, TSwfTimeline &timeline)
{
    const uint16_t id = in.U16();
    TSwfShapeDef def;
    def.Shape.Bounds = in.Rect();
    // Only DefineShape4 carries edge bounds and stroke hints, and they are read past unused.
    if (version == 4) {
        in.Rect(); // edge bounds
        in.U8();   // stroke hints
    }
    // A shape whose records fail, including by running past the edge budget, is not defined at
    // all.
    if (!Records(in, version, true, def.Shape))
        return false;
    // Paths are built once here, at parse time, and stored with the records.
    def.Paths = BuildPaths(def.Shape);
    Define(id, std::move(def), timeline);
    return true;
}

// Reads one fill as a start and end pair. The type byte is shared and every variable part appears
// twice in a row, start then end. end is filled through the reference and start is returned.
TSwfFillStyle ReadMorphFill(TSwfReader &in, TSwfFillStyle &end)
{
    TSwfFillStyle start;
    start.Type = end.Type = in.U8();
    if (start.Type == SwfFillSolid) {
        start.Color = in.Rgba();
        end.Color = in.Rgba();
    } else if (start.IsGradient()) {
        start.Matrix = in.Matrix();
        end.Matrix = in.Matrix();
        const uint8_t head = in.U8();
        start.Spread = end.Spread = (head >> 6) & 3;
        // The low four bits give the stop count (0 to 15) and the top two give the spread; each
        // stop is read as a start and end pair.
        for (int i = 0; i < (head & 15) && in.Ok(); ++i) {
            TSwfGradientStop a, b;
            a.Ratio = in.U8();
            a.Color = in.Rgba();
            b.Ratio = in.U8();
            b.Color = in.Rgba();
            start.Stops.push_back(a);
            end.Stops.push_back(b);
        }
        if (start.Type == SwfFillFocal) {
            start.Focal = std::clamp(in.Fixed8(), -1.0f, 1.0f);
            end.Focal = std::clamp(in.Fixed8(), -1.0f, 1.0f);
        }
    } else if (start.IsBitmap()) {
        start.BitmapId = end.BitmapId = in.U16();
        start.Matrix = in.Matrix();
        end.Matrix = in.Matrix();
    } else {
        // Any other type leaves the reader failed, which the callers see through in.Ok().
        in.Fail();
    }
    return start;
}

bool TParser::Morph(TSwfReader &in, int version, TSwfTimeline &timeline)
{
    const uint16_t id = in.U16();
    // The start and end bounds are read past, as are the edge bounds and flags of version 2.
    in.Rect();
    in.Rect();
    if (version == 2) {
        in.Rect();
        in.Rect();
        in.U8(); // stroke scaling flags
    }
    // The offset counts from just after itself to the end shape's records, so endAt marks where
    // those begin.
    const uint32_t offset = in.U32();
    const size_t endAt = in.Pos() + offset;
    TSwfMorphDef def;
    int count = in.U8();
    // 0xFF in the count byte means a 16-bit count follows.
    if (count == 0xFF)
        count = in.U16();
    for (int i = 0; i < count && in.Ok(); ++i) {
        TSwfMorphFill f;
        f.Start = ReadMorphFill(in, f.End);
        def.Fills.push_back(f);
    }
    count = in.U8();
    if (count == 0xFF)
        count = in.U16();
    for (int i = 0; i < count && in.Ok(); ++i) {
        TSwfMorphLine l;
        l.Start.Width = in.U16();
        l.End.Width = in.U16();
        if (version == 2) {
            // Version 2 packs 16 bits: cap 2, join 2, fill flag 1, two no-scale flags, then 9 more
            // read past. NoScale holds only when both no-scale flags are set.
            l.Start.Cap = l.End.Cap = uint8_t(in.UB(2));
            l.Start.Join = l.End.Join = uint8_t(in.UB(2));
            l.Start.HasFill = l.End.HasFill = in.UB(1);
            const bool noH = in.UB(1), noV = in.UB(1);
            l.Start.NoScale = l.End.NoScale = noH && noV;
            in.UB(9);
            // Only join type 2 carries a miter limit.
            if (l.Start.Join == 2)
                l.Start.Miter = l.End.Miter = in.Fixed8();
            if (l.Start.HasFill) {
                l.Start.Fill = ReadMorphFill(in, l.End.Fill);
            } else {
                l.Start.Color = in.Rgba();
                l.End.Color = in.Rgba();
            }
        } else {
            l.Start.Color = in.Rgba();
            l.End.Color = in.Rgba();
        }
        def.Lines.push_back(l);
    }
    TSwfShape start, end;
    // The start records must end at or before endAt. If they ran past it, the end records would be
    // read from the wrong place, so the morph is not defined.
    if (!in.Ok() || !Records(in, 1, false, start) || endAt < in.Pos())
        return false;
    in.Skip(endAt - in.Pos());
    if (!Records(in, 1, false, end))
        return false;
    // The edges of all groups are flattened into one list per state, in order, so At can pair them
    // by index.
    for (TSwfShapeGroup &g : start.Groups)
        def.StartEdges.insert(def.StartEdges.end(), g.Edges.begin(), g.Edges.end());
    for (TSwfShapeGroup &g : end.Groups)
        def.EndEdges.insert(def.EndEdges.end(), g.Edges.begin(), g.Edges.end());
    Define(id, std::move(def), timeline);
    return true;
}

bool TParser::Bitmap(TSwfReader &in, uint16_t tag, TSwfTimeline &timeline)
{
    const uint16_t id = in.U16();
    TSwfBitmapDef def;
    def.Tag = tag;
    // All bytes after the id are kept undecoded; decoding waits for the first draw.
    def.Size = in.Remaining();
    def.Data = in.Bytes(def.Size);
    if (!in.Ok())
        return false;
    // Decided here, by the sizes the data states, so that every frame shows the same bitmaps
    // whichever frames were drawn before it. A size that cannot be read fails when it is drawn.
    const QSize size = SwfBitmapSize(def, m_movie.JpegTables);
    // A size that cannot be read counts as 0 pixels. Example: with 1,000,000 pixels left, an 800
    // by 600 bitmap leaves 520,000, and a 1,000 by 1,000 bitmap after it is then not defined.
    const int64_t pixels = size.isValid() ? int64_t(size.width()) * size.height() : 0;
    if (pixels > m_bitmapPixelsLeft)
        return false;
    m_bitmapPixelsLeft -= pixels;
    Define(id, def, timeline);
    return true;
}

QPainterPath GlyphPath(const TSwfShape &glyph)
{
    QPainterPath path;
    // All groups go into one odd-even path, so a contour lying inside another one makes a hole.
    path.setFillRule(Qt::OddEvenFill);
    for (const TSwfShapeGroup &g : glyph.Groups)
        path.addPath(FillPath(g.Edges, 1));
    return path;
}

bool TParser::Glyphs(const TSwfReader &table, const std::vector<size_t> &starts, size_t count,
                     TSwfFontDef &def)
{
    for (size_t i = 0; i < count; ++i) {
        // A glyph whose data is damaged keeps what could be read of it.
        TSwfShape glyph;
        // starts holds count + 1 offsets: glyph i runs from starts[i] to starts[i + 1]. A slice
        // out of range gives a reader that is not Ok, and an empty glyph is kept.
        TSwfReader body = table.Slice(starts[i], starts[i + 1]);
        // Returns false only when the records failed and the edge budget is spent. Any other
        // failure keeps the partial glyph and goes on, so there is always one glyph per index.
        if (body.Ok() && !Records(body, 1, false, glyph) && m_edgesLeft == 0)
            return false;
        def.Glyphs.push_back(GlyphPath(glyph));
    }
    return true;
}

bool TParser::Font1(TSwfReader &in, TSwfTimeline &timeline)
{
    const uint16_t id = in.U16();
    const TSwfReader table = in.Sub(in.Remaining());
    TSwfReader offsets = table;
    // The offset table holds one 16-bit offset per glyph, and the first glyph follows it, so the
    // first offset halved is the glyph count: a first offset of 10 gives 5 glyphs.
    const size_t count = offsets.U16() / 2;
    // The braces make this a one-element vector holding the first offset, not count * 2 zero
    // entries.
    std::vector<size_t> starts{count * 2};
    for (size_t i = 1; i < count && offsets.Ok(); ++i)
        starts.push_back(offsets.U16());
    if (!offsets.Ok())
        return false;
    // The end of the table closes the last glyph.
    starts.push_back(table.Size());
    TSwfFontDef def;
    if (!Glyphs(table, starts, count, def))
        return false;
    Define(id, std::move(def), timeline);
    return true;
}

bool TParser::Font23(TSwfReader &in, bool font3, TSwfTimeline &timeline)
{
    const uint16_t id = in.U16();
    const uint8_t flags = in.U8();
    in.U8(); // language
    // Skips the name: a length byte, then that many bytes.
    in.Skip(in.U8());
    const uint16_t count = in.U16();
    const bool hasLayout = flags & 0x80;
    const bool wideOffsets = flags & 0x08;
    // DefineFont3 always uses 16-bit codes.
    const bool wideCodes = font3 || (flags & 0x04);
    // Glyph shapes and the code table lie at offsets from the start of the offset table.
    const TSwfReader table = in.Sub(in.Remaining());
    TSwfReader offsets = table;
    std::vector<size_t> starts;
    // Reads count + 1 offsets: one per glyph, plus a last one where the code table starts, which
    // also ends the last glyph.
    for (size_t i = 0; i <= count && offsets.Ok(); ++i)
        starts.push_back(wideOffsets ? offsets.U32() : offsets.U16());
    if (!offsets.Ok())
        return false;
    TSwfFontDef def;
    // Glyph coordinates are in units of this em size: 20480 for DefineFont3, 1024 otherwise.
    def.EmSize = font3 ? 20480 : 1024;
    if (!Glyphs(table, starts, count, def))
        return false;
    TSwfReader rest = table.Slice(starts[count], table.Size());
    for (size_t i = 0; i < count && rest.Ok(); ++i)
        def.Codes.push_back(wideCodes ? rest.U16() : rest.U8());
    if (hasLayout && rest.Ok()) {
        def.Ascent = rest.U16();
        rest.U16(); // descent
        rest.S16(); // leading
        for (size_t i = 0; i < count && rest.Ok(); ++i)
            def.Advances.push_back(rest.S16());
        // Advances are kept only when all of them could be read, so a font has either one advance
        // per glyph or none.
        if (!rest.Ok())
            def.Advances.clear();
    }
    for (size_t i = 0; i < def.Codes.size(); ++i)
        def.GlyphOfCode.emplace(def.Codes[i], uint16_t(i));
    Define(id, std::move(def), timeline);
    // The font is defined even when its code table or layout was cut short; the false return then
    // only marks the movie damaged.
    return rest.Ok();
}

bool TParser::Text(TSwfReader &in, bool alpha, TSwfTimeline &timeline)
{
    const uint16_t id = in.U16();
    in.Rect();
    TSwfTextDef def;
    def.Matrix = in.Matrix();
    // Bit widths of the glyph index field and the advance field in each glyph entry.
    const int glyphBits = in.U8();
    const int advanceBits = in.U8();
    TSwfGlyph pen;
    // Each record starts with a flags byte, and zero ends the list. Settings a record leaves out
    // carry over from the previous record through pen.
    while (in.Ok()) {
        const uint8_t flags = in.U8();
        if (flags == 0)
            break;
        if (flags & 0x08)
            pen.FontId = in.U16();
        if (flags & 0x04)
            pen.Color = alpha ? in.Rgba() : in.Rgb();
        if (flags & 0x01)
            pen.X = in.S16();
        if (flags & 0x02)
            pen.Y = in.S16();
        // The height comes after the offsets, although the same flag brings the font id before the
        // colour.
        if (flags & 0x08)
            pen.Height = in.U16();
        const int count = in.U8();
        for (int i = 0; i < count && in.Ok(); ++i) {
            TSwfGlyph g = pen;
            g.Index = uint16_t(in.UB(glyphBits));
            // Each advance moves the pen on, so the next glyph starts where this one ends. The
            // glyph keeps its position from before the advance.
            pen.X += in.SB(advanceBits);
            if (in.Ok())
                def.Glyphs.push_back(g);
        }
        // Glyph entries are bit-packed, and the next record starts on a byte boundary.
        in.Align();
    }
    // A text is defined even when its records were cut short; the glyphs read so far are kept.
    Define(id, std::move(def), timeline);
    return in.Ok();
}

bool TParser::EditText(TSwfReader &in, TSwfTimeline &timeline)
{
    const uint16_t id = in.U16();
    TSwfEditTextDef def;
    def.Bounds = in.Rect();
    // Two flag bytes decide which optional fields follow, in this fixed order.
    const uint8_t f1 = in.U8(), f2 = in.U8();
    def.WordWrap = f1 & 0x40;
    def.HasFont = f1 & 0x01;
    def.Border = f2 & 0x08;
    def.UseOutlines = f2 & 0x01;
    if (def.HasFont)
        def.FontId = in.U16();
    if (f2 & 0x80)
        in.String(); // font class: fonts are never looked up by name
    // A height follows when there is a font id or a font class.
    if (def.HasFont || (f2 & 0x80))
        def.Height = in.U16();
    if (f1 & 0x04)
        def.Color = in.Rgba();
    if (f1 & 0x02)
        in.U16(); // maximum length
    if (f2 & 0x20) {
        def.Align = in.U8();
        def.LeftMargin = in.U16();
        def.RightMargin = in.U16();
        def.Indent = in.U16();
        def.Leading = in.S16();
    }
    in.String(); // variable name: no scripts run, so nothing fills the field
    if (f1 & 0x80) {
        def.Text = DecodeText(in.String(), m_movie.Version);
        if (f2 & 0x02)
            def.Text = StripMarkup(def.Text);
        if (f1 & 0x10)
            def.Text.fill(QLatin1Char('*'));
    }
    if (!in.Ok())
        return false;
    Define(id, std::move(def), timeline);
    return true;
}

bool TParser::Button(TSwfReader &in, bool button2, TSwfTimeline &timeline)
{
    const uint16_t id = in.U16();
    if (button2) {
        in.U8();  // menu tracking
        // The records follow straight on, so the action offset is not needed to find them.
        in.U16(); // offset of the actions, which are never run
    }
    TSwfButtonDef def;
    // Each record starts with a flags byte, and zero ends the list. Only records with bit 0 set go
    // into Up; the others are read only to reach the next record.
    while (in.Ok()) {
        const uint8_t flags = in.U8();
        if (flags == 0)
            break;
        TSwfPlace p;
        p.HasCharacter = true;
        p.CharacterId = in.U16();
        p.Depth = in.U16();
        p.HasMatrix = true;
        p.Matrix = in.Matrix();
        if (button2) {
            p.HasCxform = true;
            p.Cxform = in.Cxform(true);
            // Filters must be read past to find where the next record starts.
            if (flags & 0x10)
                SkipFilters(in);
            if (flags & 0x20)
                in.U8(); // blend mode
        }
        if ((flags & 0x01) && in.Ok())
            def.Up.push_back(p);
    }
    if (!in.Ok())
        return false;
    Define(id, std::move(def), timeline);
    return true;
}

bool TParser::Place(TSwfReader &in, uint16_t tag, TSwfPlace &p)
{
    // PlaceObject always names a character and a matrix. Its colour transform is optional, present
    // only when bytes remain in the tag.
    if (tag == TagPlaceObject) {
        p.HasCharacter = true;
        p.CharacterId = in.U16();
        p.Depth = in.U16();
        p.HasMatrix = true;
        p.Matrix = in.Matrix();
        if (in.Ok() && !in.AtEnd()) {
            p.HasCxform = true;
            p.Cxform = in.Cxform(false);
        }
        return in.Ok();
    }
    // PlaceObject2 and 3 give each field only when its flag bit is set, in this fixed order.
    // PlaceObject3 adds a second flags byte whose bits decide whether a class name comes first.
    const uint8_t flags = in.U8();
    const uint8_t flags3 = tag == TagPlaceObject3 ? in.U8() : 0;
    p.Depth = in.U16();
    p.Move = flags & 0x01;
    p.HasCharacter = flags & 0x02;
    if ((flags3 & 0x08) || ((flags3 & 0x10) && p.HasCharacter))
        in.String(); // class name
    if (p.HasCharacter)
        p.CharacterId = in.U16();
    // Each assignment stores the flag and tests it at once.
    if ((p.HasMatrix = flags & 0x04))
        p.Matrix = in.Matrix();
    if ((p.HasCxform = flags & 0x08))
        p.Cxform = in.Cxform(true);
    if ((p.HasRatio = flags & 0x10))
        p.Ratio = in.U16();
    if (flags & 0x20)
        in.String(); // instance name
    if ((p.HasClipDepth = flags & 0x40))
        p.ClipDepth = in.U16();
    // Filters, blend modes and clip actions come after this and are not used.
    return in.Ok();
}

void TParser::Timeline(TSwfReader &in, TSwfTimeline &timeline, bool root)
{
    // Each tag header takes at least two bytes, so fewer left means there are no more tags.
    while (in.Remaining() >= 2) {
        const uint16_t head = in.U16();
        // The upper ten bits are the tag code and the lower six the length; 0x3F means the real
        // length follows as 32 bits. Example: 0x0040 is tag 1, ShowFrame, with an empty body.
        const uint16_t tag = head >> 6;
        uint32_t length = head & 0x3F;
        if (length == 0x3F)
            length = in.U32();
        // A tag longer than what is left ends the walk.
        if (!in.Ok() || length > in.Remaining()) {
            m_movie.Damaged = true; // cut short: the tags before it stand
            return;
        }
        // The body gets its own reader, so whatever a handler reads or fails to read, the next tag
        // starts right after this one.
        TSwfReader body = in.Sub(length);
        bool ok = true;
        switch (tag) {
        case TagEnd:
            return;
        case TagShowFrame:
            // FrameEnds[i] is the number of commands that belong to frames 0 to i.
            timeline.FrameEnds.push_back(timeline.Commands.size());
            break;
        case TagPlaceObject:
        case TagPlaceObject2:
        case TagPlaceObject3: {
            TSwfPlace p;
            if ((ok = Place(body, tag, p))) {
                // The command carries the depth and the index the placement gets in Places, which
                // the push fills next.
                timeline.Commands.push_back({TSwfCommand::Place, p.Depth, uint32_t(m_movie.Places.size())});
                m_movie.Places.push_back(p);
            }
            break;
        }
        case TagRemoveObject:
            // RemoveObject names a character before the depth; the id is read past and only the
            // depth is kept.
            body.U16();
            [[fallthrough]];
        case TagRemoveObject2: {
            const uint16_t depth = body.U16();
            if ((ok = body.Ok()))
                timeline.Commands.push_back({TSwfCommand::Remove, depth, 0});
            break;
        }
        default:
            // Sprites hold only the control tags above; everything else belongs to the main timeline.
            if (root)
                ok = RootTag(body, tag, timeline);
        }
        // A failed tag marks the whole movie damaged, and the walk goes on with the next tag.
        if (!ok)
            m_movie.Damaged = true;
    }
    // Reached only when the loop runs out, not after an End tag. A single stray byte left over
    // also counts as damage.
    if (!in.AtEnd() || !in.Ok())
        m_movie.Damaged = true;
}

bool TParser::RootTag(TSwfReader &in, uint16_t tag, TSwfTimeline &timeline)
{
    switch (tag) {
    case TagSetBackgroundColor: {
        const TSwfRgba c = in.Rgb();
        // Packs the colour with R in the low byte, G next and B above it.
        timeline.Commands.push_back({TSwfCommand::Background, 0, uint32_t(c.R | (c.G << 8) | (c.B << 16))});
        return in.Ok();
    }
    case TagFreeCharacter: {
        const uint16_t id = in.U16();
        timeline.Commands.push_back({TSwfCommand::Free, id, 0});
        return in.Ok();
    }
    case TagDefineShape:
        return Shape(in, 1, timeline);
    case TagDefineShape2:
        return Shape(in, 2, timeline);
    case TagDefineShape3:
        return Shape(in, 3, timeline);
    case TagDefineShape4:
        return Shape(in, 4, timeline);
    case TagDefineMorphShape:
        return Morph(in, 1, timeline);
    case TagDefineMorphShape2:
        return Morph(in, 2, timeline);
    case TagJpegTables:
        // Only the first tables tag is kept. Bitmap's size check reads the tables as they stand
        // when its tag is reached.
        if (m_movie.JpegTables.isEmpty())
            m_movie.JpegTables =
                QByteArray(reinterpret_cast<const char *>(in.Bytes(in.Remaining())), qsizetype(in.Size()));
        return true;
    case TagDefineBits:
    case TagDefineBitsJpeg2:
    case TagDefineBitsJpeg3:
    case TagDefineBitsJpeg4:
    case TagDefineBitsLossless:
    case TagDefineBitsLossless2:
        return Bitmap(in, tag, timeline);
    case TagDefineFont:
        return Font1(in, timeline);
    case TagDefineFont2:
        return Font23(in, false, timeline);
    case TagDefineFont3:
        return Font23(in, true, timeline);
    case TagDefineText:
        return Text(in, false, timeline);
    case TagDefineText2:
        return Text(in, true, timeline);
    case TagDefineEditText:
        return EditText(in, timeline);
    case TagDefineButton:
        return Button(in, false, timeline);
    case TagDefineButton2:
        return Button(in, true, timeline);
    case TagDefineSprite: {
        const uint16_t id = in.U16();
        in.U16(); // frame count: the ShowFrame tags are counted instead
        TSwfSpriteDef def;
        // The sprite's tags are read with root false, so definitions inside it, nested sprites
        // included, are skipped and spend no budget.
        Timeline(in, def.Timeline, false);
        Define(id, std::move(def), timeline);
        return in.Ok();
    }
    default:
        // Unhandled tags return true so they do not mark the movie damaged.
        return true; // scripts, sound, video, metadata and the like are skipped
    }
}

int32_t Lerp(int32_t a, int32_t b, double t)
{
    // b - a is taken in double, so two far-apart 32-bit values do not overflow. Example: a = -100,
    // b = 100, t = 0.25 gives -50.
    return int32_t(std::llround(a + (double(b) - a) * t));
}
uint8_t Lerp8(uint8_t a, uint8_t b, double t)
{
    // The 8-bit values promote to int, so b - a may be negative. Example: a = 0, b = 255, t = 0.5
    // gives 127.5, rounded to 128.
    return uint8_t(std::lround(a + (b - a) * t));
}

TSwfRgba LerpColor(TSwfRgba a, TSwfRgba b, double t)
{
    return {Lerp8(a.R, b.R, t), Lerp8(a.G, b.G, t), Lerp8(a.B, b.B, t), Lerp8(a.A, b.A, t)};
}

QTransform LerpMatrix(const QTransform &a, const QTransform &b, double t)
{
    // Each of the six entries is blended on its own.
    auto l = [t](double x, double y) { return x + (y - x) * t; };
    return QTransform(l(a.m11(), b.m11()), l(a.m12(), b.m12()), l(a.m21(), b.m21()), l(a.m22(), b.m22()),
                      l(a.dx(), b.dx()), l(a.dy(), b.dy()));
}

TSwfFillStyle LerpFill(const TSwfFillStyle &a, const TSwfFillStyle &b, double t)
{
    // Type, spread and bitmap id come from a. Stops are blended only as far as both lists go, and
    // a's stop count is kept.
    TSwfFillStyle f = a;
    f.Color = LerpColor(a.Color, b.Color, t);
    f.Matrix = LerpMatrix(a.Matrix, b.Matrix, t);
    f.Focal = float(a.Focal + (b.Focal - a.Focal) * t);
    for (size_t i = 0; i < f.Stops.size() && i < b.Stops.size(); ++i) {
        f.Stops[i].Ratio = Lerp8(a.Stops[i].Ratio, b.Stops[i].Ratio, t);
        f.Stops[i].Color = LerpColor(a.Stops[i].Color, b.Stops[i].Color, t);
    }
    return f;
}
} // namespace

TSwfShape TSwfMorphDef::At(uint16_t ratio) const
{
    // Ratio 0 gives the start shape and 65535 the end; 32768 gives t just over 0.5.
    const double t = ratio / 65535.0;
    TSwfShape shape;
    TSwfShapeGroup g;
    // Every fill and line style goes into a single group with all the edges, in the order the tag
    // listed them.
    for (const TSwfMorphFill &f : Fills)
        g.Fills.push_back(LerpFill(f.Start, f.End, t));
    for (const TSwfMorphLine &l : Lines) {
        TSwfLineStyle s = l.Start;
        s.Width = uint16_t(Lerp(l.Start.Width, l.End.Width, t));
        s.Color = LerpColor(l.Start.Color, l.End.Color, t);
        s.Fill = LerpFill(l.Start.Fill, l.End.Fill, t);
        g.Lines.push_back(s);
    }
    // Edges pair up in order; a straight edge against a curve bends through its midpoint.
    const size_t n = std::min(StartEdges.size(), EndEdges.size());
    // Edges past the end of the shorter list are dropped.
    for (size_t i = 0; i < n; ++i) {
        const TSwfEdge &a = StartEdges[i], &b = EndEdges[i];
        TSwfEdge e = a;
        e.X0 = Lerp(a.X0, b.X0, t);
        e.Y0 = Lerp(a.Y0, b.Y0, t);
        e.CX = Lerp(a.CX, b.CX, t);
        e.CY = Lerp(a.CY, b.CY, t);
        e.X1 = Lerp(a.X1, b.X1, t);
        e.Y1 = Lerp(a.Y1, b.Y1, t);
        // The edge is curved when either of its two states is, and its control point is blended
        // like the other points.
        e.Curve = a.Curve || b.Curve;
        g.Edges.push_back(e);
    }
    shape.Groups.push_back(std::move(g));
    return shape;
}

TSwfMovie::eError ReadSwfMovie(QByteArray file, TSwfMovie &movie)
{
    // The movie is reset first, so on every error return the caller holds an empty movie.
    movie = TSwfMovie();
    // The size as stored, before any inflating, sets the edge budget.
    const size_t storedLength = size_t(file.size());
    // Under 8 bytes, a file that starts like Flash has a bad header; anything else is not Flash.
    if (file.size() < 8)
        return file.startsWith("FWS") || file.startsWith("CWS") ? TSwfMovie::BadHeader : TSwfMovie::NotFlash;
    TSwfReader head(reinterpret_cast<const uint8_t *>(file.constData()), 8);
    const QByteArray signature = file.left(3);
    const int version = uint8_t(file[3]);
    head.Skip(4);
    const uint32_t length = head.U32();
    // A compressed signature with a version below 6 is treated as not Flash.
    const bool compressed = signature == "CWS" && version >= 6;
    if (signature != "FWS" && !compressed)
        return TSwfMovie::NotFlash;
    // The stated total length is checked before anything is inflated or allocated for it.
    if (length > SwfMaxFileLength)
        return TSwfMovie::TooLarge;
    TSwfMovie m;
    m.Version = version;
    m.Compressed = compressed;
    size_t headerEnd = 0;
    if (compressed) {
        // The stated length includes the 8-byte header, which is not compressed; a stated length
        // of 8 or less gives an empty body.
        const size_t body = length > 8 ? length - 8 : 0;
        m.Data = file.left(8);
        TBodyInflater inflater(file, m.Data);
        // The header first: bytes that are no header are refused before the rest is inflated.
        inflater.To(std::min<size_t>(body, MaxHeaderLength));
        if (!ReadHeader(m.Data, m, headerEnd))
            return TSwfMovie::BadHeader;
        // A body shorter than stated keeps what inflated and marks the movie damaged.
        if (!inflater.To(body))
            m.Damaged = true;
    } else {
        // A file shorter than its stated length is damaged but still read. A longer one is cut to
        // the stated length, but never below the 8-byte header.
        if (uint32_t(file.size()) < length)
            m.Damaged = true;
        file.truncate(std::max<qsizetype>(8, std::min<qsizetype>(file.size(), length)));
        m.Data = std::move(file);
        if (!ReadHeader(m.Data, m, headerEnd))
            return TSwfMovie::BadHeader;
    }
    TSwfReader in(reinterpret_cast<const uint8_t *>(m.Data.constData()), size_t(m.Data.size()));
    in.Skip(headerEnd);
    // Tags start right after the header, at the position ReadHeader reported.
    TParser(m, storedLength).Timeline(in, m.Root, true);
    movie = std::move(m);
    return TSwfMovie::NoError;
}

/*
 * Tests the special frame painters for time, date, temperature and the analogue clock, their
 * layout helpers, and the order in which the elements are painted. The fixture loads every special
 * frame font, builds the strips from font 6 and hands the drawing a fixed clock whose time SetTime
 * changes. Text tests build their expected picture on their own: Expected key-copies recoloured
 * glyph cells from the loaded font onto a plain background, at offsets counted in pitches and
 * glyph widths, and compares whole bitmaps. Clock tests probe single pixels, and the last test
 * compares full sheets with golden PNG files.
 */
#include "generation/Uspecialframedrawing.h"

#include "core/Uglobaldefs.h"
#include "platform/TBitmapOps.h"
#include "tests/support/TFixedClock.h"
#include "tests/support/TSolidBitmap.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>

namespace {
const QString GoldenDir = QStringLiteral(PX5_SOURCE_DIR "/tests/generation/golden");
constexpr uint32_t Background = 0x303030;
// Fuchsia is the transparent key in CopyKeyed, so a glyph meant to be fuchsia must be drawn in
// VisibleFuchsia instead.
constexpr uint32_t Fuchsia = 0xFF00FF;
// Outline widths of the clock sizes 1 to 6.
constexpr int PenWidths[6] = {1, 2, 2, 3, 3, 4};

// 2047-09-28 16:39:05: every digit of the time and date differs from its neighbours.
struct TDrawingFixture : testing::Test
{
    // fonts, strips and clock are declared before drawing so they exist when it is built; the
    // tests change all three afterwards and expect the drawing to follow.
    TSpecialFrameDrawing::TFonts fonts;
    TSpecialFrameDrawing::TStrips strips;
    TFixedClock clock;
    TSpecialFrameDrawing drawing{fonts, strips, clock};

    TDrawingFixture()
    {
        for (int n = 1; n <= SpecialFrameFontCount; ++n) {
            const QString file = QStringLiteral(PX5_SOURCE_DIR "/gfx/") + SpecialFrameFontFileName(n);
            // A return value of 0 counts as a successful load; a failure is reported per font but
            // does not stop the fixture.
            EXPECT_EQ(LoadSpecialFrameFont(file, n, fonts[size_t(n - 1)]), 0) << n;
        }
        // Each strip starts from the work bitmap with font 6 drawn on it.
        for (TBitmap24 &strip : strips) {
            strip = NewWorkBitmap();
            DrawFontOnWorkBitmap(fonts[5], strip);
        }
    }
    // Only the time of day changes; the date stays the one in the comment above.
    void SetTime(int h, int m, int s) { clock.Local.setTime(QTime(h, m, s)); }
};

// Font n with its white glyph cells (0 to 14) in the colour, the way the display shows them.
TBitmap24 Recoloured(const TBitmap24 &font, int glyphWidth, uint32_t color)
{
    // Only pure white pixels in the first 15 cells are recoloured, so the pictogram cells from 15
    // on keep the font's own colours.
    TBitmap24 out = font;
    for (int y = 0; y < out.Height(); ++y)
        for (int x = 0; x < 15 * glyphWidth; ++x)
            if (out.Pixel(x, y) == 0xFFFFFF)
                out.SetPixel(x, y, color == Fuchsia ? VisibleFuchsia : color);
    return out;
}

// One glyph of an expected picture: cell at x = a pitches + b glyph widths, on row `row`.
struct TGlyphAt
{
    // The cell's x is A pitches (glyph width plus gap) plus B glyph widths. With a width of 5 and
    // a gap of 1, {10, 1, 1} lands at x0 + 6 + 5 = x0 + 11. Row moves down by glyph height plus
    // gap.
    int Cell, A, B, Row = 0;
};

TBitmap24 Expected(const TDrawingFixture &f, int font, uint32_t color, int x0, int y0, int w, int h,
                   const std::vector<TGlyphAt> &glyphs)
{
    // s[0] is the glyph width, s[1] the glyph height and s[2] the gap, going by how they are used
    // below.
    const int *s = GlobalDefs::SpecialFrameFontSizes[font - 1];
    const TBitmap24 cells = Recoloured(f.fonts[size_t(font - 1)], s[0], color);
    TBitmap24 out = Solid(w, h, Background);
    for (const TGlyphAt &g : glyphs)
        CopyKeyed(out, x0 + g.A * (s[0] + s[2]) + g.B * s[0], y0 + g.Row * (s[1] + s[2]), cells,
                  g.Cell * s[0], 0, s[0], s[1], Fuchsia);
    return out;
}

bool SameAsGolden(const TBitmap24 &picture, const QString &name)
{
    const QString file = QDir(GoldenDir).filePath(name + ".png");
    // With PX5_WRITE_GOLDEN set to anything non-empty, the picture becomes the new golden file and
    // the check passes whenever the save succeeds.
    if (!qEnvironmentVariableIsEmpty("PX5_WRITE_GOLDEN"))
        return picture.ToImage().save(file);
    TBitmap24 golden;
    // A golden file that is missing or unreadable counts as a mismatch.
    if (!golden.FromImage(QImage(file)))
        return false;
    if (golden == picture)
        return true;
    // On a mismatch the actual picture is saved to the temp directory so it can be compared by
    // eye, and the returned false also fails the caller's EXPECT_TRUE.
    const QString actual = QDir::temp().filePath(name + ".actual.png");
    picture.ToImage().save(actual);
    ADD_FAILURE() << name.toStdString() << " differs from its golden picture; see " << actual.toStdString();
    return false;
}
} // namespace

TEST_F(TDrawingFixture, TextPaintersPlaceEachGlyphOfEveryFormat)
{
    enum eKind
    {
        Time,
        Date,
        Temp
    };
    // shown 2 selects the pictogram variant, which puts a pictogram cell (15 to 17) in front of
    // the text and shifts the other glyphs one pitch right.
    struct Case
    {
        const char *name;
        eKind kind;
        uint8_t format, shown;
        std::vector<TGlyphAt> glyphs;
    };
    // Cells 0 to 9 are the digits of 16:39:05 on 28-09-2047. For example, HH:MM is 1, 6, the colon
    // (cell 10) one glyph width past the second digit, then 3, 9.
    const std::vector<Case> cases = {
        {"HH:MM", Time, 0, 1, {{1, 0, 0}, {6, 1, 0}, {10, 1, 1}, {3, 1, 2}, {9, 2, 2}}},
        {"HH:MM pictogram", Time, 0, 2, {{15, 0, 0}, {1, 1, 0}, {6, 2, 0}, {10, 2, 1}, {3, 2, 2}, {9, 3, 2}}},
        {"HH:MM:SS",
         Time,
         1,
         1,
         {{1, 0, 0}, {6, 1, 0}, {10, 1, 1}, {3, 1, 2}, {9, 2, 2}, {10, 2, 3}, {0, 2, 4}, {5, 3, 4}}},
        {"+SS°C", Temp, 0, 1, {{14, 0, 0}, {1, 1, 0}, {3, 2, 0}, {12, 3, 0}, {13, 3, 1}}},
        {"+SS.S°C pictogram",
         Temp,
         1,
         2,
         {{16, 0, 0}, {14, 1, 0}, {1, 2, 0}, {3, 3, 0}, {11, 3, 1}, {2, 3, 2}, {12, 4, 2}, {13, 4, 3}}},
        {"DD-MM", Date, 0, 1, {{2, 0, 0}, {8, 1, 0}, {14, 1, 1}, {0, 3, 0}, {9, 4, 0}}},
        {"DD-MM-YYYY",
         Date,
         2,
         1,
         {{2, 0, 0},
          {8, 1, 0},
          {14, 1, 1},
          {0, 3, 0},
          {9, 4, 0},
          {14, 4, 1},
          {2, 6, 0},
          {0, 7, 0},
          {4, 8, 0},
          {7, 9, 0}}},
        // The year's second row: one pitch right of the day without the pictogram...
        {"DD-MM YYYY",
         Date,
         3,
         1,
         {{2, 0, 0},
          {8, 1, 0},
          {14, 1, 1},
          {0, 3, 0},
          {9, 4, 0},
          {2, 1, 0, 1},
          {0, 2, 0, 1},
          {4, 3, 0, 1},
          {7, 4, 0, 1}}},
        // ...and under the day digits with it.
        {"DD-MM YYYY pictogram",
         Date,
         3,
         2,
         {{17, 0, 0},
          {2, 1, 0},
          {8, 2, 0},
          {14, 2, 1},
          {0, 4, 0},
          {9, 5, 0},
          {2, 1, 0, 1},
          {0, 2, 0, 1},
          {4, 3, 0, 1},
          {7, 4, 0, 1}}},
        {"MM-DD YYYY",
         Date,
         7,
         1,
         {{0, 0, 0},
          {9, 1, 0},
          {14, 1, 1},
          {2, 3, 0},
          {8, 4, 0},
          {2, 1, 0, 1},
          {0, 2, 0, 1},
          {4, 3, 0, 1},
          {7, 4, 0, 1}}},
        {"YY-MM-DD",
         Date,
         8,
         1,
         {{4, 0, 0}, {7, 1, 0}, {14, 2, 0}, {0, 3, 0}, {9, 4, 0}, {14, 4, 1}, {2, 6, 0}, {8, 7, 0}}},
        {"YYYY-MM-DD",
         Date,
         9,
         1,
         {{2, 0, 0},
          {0, 1, 0},
          {4, 2, 0},
          {7, 3, 0},
          {14, 4, 0},
          {0, 5, 0},
          {9, 6, 0},
          {14, 6, 1},
          {2, 8, 0},
          {8, 9, 0}}},
    };
    // A colour other than white and fuchsia, so a recoloured glyph differs from both the font's
    // white and the key.
    const uint32_t color = 0x40C0FF;
    for (const Case &c : cases)
        for (int font = 1; font <= SpecialFrameMaxSize; ++font)
            for (bool atOrigin : {false, true}) {
                TSpecialFrame sf;
                sf.TimeColor = sf.DateColor = sf.TempColor = TBGR::FromValue(color);
                sf.TimeX = sf.DateX = sf.TempX = 5;
                sf.TimeY = sf.DateY = sf.TempY = 3;
                // The target is large enough for the widest case at font 6, so no glyph is clipped
                // and whole bitmaps can be compared.
                TBitmap24 target = Solid(320, 80, Background);
                switch (c.kind) {
                case Time:
                    sf.TimeShown = c.shown, sf.TimeFormat = c.format, sf.TimeSize = uint8_t(font);
                    drawing.DrawSpecialFrameTime(target, sf, atOrigin);
                    break;
                case Date:
                    sf.DateShown = c.shown, sf.DateFormat = c.format, sf.DateSize = uint8_t(font);
                    drawing.DrawSpecialFrameDate(target, sf, atOrigin);
                    break;
                case Temp:
                    sf.TempShown = c.shown, sf.TempFormat = c.format, sf.TempSize = uint8_t(font);
                    drawing.DrawSpecialFrameTemperature(target, sf, atOrigin);
                    break;
                }
                // at scales the expected origin: 0 gives (0, 0), 1 gives (5, 3).
                const int at = atOrigin ? 0 : 1;
                EXPECT_EQ(target, Expected(*this, font, color, 5 * at, 3 * at, 320, 80, c.glyphs))
                    << c.name << " font " << font << (atOrigin ? " at origin" : "");
            }
}

TEST_F(TDrawingFixture, ShortTimeBlinksItsColonAndLongTimeDoesNot)
{
    TSpecialFrame sf;
    sf.TimeShown = 1;
    sf.TimeSize = 2;
    // At an odd second the colon (cell 10) is shown; at an even second it is left out, so the
    // background shows there.
    const std::vector<TGlyphAt> odd = {{1, 0, 0}, {6, 1, 0}, {10, 1, 1}, {3, 1, 2}, {9, 2, 2}};
    const std::vector<TGlyphAt> even = {{1, 0, 0}, {6, 1, 0}, {3, 1, 2}, {9, 2, 2}};
    for (int second : {5, 6}) {
        SetTime(16, 39, second);
        TBitmap24 target = Solid(80, 20, Background);
        drawing.DrawSpecialFrameTime(target, sf, true);
        // The default frame draws in white, which Recoloured leaves unchanged.
        EXPECT_EQ(target, Expected(*this, 2, 0xFFFFFF, 0, 0, 80, 20, second % 2 ? odd : even)) << second;
    }
    // The clock still reads 16:39:06 after the loop, so the long format ends in 6 and both colons
    // are shown.
    sf.TimeFormat = 1;
    TBitmap24 target = Solid(80, 20, Background);
    drawing.DrawSpecialFrameTime(target, sf, true);
    EXPECT_EQ(
        target,
        Expected(*this, 2, 0xFFFFFF, 0, 0, 80, 20,
                 {{1, 0, 0}, {6, 1, 0}, {10, 1, 1}, {3, 1, 2}, {9, 2, 2}, {10, 2, 3}, {0, 2, 4}, {6, 3, 4}}));
}

TEST_F(TDrawingFixture, StripsFollowEachKindsFontAndColour)
{
    // Kinds keep strips of their own, and each change of font or colour shows at once.
    struct Step
    {
        int kind, font;
        uint32_t color;
    };
    // Kinds 0, 1 and 2 are time, date and temperature. Returning to a kind after another kind was
    // drawn, and changing only the colour at the same font, must each redraw correctly.
    const Step steps[] = {{0, 3, 0x0000FF}, {1, 3, 0x00FF00}, {0, 3, 0x0000FF}, {2, 4, 0xFF0000},
                          {0, 5, 0x0000FF}, {0, 5, 0x00FFFF}, {1, 3, 0x00FF00}, {0, 2, Fuchsia}};
    for (const Step &s : steps) {
        TSpecialFrame sf;
        sf.TimeShown = sf.DateShown = sf.TempShown = 1;
        sf.TimeSize = sf.DateSize = sf.TempSize = uint8_t(s.font);
        sf.TimeColor = sf.DateColor = sf.TempColor = TBGR::FromValue(s.color);
        TBitmap24 target = Solid(200, 40, Background);
        std::vector<TGlyphAt> glyphs;
        if (s.kind == 0) {
            drawing.DrawSpecialFrameTime(target, sf, true);
            glyphs = {{1, 0, 0}, {6, 1, 0}, {10, 1, 1}, {3, 1, 2}, {9, 2, 2}};
        } else if (s.kind == 1) {
            drawing.DrawSpecialFrameDate(target, sf, true);
            glyphs = {{2, 0, 0}, {8, 1, 0}, {14, 1, 1}, {0, 3, 0}, {9, 4, 0}};
        } else {
            drawing.DrawSpecialFrameTemperature(target, sf, true);
            glyphs = {{14, 0, 0}, {1, 1, 0}, {3, 2, 0}, {12, 3, 0}, {13, 3, 1}};
        }
        EXPECT_EQ(target, Expected(*this, s.font, s.color, 0, 0, 200, 40, glyphs)) << s.kind << " " << s.font;
    }
    // A fuchsia glyph colour is drawn as the visible 0xFF01FF.
    TSpecialFrame sf;
    sf.TimeSize = 2;
    sf.TimeColor = TBGR::FromValue(Fuchsia);
    TBitmap24 target = Solid(60, 10, Background);
    drawing.DrawSpecialFrameTime(target, sf, true);
    EXPECT_EQ(target.Pixel(5, 1), VisibleFuchsia); // the right stroke of the hour's 1

    // An unchanged font and colour draw from the strip as it is; after ForgetGlyphs it is made again.
    strips[0].Fill(0x123456);
    TBitmap24 stale = Solid(60, 10, Background);
    drawing.DrawSpecialFrameTime(stale, sf, true);
    EXPECT_EQ(stale.Pixel(0, 0), 0x123456u);
    // After ForgetGlyphs the strip is rebuilt from the font, so the picture equals the earlier
    // correct one.
    drawing.ForgetGlyphs();
    stale = Solid(60, 10, Background);
    drawing.DrawSpecialFrameTime(stale, sf, true);
    EXPECT_EQ(stale, target);
}

TEST_F(TDrawingFixture, DamagedOrUnloadedElementsDrawNothing)
{
    TSpecialFrame sf;
    sf.TimeShown = sf.DateShown = sf.TempShown = 1;
    // Every field here is out of range: TimeSize 200, an unknown DateFormat 50, TempSize 7, and a
    // clock width that does not match the side of size 6.
    sf.ClockStyle = 3;
    sf.TimeSize = 200;
    sf.DateSize = 3;
    sf.DateFormat = 50;
    sf.TempSize = 7;
    sf.ClockSize = 6;
    sf.ClockWidth = std::numeric_limits<int32_t>::max();
    sf.ClockHeight = SpecialFrameClockSide(6);
    const TBitmap24 untouched = Solid(256, 64, Background);
    TBitmap24 target = untouched;
    // DrawSpecialFrameElements paints all shown elements; none of these may change a single pixel.
    DrawSpecialFrameElements(drawing, target, sf);
    EXPECT_EQ(target, untouched);
    // Negative dimensions and clock size 9 must also be rejected.
    sf.ClockWidth = sf.ClockHeight = -5;
    sf.ClockSize = 9;
    DrawSpecialFrameElements(drawing, target, sf);
    EXPECT_EQ(target, untouched);

    // A font that failed to load draws nothing, not blocks of colour.
    sf = TSpecialFrame();
    sf.TimeSize = sf.DateSize = sf.TempSize = 4;
    sf.TimeShown = sf.DateShown = sf.TempShown = 1;
    // All three text elements use font 4, whose bitmap is now empty.
    fonts[3].Clear();
    DrawSpecialFrameElements(drawing, target, sf);
    EXPECT_EQ(target, untouched);

    // Preparing glyphs for 3 must throw rather than draw.
    EXPECT_THROW(drawing.PrepareSpecialFrameGlyphs(3, sf), std::invalid_argument);
}

TEST_F(TDrawingFixture, ClockFaceTicksAndHands)
{
    TSpecialFrame sf;
    sf.ClockFrameColor = TBGR::FromValue(0x0000FF);
    sf.ClockBodyColor = TBGR::FromValue(0x404040);
    sf.HourColor = TBGR::FromValue(0x00FF00);
    sf.MinuteColor = TBGR::FromValue(0xFF0000);
    sf.SecondColor = TBGR::FromValue(0x00FFFF);
    SetTime(3, 0, 0);
    for (int size = 1; size <= SpecialFrameMaxSize; ++size)
        for (uint8_t style : {1, 2, 3}) {
            sf.ClockStyle = style;
            sf.ClockSize = uint8_t(size);
            sf.ClockWidth = sf.ClockHeight = SpecialFrameClockSide(size);
            sf.ClockX = 4;
            sf.ClockY = 2;
            // c is the centre coordinate; q is the outline width for this size, taken from
            // PenWidths.
            const int S = SpecialFrameClockSide(size), c = S / 2;
            const int q = PenWidths[size - 1];
            TBitmap24 target = Solid(80, 80, Background);
            // Drawn at ClockX and ClockY (not at the origin), so at() adds the (4, 2) offset.
            drawing.DrawSpecialFrameClock(target, sf, false);
            auto at = [&](int x, int y) { return target.Pixel(4 + x, 2 + y); };
            const std::string name = "size " + std::to_string(size) + " style " + std::to_string(style);
            EXPECT_EQ(at(c, c), 0u) << name;        // the black centre
            EXPECT_EQ(at(0, c), 0x0000FFu) << name; // the outline, left middle
            EXPECT_EQ(at(q - 1, c), 0x0000FFu) << name;
            // q + 2 clears the outline, and c + 5 is below the hands, so the face colour shows
            // there.
            EXPECT_EQ(at(q + 2, c + 5), 0x404040u) << name; // the face
            // At 3:00 the hour hand points right; minute and second hands point up.
            EXPECT_EQ(at(c + 3, c), 0x00FF00u) << name;
            // At (c, c - 4) the minute colour is expected even though the second hand also points
            // up.
            EXPECT_EQ(at(c, c - 4), 0xFF0000u) << name;
            // The top tick sits just inside the outline.
            EXPECT_EQ(at(c, q), 0x0000FFu) << name;
            // Outside the picture nothing changes; a round shape leaves its corners transparent.
            EXPECT_EQ(at(S, c), Background) << name;
            EXPECT_EQ(at(0, 0), style == 1 ? 0x0000FFu : Background) << name;
        }
}

TEST(SpecialFrameLayout, WorkedCases)
{
    struct Case
    {
        const char *name;
        // The expected size, x, y, w and h are what the layout writes back; w and h are the
        // element's width and height in pixels.
        char element; // t time, d date, p temperature, c clock
        uint8_t format, shown;
        int areaW, areaH;
        int size, x, y, w, h;
    };
    // Positions centre the element in the area, rounded down. For example, HH:MM:SS at 204 x 32 in
    // 256 x 64 gives x = (256 - 204) / 2 = 26 and y = (64 - 32) / 2 = 16. When even font 1 does
    // not fit, font 1 is kept at (0, 0). An area below 23 px gives no clock and leaves ClockX and
    // ClockY at 7 and 9.
    const Case cases[] = {
        {"no clock below 23 px", 'c', 0, 1, 22, 40, 0, 7, 9, 0, 0},
        {"smallest clock", 'c', 0, 1, 23, 23, 1, 0, 0, 23, 23},
        {"largest clock", 'c', 0, 1, 70, 63, 6, 3, 0, 63, 63},
        {"clock 64 x 32", 'c', 0, 1, 64, 32, 2, 16, 0, 31, 31},
        {"HH:MM 64 x 32", 't', 0, 1, 64, 32, 4, 0, 8, 63, 16},
        {"HH:MM:SS 256 x 64", 't', 1, 1, 256, 64, 6, 26, 16, 204, 32},
        {"HH:MM pictogram too small", 't', 0, 2, 10, 3, 1, 0, 0, 6 * 3 + 5, 5},
        {"+SS°C 64 x 32", 'p', 0, 1, 64, 32, 4, 1, 8, 61, 16},
        {"+SS.S°C pictogram 64 x 32", 'p', 1, 2, 64, 32, 2, 6, 12, 8 * 6 + 4, 8},
        {"DD-MM-YYYY 64 x 32", 'd', 2, 1, 64, 32, 1, 12, 13, 39, 5},
        // Two rows one gap apart: font 4 would need 34 rows, so font 3 is the largest.
        {"DD-MM YYYY 64 x 32", 'd', 3, 1, 64, 32, 3, 8, 3, 48, 26},
        {"MM-DD YYYY pictogram 64 x 32", 'd', 7, 2, 64, 32, 3, 3, 3, 58, 26},
    };
    for (const Case &c : cases) {
        TSpecialFrame sf;
        // Non-zero start values show whether the layout overwrites the clock position or, when no
        // clock fits, leaves it alone.
        sf.ClockX = 7;
        sf.ClockY = 9;
        int w = 0, h = 0, size = 0, x = 0, y = 0;
        switch (c.element) {
        case 'c':
            w = h = LayoutSpecialFrameClock(sf, c.areaW, c.areaH);
            size = sf.ClockSize, x = sf.ClockX, y = sf.ClockY;
            // The clock's side is stored in ClockWidth and ClockHeight only when a size was
            // chosen.
            if (size) {
                EXPECT_TRUE(sf.ClockWidth == w && sf.ClockHeight == w) << c.name;
            }
            break;
        case 't':
            sf.TimeFormat = c.format, sf.TimeShown = c.shown;
            LayoutSpecialFrameTime(sf, c.areaW, c.areaH, &w, &h);
            size = sf.TimeSize, x = sf.TimeX, y = sf.TimeY;
            break;
        case 'p':
            sf.TempFormat = c.format, sf.TempShown = c.shown;
            LayoutSpecialFrameTemperature(sf, c.areaW, c.areaH, &w, &h);
            size = sf.TempSize, x = sf.TempX, y = sf.TempY;
            break;
        default:
            sf.DateFormat = c.format, sf.DateShown = c.shown;
            LayoutSpecialFrameDate(sf, c.areaW, c.areaH, &w, &h);
            size = sf.DateSize, x = sf.DateX, y = sf.DateY;
            break;
        }
        EXPECT_EQ(size, c.size) << c.name;
        EXPECT_EQ(x, c.x) << c.name;
        EXPECT_EQ(y, c.y) << c.name;
        EXPECT_EQ(w, c.w) << c.name;
        EXPECT_EQ(h, c.h) << c.name;
    }
}

TEST_F(TDrawingFixture, TwoRowDateLaidOutOnASmallDisplayStaysOnIt)
{
    for (uint8_t format : {3, 7})
        for (uint8_t shown : {1, 2}) {
            TSpecialFrame sf;
            sf.DateShown = shown;
            sf.DateFormat = format;
            // The layout is for a 64 x 32 display; the 48-row picture gives room to catch anything
            // drawn past row 31.
            LayoutSpecialFrameDate(sf, 64, 32);
            // Drawn on a taller picture, nothing may land below the display's 32 rows...
            TBitmap24 target = Solid(64, 48, Background);
            drawing.DrawSpecialFrameDate(target, sf, false);
            TBitmap24 below(64, 16), blank = Solid(64, 16, Background);
            CopyRect(below, 0, 0, target, 0, 32, 64, 16);
            EXPECT_EQ(below, blank) << int(format) << " " << int(shown);
            // ...and the year's row is there: its last digit, 7, lit in its cell.
            const int *s = GlobalDefs::SpecialFrameFontSizes[sf.DateSize - 1];
            // The year row starts one glyph height plus one gap below the first row.
            const int yearY = sf.DateY + s[1] + s[2];
            // Four pitches from DateX is the year's last digit, with or without the pictogram; the
            // middle column of its top row is sampled.
            const int unitsX = sf.DateX + 4 * (s[0] + s[2]);
            EXPECT_EQ(target.Pixel(unitsX + s[0] / 2, yearY), 0xFFFFFFu) << int(format) << " " << int(shown);
        }
}

TEST_F(TDrawingFixture, ElementsAreDrawnInElementOrder)
{
    struct Case
    {
        uint8_t order;
        int timeSlot, dateSlot, tempSlot, clockSlot;
    };
    // Each 2-bit field of ElementOrder, from the lowest, gives the slot of time, date, temperature
    // and clock in turn. 147 = 0b10010011 gives time 3, date 0, temperature 1 and clock 2.
    for (const Case c : {Case{228, 0, 1, 2, 3}, Case{147, 3, 0, 1, 2}}) {
        TSpecialFrame sf;
        sf.TimeShown = sf.DateShown = sf.TempShown = 1;
        sf.ClockStyle = 1;
        sf.ElementOrder = c.order;
        const TSpecialFramePainters painters = OrderSpecialFramePainters(sf);
        EXPECT_EQ(painters[size_t(c.timeSlot)], &TSpecialFrameDrawing::DrawSpecialFrameTime) << int(c.order);
        EXPECT_EQ(painters[size_t(c.dateSlot)], &TSpecialFrameDrawing::DrawSpecialFrameDate) << int(c.order);
        EXPECT_EQ(painters[size_t(c.tempSlot)], &TSpecialFrameDrawing::DrawSpecialFrameTemperature)
            << int(c.order);
        EXPECT_EQ(painters[size_t(c.clockSlot)], &TSpecialFrameDrawing::DrawSpecialFrameClock)
            << int(c.order);
    }
    // Hidden elements leave their painters empty.
    TSpecialFrame sf;
    sf.DateShown = 2;
    const TSpecialFramePainters painters = OrderSpecialFramePainters(sf);
    // With only the date shown, three slots are empty and the default order puts the date in slot
    // 1.
    EXPECT_EQ(std::count(painters.begin(), painters.end(), nullptr), 3);
    EXPECT_EQ(painters[1], &TSpecialFrameDrawing::DrawSpecialFrameDate);

    // A time drawn over the clock, or under it, as the order says.
    SetTime(20, 39, 5);
    sf = TSpecialFrame();
    sf.TimeShown = 1;
    sf.TimeSize = 6;
    sf.TimeX = 4;
    sf.TimeY = 6;
    sf.TimeColor = TBGR::FromValue(0x00FF00);
    sf.ClockStyle = 1;
    sf.ClockSize = 6;
    sf.ClockWidth = sf.ClockHeight = 63;
    sf.ClockBodyColor = TBGR::FromValue(0x404040);
    // The time's field is 0 in the first order and 3 in the second, so the time is painted first
    // (under the clock face) or last (over it).
    for (uint8_t order : {uint8_t(0b11100100), uint8_t(0b00100111)}) {
        sf.ElementOrder = order;
        TBitmap24 target = Solid(64, 64, Background);
        DrawSpecialFrameElements(drawing, target, sf);
        // (10, 7) is inside the top segment of the first digit, 2, and on the clock's face.
        EXPECT_EQ(target.Pixel(10, 7), (order & 3) == 0 ? 0x404040u : 0x00FF00u) << int(order);
    }
}

TEST_F(TDrawingFixture, GoldenPicturesOfEveryPainterFontAndFormat)
{
    // Cells wide and high enough for the widest element at font 6.
    constexpr int CellW = 290, CellH = 70;
    struct TSheet
    {
        const char *name;
        int formats;
        bool pictogram;
    };
    for (const TSheet sheet : {TSheet{"special_time", 2, true}, TSheet{"special_date", 10, true},
                               TSheet{"special_temperature", 2, true}}) {
        // Each format gets two rows, one plain and one with the pictogram, so columns actually
        // counts rows; there is one column per font.
        const int columns = sheet.formats * 2;
        TBitmap24 picture = Solid(CellW * SpecialFrameMaxSize, CellH * columns, Background);
        for (int font = 1; font <= SpecialFrameMaxSize; ++font)
            for (int row = 0; row < columns; ++row) {
                TSpecialFrame sf;
                // Consecutive rows pair one format with its two display modes: rows 0 and 1 are
                // format 0 with shown 1 and 2.
                const uint8_t format = uint8_t(row / 2), shown = uint8_t(row % 2 + 1);
                // Each cell is offset 4 pixels from its corner so nothing is drawn on the cell
                // boundary.
                const int16_t x = int16_t((font - 1) * CellW + 4), y = int16_t(row * CellH + 4);
                sf.TimeColor = TBGR::FromValue(0x00C8FF);
                sf.DateColor = TBGR::FromValue(0xFFC800);
                sf.TempColor = TBGR::FromValue(0x40FF40);
                sf.TimeSize = sf.DateSize = sf.TempSize = uint8_t(font);
                sf.TimeShown = sf.DateShown = sf.TempShown = shown;
                sf.TimeFormat = sf.DateFormat = sf.TempFormat = format;
                sf.TimeX = sf.DateX = sf.TempX = x;
                sf.TimeY = sf.DateY = sf.TempY = y;
                const std::string name = sheet.name;
                if (name == "special_time")
                    drawing.DrawSpecialFrameTime(picture, sf, false);
                else if (name == "special_date")
                    drawing.DrawSpecialFrameDate(picture, sf, false);
                else
                    drawing.DrawSpecialFrameTemperature(picture, sf, false);
            }
        EXPECT_TRUE(SameAsGolden(picture, QString::fromLatin1(sheet.name))) << sheet.name;
    }

    // The clock sheet has 70-pixel cells: one column per size and one row per style, each clock
    // placed 3 pixels inside its cell.
    TBitmap24 clocks = Solid(70 * SpecialFrameMaxSize, 70 * 3, Background);
    for (int size = 1; size <= SpecialFrameMaxSize; ++size)
        for (uint8_t style : {1, 2, 3}) {
            TSpecialFrame sf;
            sf.ClockStyle = style;
            sf.ClockSize = uint8_t(size);
            sf.ClockWidth = sf.ClockHeight = SpecialFrameClockSide(size);
            sf.ClockX = int16_t((size - 1) * 70 + 3);
            sf.ClockY = int16_t((style - 1) * 70 + 3);
            drawing.DrawSpecialFrameClock(clocks, sf, false);
        }
    EXPECT_TRUE(SameAsGolden(clocks, QStringLiteral("special_clock")));
}

/*
 * Draws the time, date and sample temperature by copying glyph cells from a per-kind work strip,
 * and draws the analogue clock into a reused picture. Each text painter gets its strip through
 * Strip, which reruns PrepareSpecialFrameGlyphs whenever the cached font or colour no longer
 * matches the frame. OrderSpecialFramePainters gives each shown element a slot from ElementOrder,
 * and DrawSpecialFrameElements calls the painters in slot order. The layout functions try fonts
 * from 6 down, using the same glyph and gap counts as the painters, then centre the element and
 * clamp its position to 0..32767.
 */
#include "generation/Uspecialframedrawing.h"

#include "core/Uglobaldefs.h"
#include "platform/TBitmapLine.h"
#include "platform/TBitmapOps.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>

namespace {
// The glyph colour in the loaded fonts; recolouring keeps exactly these pixels.
constexpr uint32_t White = 0xFFFFFF;
constexpr uint32_t Black = 0x000000;
// Cells of the font strips.
constexpr int CellColon = 10, CellPoint = 11, CellDegree = 12, CellC = 13, CellDash = 14;
constexpr int CellTimePicto = 15, CellTempPicto = 16, CellDatePicto = 17;
// The first cells hold white glyphs that take the element's colour; the pictograms keep theirs.
constexpr int RecolouredCells = 15;

// W is a glyph's width, H its height, G the gap after it; a pitch is one glyph plus its gap.
struct TGlyphSize
{
    int W, H, G;
    int Pitch() const { return W + G; }
};

// Reads row font - 1 of the size table, so font must be 1 to 6; callers check FontNumberValid
// first or pass a number from 1 to 6.
TGlyphSize GlyphSize(int font)
{
    const int *s = GlobalDefs::SpecialFrameFontSizes[font - 1];
    return {s[0], s[1], s[2]};
}

bool FontNumberValid(int font)
{
    return font >= 1 && font <= SpecialFrameMaxSize;
}

// A colour equal to the copy key would vanish in every keyed copy, so it is nudged to a
// neighbouring visible colour.
uint32_t Visible(uint32_t color)
{
    return color == TransparentColor ? VisibleFuchsia : color;
}

// Cell n starts at x = n * W in the strip: with W = 5, cell 13 covers x 65 to 69. Key-coloured
// pixels are skipped, so the target shows around each glyph.
class TGlyphWriter
{
public:
    TGlyphWriter(TBitmap24 &target, const TBitmap24 &strip, TGlyphSize size)
        : m_target(target), m_strip(strip), m_size(size)
    {
    }
    void operator()(int cell, int x, int y) const
    {
        CopyKeyed(m_target, x, y, m_strip, cell * m_size.W, 0, m_size.W, m_size.H, TransparentColor);
    }

private:
    TBitmap24 &m_target;
    const TBitmap24 &m_strip;
    TGlyphSize m_size;
};

// Columns count pitches from the left edge after any pictogram. A separator dash follows the
// second digit with no gap.
struct TDatePlacement
{
    int DayColumn;
    bool DaySeparator;
    int MonthColumn;
    bool MonthSeparator;
    int YearDigits; // 0: no year
    int YearColumn; // -1: on the second row, under the day or one pitch right of it
    bool YearSeparator;
    int YearRow;
};

// Indexed by DateFormat. In DD-MM-YYYY, for example, the day sits at columns 0 and 1 with a dash,
// the month at 3 and 4 with a dash, and the year at 6 to 9.
constexpr TDatePlacement DatePlacements[10] = {
    {0, true, 3, false, 0, 0, false, 0},  // DD-MM
    {0, true, 3, true, 2, 6, false, 0},   // DD-MM-YY
    {0, true, 3, true, 4, 6, false, 0},   // DD-MM-YYYY
    {0, true, 3, false, 4, -1, false, 1}, // DD-MM YYYY
    {3, false, 0, true, 0, 0, false, 0},  // MM-DD
    {3, true, 0, true, 2, 6, false, 0},   // MM-DD-YY
    {3, true, 0, true, 4, 6, false, 0},   // MM-DD-YYYY
    {3, false, 0, true, 4, -1, false, 1}, // MM-DD YYYY
    {6, false, 3, true, 2, 0, true, 0},   // YY-MM-DD
    {8, false, 5, true, 4, 0, true, 0},   // YYYY-MM-DD
};
constexpr int DateFormatCount = 10;

// Glyphs and gaps across one row of a text element, and its rows.
struct TGlyphRun
{
    int Glyphs, Gaps, Rows;
};

// The counts match the painter's placements. DD-MM has 5 glyphs and ends at 4 pitches plus W,
// which is 5W + 4G. The two-row formats are measured by their wider first row, 5 glyphs.
TGlyphRun DateRun(int format)
{
    switch (format) {
    case 0:
    case 4:
        return {5, 4, 1};
    case 1:
    case 5:
    case 8:
        return {8, 7, 1};
    case 3:
    case 7:
        return {5, 4, 2};
    default:
        return {10, 9, 1};
    }
}

// An element wider than its area gets a negative centring offset, and that becomes 0. For example,
// an area 10 wide and an element 20 wide give -5, clamped to 0.
int16_t ToPosition(int v)
{
    return int16_t(std::clamp(v, 0, int(std::numeric_limits<int16_t>::max())));
}

// The size of the element at the font; a shown pictogram adds a glyph and a gap to the run.
void MeasureText(TGlyphRun run, bool pictogram, int font, int &w, int &h)
{
    // With W = 5 and G = 1, a 5-glyph, 4-gap time with its pictogram is 6 * 5 + 5 * 1 = 35 pixels
    // wide.
    if (pictogram) {
        ++run.Glyphs;
        ++run.Gaps;
    }
    const TGlyphSize s = GlyphSize(font);
    w = run.Glyphs * s.W + run.Gaps * s.G;
    // The second row stands one gap below the first, as the date painter draws it.
    h = run.Rows == 2 ? 2 * s.H + s.G : s.H;
}

// Picks the font and centres the element; returns the font.
uint8_t LayoutText(TGlyphRun run, bool pictogram, int areaWidth, int areaHeight, int16_t &x, int16_t &y,
                   int *width, int *height)
{
    auto measure = [&](int font, int &w, int &h) { MeasureText(run, pictogram, font, w, h); };
    int font = 1, w = 0, h = 0;
    // Stops at the first font, from the largest down, that fits both ways. If none fits, font
    // stays 1, and w and h already hold font 1's size from the last pass.
    for (int n = SpecialFrameMaxSize; n >= 1; --n) {
        measure(n, w, h);
        if (w <= areaWidth && h <= areaHeight) {
            font = n;
            break;
        }
    }
    measure(font, w, h);
    // Integer division rounds toward zero, so an odd leftover pixel ends up on the right or
    // bottom.
    x = ToPosition((areaWidth - w) / 2);
    y = ToPosition((areaHeight - h) / 2);
    if (width)
        *width = w;
    if (height)
        *height = h;
    return uint8_t(font);
}

// Fills a rectangle whose corners are rounded with the radius (at most half of either side, so
// a large radius gives an ellipse). Pixel (x, y) is filled when its centre lies inside the shape.
void FillRoundedRect(TBitmap24 &target, const TRect &r, double radius, uint32_t color)
{
    // The ellipse equation gives each row's horizontal inset. dy is how far the row's pixel centre
    // lies into the top or bottom corner band, and it is 0 in the straight middle band.
    const double w = r.Width(), h = r.Height();
    const double rx = std::min(radius, w / 2), ry = std::min(radius, h / 2);
    for (int row = 0; row < r.Height(); ++row) {
        const double py = row + 0.5;
        double dy = 0;
        if (py < ry)
            dy = ry - py;
        else if (py > h - ry)
            dy = py - (h - ry);
        // Example with rx = ry = 4 and w = 20: row 0 has py = 0.5 and dy = 3.5, so inset is 4 - 4
        // * sqrt(0.234) ≈ 2.06. That gives first = 2 and last = 17. The ry > 0 test avoids
        // dividing by zero.
        const double inset = ry > 0 ? rx - rx * std::sqrt(std::max(0.0, 1 - (dy / ry) * (dy / ry))) : 0;
        // first is the leftmost pixel whose centre (first + 0.5) is at or past the inset; last
        // mirrors it from the right edge.
        const int first = int(std::ceil(inset - 0.5));
        const int last = int(std::floor(w - inset - 0.5));
        if (last >= first)
            FillRect(target, {r.Left + first, r.Top + row, r.Left + last + 1, r.Top + row + 1}, color);
    }
}

// The square masks of the hands, by clock size 1 to 6.
constexpr int PenWidths[6] = {1, 2, 2, 3, 3, 4};
// Used only by clock style 2. Other non-square styles pass S as the radius, and since the clock is
// square that gives a circle.
constexpr int CornerRadii[6] = {4, 7, 9, 9, 12, 16};
// The side of the square brush each hand is drawn with: 3 fills the square, 5 drops its corners,
// and 7 uses HandMask7.
constexpr int HandBrushes[6] = {3, 3, 5, 5, 5, 7};
constexpr const char *HandMask7[7] = {"0011100", "0111110", "1111111", "1111111",
                                      "1111111", "0111110", "0011100"};

// i is the brush column and j the row; mask strings are indexed [row][column].
bool HandMaskSelects(int side, int i, int j)
{
    if (side == 5)
        return !((i == 0 || i == 4) && (j == 0 || j == 4));
    if (side == 7)
        return HandMask7[j][i] == '1';
    return true;
}

// Draws one line from each selected brush offset around the centre to a shared tip, so the hand is
// thick at the hub and narrows to a point. innerOnly drops the brush's outer ring, which makes the
// second hand thinner.
void DrawHand(TBitmap24 &picture, int c, int side, bool innerOnly, double angleDegrees, double factor, int r,
              uint32_t color)
{
    // With y growing downward, 180 degrees points up and smaller angles turn clockwise. At 0
    // seconds the angle is 180, so the tip is at (r, r - 0.84r). At 15 seconds the angle is 90, so
    // the tip is at (r + 0.84r, r).
    const double a = angleDegrees * std::numbers::pi / 180;
    const int ex = int(r + factor * r * std::sin(a));
    const int ey = int(r + factor * r * std::cos(a));
    const int m = side / 2;
    const int from = innerOnly ? 1 : 0, to = innerOnly ? side - 2 : side - 1;
    for (int j = from; j <= to; ++j)
        for (int i = from; i <= to; ++i)
            if (HandMaskSelects(side, i, j))
                DrawLine(picture, c + i - m, c + j - m, ex, ey, color);
}

// Marks 12, 6, 3 and 9 just inside the outline, q pixels in from each edge. Sizes 1 to 3 get one
// short line per mark; larger sizes add a shorter inner line to form a wedge.
void DrawTicks(TBitmap24 &pic, int size, int q, uint32_t color)
{
    const int S = pic.Width(), c = S / 2;
    if (size < 4) {
        DrawLine(pic, c - 1, q, c + 2, q, color);
        DrawLine(pic, c - 1, S - q - 1, c + 2, S - q - 1, color);
        DrawLine(pic, S - q - 1, c - 1, S - q - 1, c + 2, color);
        DrawLine(pic, q, c - 1, q, c + 2, color);
        return;
    }
    DrawLine(pic, c - 2, q + 1, c + 3, q + 1, color);
    DrawLine(pic, c - 3, q, c + 4, q, color);
    DrawLine(pic, c - 2, S - q - 2, c + 3, S - q - 2, color);
    DrawLine(pic, c - 3, S - q - 1, c + 4, S - q - 1, color);
    DrawLine(pic, S - q - 2, c - 2, S - q - 2, c + 3, color);
    DrawLine(pic, S - q - 1, c - 3, S - q - 1, c + 4, color);
    DrawLine(pic, q + 1, c - 2, q + 1, c + 3, color);
    DrawLine(pic, q, c - 3, q, c + 4, color);
}
} // namespace

TSpecialFrameDrawing::TSpecialFrameDrawing(const TFonts &fonts, TStrips &strips, const IClock &clock)
    : m_fonts(fonts), m_strips(strips), m_clock(&clock)
{
}

// Valid fonts are 1 to 6, so a cache font of 0 fails Strip's comparison for every kind, forcing a
// fresh preparation on next use.
void TSpecialFrameDrawing::ForgetGlyphs()
{
    m_cache.fill(TGlyphCache{});
}

namespace {
TBGR KindColor(int kind, const TSpecialFrame &frame)
{
    return kind == esfkTime ? frame.TimeColor : kind == esfkDate ? frame.DateColor : frame.TempColor;
}

int KindFont(int kind, const TSpecialFrame &frame)
{
    return kind == esfkTime ? frame.TimeSize : kind == esfkDate ? frame.DateSize : frame.TempSize;
}
} // namespace

void TSpecialFrameDrawing::PrepareSpecialFrameGlyphs(int kind, const TSpecialFrame &frame)
{
    if (kind < 0 || kind >= SpecialFrameStripCount)
        throw std::invalid_argument("bad special frame mode");
    const int font = KindFont(kind, frame);
    if (!FontNumberValid(font))
        return;
    const TBitmap24 &glyphs = m_fonts[size_t(font - 1)];
    TBitmap24 &strip = m_strips[size_t(kind)];
    const TGlyphSize s = GlyphSize(font);
    const int stripWidth = s.W * GlobalDefs::SpecialFrameGlyphCount;
    // The font must be exactly one row of SpecialFrameGlyphCount cells and must fit in the strip.
    // Otherwise the cache is left as it was, and Strip reports the font as not drawable when the
    // cached font differs.
    if (glyphs.Width() != stripWidth || glyphs.Height() != s.H || strip.Width() < stripWidth ||
        strip.Height() < s.H)
        return;
    const uint32_t color = KindColor(kind, frame).Value();
    m_cache[size_t(kind)] = {font, color};
    // The order matters: copy the whole font, paint the recoloured cells solid in the colour, then
    // copy back every font pixel that is not white. The pictogram cells past RecolouredCells keep
    // their own colours.
    CopyRect(strip, 0, 0, glyphs, 0, 0, glyphs.Width(), glyphs.Height());
    FillRect(strip, {0, 0, RecolouredCells * s.W, strip.Height()}, Visible(color));
    // Only the white glyph pixels keep the colour; the fuchsia around them comes back.
    CopyKeyed(strip, 0, 0, glyphs, 0, 0, RecolouredCells * s.W, s.H, White);
}

const TBitmap24 *TSpecialFrameDrawing::Strip(int kind, int font, const TSpecialFrame &frame)
{
    if (!FontNumberValid(font))
        return nullptr;
    const TGlyphCache &cache = m_cache[size_t(kind)];
    // Any change of font or colour in the frame triggers a preparation; an unchanged pair reuses
    // the strip.
    if (cache.Font != font || cache.Color != KindColor(kind, frame).Value())
        PrepareSpecialFrameGlyphs(kind, frame);
    // A font that could not be prepared is not drawn at all.
    return m_cache[size_t(kind)].Font == font ? &m_strips[size_t(kind)] : nullptr;
}

void TSpecialFrameDrawing::DrawSpecialFrameTime(TBitmap24 &target, const TSpecialFrame &frame, bool atOrigin)
{
    const TBitmap24 *strip = Strip(esfkTime, frame.TimeSize, frame);
    if (!strip)
        return;
    const TGlyphSize s = GlyphSize(frame.TimeSize);
    const int w = s.W, p = s.Pitch();
    const TGlyphWriter glyph(target, *strip, s);
    int x = atOrigin ? 0 : frame.TimeX;
    const int y = atOrigin ? 0 : frame.TimeY;
    const QTime now = m_clock->LocalTime().time();
    const bool seconds = frame.TimeFormat == 1;
    // Shown value 2 puts the pictogram first and moves the digits right by one pitch.
    if (frame.TimeShown == 2) {
        glyph(CellTimePicto, x, y);
        x += p;
    }
    // Cells 0 to 9 are the digits. With W = 5 and G = 1, the hours sit at 0 and 6, the colon at 11
    // with no gaps around it, and the minutes at 16 and 22.
    glyph(now.hour() / 10, x, y);
    glyph(now.hour() % 10, x + p, y);
    // Without seconds the colon blinks: shown in odd seconds.
    if (seconds || now.second() % 2 == 1)
        glyph(CellColon, x + p + w, y);
    glyph(now.minute() / 10, x + p + 2 * w, y);
    glyph(now.minute() % 10, x + 2 * p + 2 * w, y);
    if (seconds) {
        glyph(CellColon, x + 2 * p + 3 * w, y);
        glyph(now.second() / 10, x + 2 * p + 4 * w, y);
        glyph(now.second() % 10, x + 3 * p + 4 * w, y);
    }
}

void TSpecialFrameDrawing::DrawSpecialFrameTemperature(TBitmap24 &target, const TSpecialFrame &frame,
                                                       bool atOrigin)
{
    const TBitmap24 *strip = Strip(esfkTemperature, frame.TempSize, frame);
    if (!strip)
        return;
    const TGlyphSize s = GlyphSize(frame.TempSize);
    const int w = s.W, p = s.Pitch();
    const TGlyphWriter glyph(target, *strip, s);
    int x = atOrigin ? 0 : frame.TempX;
    const int y = atOrigin ? 0 : frame.TempY;
    if (frame.TempShown == 2) {
        glyph(CellTempPicto, x, y);
        x += p;
    }
    // The workstation has no sensor: it shows a sample value, -13 or -13.2.
    glyph(CellDash, x, y);
    glyph(1, x + p, y);
    glyph(3, x + 2 * p, y);
    // b is the left edge of the last digit. With one decimal, the point and the decimal follow it
    // with no gaps, and the degree sign and C shift right by 2W.
    int b = x + 2 * p;
    if (frame.TempFormat == 1) {
        glyph(CellPoint, b + w, y);
        glyph(2, b + 2 * w, y);
        b += 2 * w;
    }
    glyph(CellDegree, b + p, y);
    glyph(CellC, b + p + w, y);
}

void TSpecialFrameDrawing::DrawSpecialFrameDate(TBitmap24 &target, const TSpecialFrame &frame, bool atOrigin)
{
    // Guards the DatePlacements index.
    if (frame.DateFormat >= DateFormatCount)
        return;
    const TBitmap24 *strip = Strip(esfkDate, frame.DateSize, frame);
    if (!strip)
        return;
    const TGlyphSize s = GlyphSize(frame.DateSize);
    const int w = s.W, p = s.Pitch();
    const TGlyphWriter glyph(target, *strip, s);
    const TDatePlacement &place = DatePlacements[frame.DateFormat];
    const int x = atOrigin ? 0 : frame.DateX;
    const int y = atOrigin ? 0 : frame.DateY;
    const bool pictogram = frame.DateShown == 2;
    if (pictogram)
        glyph(CellDatePicto, x, y);
    const int left = pictogram ? x + p : x;
    const QDate today = m_clock->LocalTime().date();

    // value / 10 % 10 keeps one digit even for values above 99.
    auto twoDigits = [&](int value, int column, bool separator) {
        const int X = left + column * p;
        glyph(value / 10 % 10, X, y);
        glyph(value % 10, X + p, y);
        if (separator)
            glyph(CellDash, X + p + w, y);
    };
    twoDigits(today.day(), place.DayColumn, place.DaySeparator);
    twoDigits(today.month(), place.MonthColumn, place.MonthSeparator);
    if (place.YearDigits == 0)
        return;
    // abs keeps every digit cell within 0 to 9 for a negative year.
    const int year = std::abs(today.year());
    // The year row of the two-row formats stands H + G below the first row.
    const int rowY = y + place.YearRow * (s.H + s.G);
    // With YearColumn -1, the year lands at x + p either way: at column 1 without a pictogram, or
    // at column 0 after the pictogram's shift.
    int X = left + (place.YearColumn >= 0 ? place.YearColumn : pictogram ? 0 : 1) * p;
    if (place.YearDigits == 4) {
        glyph(year / 1000 % 10, X, rowY);
        glyph(year / 100 % 10, X + p, rowY);
        X += 2 * p;
    }
    glyph(year / 10 % 10, X, rowY);
    glyph(year % 10, X + p, rowY);
    if (place.YearSeparator)
        glyph(CellDash, X + 2 * p, rowY);
}

void TSpecialFrameDrawing::DrawSpecialFrameClock(TBitmap24 &target, const TSpecialFrame &frame, bool atOrigin)
{
    const int n = frame.ClockSize;
    if (n < 1 || n > SpecialFrameMaxSize)
        return;
    // The picture's side follows from the size; a stored width or height that no picture can
    // have marks a damaged record.
    auto possible = [](int32_t side) { return side > 0 && side <= TBitmap24::MaxSide; };
    if (!possible(frame.ClockWidth) || !possible(frame.ClockHeight))
        return;
    // The side is 8n + 15: size 3 gives 39, with centre and hand radius 19.
    const int S = SpecialFrameClockSide(n), r = S / 2, c = S / 2;
    const int q = PenWidths[n - 1];
    // The picture is kept between calls and resized only when the clock size changes.
    if (m_clockPicture.Width() != S)
        m_clockPicture.Resize(S, S);
    TBitmap24 &pic = m_clockPicture;
    // Whatever the rounded shapes leave uncovered stays key-coloured, so the final keyed copy
    // leaves those corners transparent.
    pic.Fill(TransparentColor);

    const uint32_t frameColor = Visible(frame.ClockFrameColor.Value());
    const uint32_t bodyColor = Visible(frame.ClockBodyColor.Value());
    // The outline lies inside the picture, q pixels wide; the face fills what it encloses.
    const TRect outer{0, 0, S, S}, inner{q, q, S - q, S - q};
    // Style 1 is a plain square; style 2 has rounded corners; any other non-zero style is a
    // circle, since the radius S is clamped to half the side.
    if (frame.ClockStyle == 1) {
        FillRect(pic, outer, frameColor);
        FillRect(pic, inner, bodyColor);
    } else {
        const double radius = frame.ClockStyle == 2 ? CornerRadii[n - 1] : S;
        FillRoundedRect(pic, outer, radius, frameColor);
        // Reducing the radius by q keeps the outline q pixels thick around the curve as well.
        FillRoundedRect(pic, inner, std::max(0.0, radius - q), bodyColor);
    }
    DrawTicks(pic, n, q, frameColor);

    const QTime now = m_clock->LocalTime().time();
    const int side = HandBrushes[n - 1];
    // 6 degrees per second or minute, and 30 per hour plus 0.5 per minute. At 3:30 the hour hand
    // is at 105, so the angle is 75. The hour hand is drawn last, on top.
    DrawHand(pic, c, side, true, 180 - now.second() * 6, 0.84, r, Visible(frame.SecondColor.Value()));
    DrawHand(pic, c, side, false, 180 - now.minute() * 6, 0.84, r, Visible(frame.MinuteColor.Value()));
    DrawHand(pic, c, side, false, 180 - ((now.hour() % 12) * 30 + now.minute() * 0.5), 0.6, r,
             Visible(frame.HourColor.Value()));
    // A black hub pixel covers the point where the three hands meet.
    pic.SetPixel(c, c, Black);

    const int x = atOrigin ? 0 : frame.ClockX;
    const int y = atOrigin ? 0 : frame.ClockY;
    CopyKeyed(target, x, y, pic, 0, 0, S, S, TransparentColor);
}

// Example: ElementOrder 0x1B gives time slot 3, date 2, temperature 1 and clock 0, so the clock is
// drawn first and the time on top. When two shown elements name the same slot, the later one in
// this list takes it.
TSpecialFramePainters OrderSpecialFramePainters(const TSpecialFrame &frame)
{
    TSpecialFramePainters order{};
    const struct
    {
        bool Shown;
        SpecialFramePainter Painter;
    } elements[4] = {
        {frame.TimeShown != 0, &TSpecialFrameDrawing::DrawSpecialFrameTime},
        {frame.DateShown != 0, &TSpecialFrameDrawing::DrawSpecialFrameDate},
        {frame.TempShown != 0, &TSpecialFrameDrawing::DrawSpecialFrameTemperature},
        {frame.ClockStyle != 0, &TSpecialFrameDrawing::DrawSpecialFrameClock},
    };
    for (int e = 0; e < 4; ++e)
        if (elements[e].Shown)
            order[size_t((frame.ElementOrder >> (2 * e)) & 3)] = elements[e].Painter;
    return order;
}

void DrawSpecialFrameElements(TSpecialFrameDrawing &drawing, TBitmap24 &target, const TSpecialFrame &frame)
{
    // Slots no shown element claimed are null and are skipped.
    for (SpecialFramePainter painter : OrderSpecialFramePainters(frame))
        if (painter)
            (drawing.*painter)(target, frame, false);
}

namespace {
// With seconds, the time is 6 digits and 2 colons, 8 glyphs in all.
TGlyphRun TimeRun(const TSpecialFrame &frame)
{
    return frame.TimeFormat == 1 ? TGlyphRun{8, 7, 1} : TGlyphRun{5, 4, 1};
}

// Only three gaps: the point and the decimal follow the digits with no gap.
TGlyphRun TempRun(const TSpecialFrame &frame)
{
    return frame.TempFormat == 1 ? TGlyphRun{7, 3, 1} : TGlyphRun{5, 3, 1};
}
} // namespace

// The chosen font becomes TimeSize, and the centred offset becomes TimeX and TimeY.
void LayoutSpecialFrameTime(TSpecialFrame &frame, int areaWidth, int areaHeight, int *width, int *height)
{
    frame.TimeSize = LayoutText(TimeRun(frame), frame.TimeShown == 2, areaWidth, areaHeight, frame.TimeX,
                                frame.TimeY, width, height);
}

void LayoutSpecialFrameDate(TSpecialFrame &frame, int areaWidth, int areaHeight, int *width, int *height)
{
    frame.DateSize = LayoutText(DateRun(frame.DateFormat), frame.DateShown == 2, areaWidth, areaHeight,
                                frame.DateX, frame.DateY, width, height);
}

void LayoutSpecialFrameTemperature(TSpecialFrame &frame, int areaWidth, int areaHeight, int *width,
                                   int *height)
{
    frame.TempSize = LayoutText(TempRun(frame), frame.TempShown == 2, areaWidth, areaHeight, frame.TempX,
                                frame.TempY, width, height);
}

// KindFont treats any kind other than time or date as temperature, so an invalid kind still
// reaches the throw in the switch.
void MeasureSpecialFrameText(int kind, const TSpecialFrame &frame, int &width, int &height)
{
    int font = KindFont(kind, frame);
    if (!FontNumberValid(font))
        font = 1;
    switch (kind) {
    case esfkTime:
        MeasureText(TimeRun(frame), frame.TimeShown == 2, font, width, height);
        break;
    case esfkDate:
        MeasureText(DateRun(frame.DateFormat), frame.DateShown == 2, font, width, height);
        break;
    case esfkTemperature:
        MeasureText(TempRun(frame), frame.TempShown == 2, font, width, height);
        break;
    default:
        throw std::invalid_argument("bad special frame mode");
    }
}

// Example: an area of 50 by 40 fails sizes 6 to 4 (sides 63, 55, 47). It takes size 3, side 39,
// with ClockX = 5 and ClockY = 0.
int LayoutSpecialFrameClock(TSpecialFrame &frame, int areaWidth, int areaHeight)
{
    const int smallest = SpecialFrameClockSide(1);
    if (areaWidth < smallest || areaHeight < smallest) {
        frame.ClockSize = 0;
        return 0;
    }
    for (int n = SpecialFrameMaxSize; n >= 1; --n) {
        const int side = SpecialFrameClockSide(n);
        if (side <= areaWidth && side <= areaHeight) {
            frame.ClockSize = uint8_t(n);
            frame.ClockWidth = frame.ClockHeight = side;
            frame.ClockX = ToPosition((areaWidth - side) / 2);
            frame.ClockY = ToPosition((areaHeight - side) / 2);
            return side;
        }
    }
    return 0;
}

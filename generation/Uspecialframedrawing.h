#pragma once
// Drawing the elements of a special frame on the workstation as the display draws them: the
// time, the date, a sample temperature and an analogue clock, from the six bitmap fonts; and the
// layouts that pick the largest element that fits an area and centre it.
//
// The fonts and the three work strips (one per text element kind) belong to the caller, which
// keeps them for the life of the drawing object. A work strip holds its kind's glyphs recoloured
// and is prepared again only when that kind's font or colour changes. Main thread only.

#include "core/Uspecialframefonts.h"
#include "core/Utspecialframe.h"
#include "platform/TBitmap24.h"
#include "platform/TClock.h"

#include <array>

inline constexpr int SpecialFrameStripCount = 3;
inline constexpr int SpecialFrameMaxSize = 6;
// A colour equal to the transparent fuchsia is drawn as this one, so that it stays visible.
inline constexpr uint32_t VisibleFuchsia = 0xFF01FF;

enum eSpecialFrameKind
{
    esfkTime = 0,
    esfkDate = 1,
    esfkTemperature = 2
};

class TSpecialFrameDrawing
{
public:
    using TFonts = std::array<TBitmap24, SpecialFrameFontCount>;
    using TStrips = std::array<TBitmap24, SpecialFrameStripCount>;

    TSpecialFrameDrawing(const TFonts &fonts, TStrips &strips, const IClock &clock = SystemClock());
    void SetClock(const IClock &clock) { m_clock = &clock; }

    // The painters: each draws its element as its fields say, at the element's position or,
    // with atOrigin, at (0, 0). Whether the element is shown at all is the caller's decision.
    // A size of 0 or above 6, a date format above 9, a font that is not loaded or a clock whose
    // stored size is no picture draws nothing.
    void DrawSpecialFrameTime(TBitmap24 &target, const TSpecialFrame &frame, bool atOrigin);
    void DrawSpecialFrameDate(TBitmap24 &target, const TSpecialFrame &frame, bool atOrigin);
    void DrawSpecialFrameTemperature(TBitmap24 &target, const TSpecialFrame &frame, bool atOrigin);
    void DrawSpecialFrameClock(TBitmap24 &target, const TSpecialFrame &frame, bool atOrigin);

    // Recolours the kind's work strip with the kind's colour and font; the painters call it when
    // needed. A kind above 2 throws std::invalid_argument; a font that is not loaded does nothing.
    void PrepareSpecialFrameGlyphs(int kind, const TSpecialFrame &frame);
    // The strips were drawn over by someone else: prepare each again on its next use.
    void ForgetGlyphs();

private:
    struct TGlyphCache
    {
        int Font = 0; // none
        uint32_t Color = 0xFFFFFF;
    };
    // The kind's strip ready for font n, or null when font n cannot be drawn.
    const TBitmap24 *Strip(int kind, int font, const TSpecialFrame &frame);

    const TFonts &m_fonts;
    TStrips &m_strips;
    const IClock *m_clock;
    std::array<TGlyphCache, SpecialFrameStripCount> m_cache;
    TBitmap24 m_clockPicture;
};

// The common shape of the four painters, so that callers can keep them in a table.
using SpecialFramePainter = void (TSpecialFrameDrawing::*)(TBitmap24 &, const TSpecialFrame &, bool);
using TSpecialFramePainters = std::array<SpecialFramePainter, 4>;

// The painter of each shown element in the drawing slot that ElementOrder gives it (two bits an
// element: time, date, temperature, clock from the lowest bits up); other slots are empty.
TSpecialFramePainters OrderSpecialFramePainters(const TSpecialFrame &frame);
// Draws the shown elements at their positions in slot order, the last on top.
void DrawSpecialFrameElements(TSpecialFrameDrawing &drawing, TBitmap24 &target, const TSpecialFrame &frame);

// Layouts: the largest font (6 down to 1; 1 when none fits) whose element fits the area, stored
// as the element's size, with the element centred in the area (never at a negative position).
// The element's width and height at that size go to the optional results.
void LayoutSpecialFrameTime(TSpecialFrame &frame, int areaWidth, int areaHeight, int *width = nullptr,
                            int *height = nullptr);
void LayoutSpecialFrameDate(TSpecialFrame &frame, int areaWidth, int areaHeight, int *width = nullptr,
                            int *height = nullptr);
void LayoutSpecialFrameTemperature(TSpecialFrame &frame, int areaWidth, int areaHeight, int *width = nullptr,
                                   int *height = nullptr);
// The width and height of a text element (kind 0 time, 1 date, 2 temperature) at its own size,
// as the layouts count them; a size out of 1 to 6 is measured as font 1. A kind above 2 throws
// std::invalid_argument.
void MeasureSpecialFrameText(int kind, const TSpecialFrame &frame, int &width, int &height);
// The largest clock (sides 63 down to 23) that fits, centred; returns its side. An area below 23
// pixels either way gets ClockSize 0 and side 0, the position unchanged.
int LayoutSpecialFrameClock(TSpecialFrame &frame, int areaWidth, int areaHeight);

// The clock's side in pixels at size 1 to 6.
inline constexpr int SpecialFrameClockSide(int size)
{
    return 8 * size + 15;
}

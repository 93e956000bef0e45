#pragma once
// Drawing text onto the 24-bit bitmap: the canvas text with a TFontSpec (aliased or not, solid
// colour, transparent background) and the anti-aliased ARGB text of a graphics object.

#include "platform/TBitmap24.h"
#include "platform/TRect.h"
#include "platform/TTextMetrics.h"

#include <QFont>
#include <QImage>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// Canvas text format flags; the low two bits choose the column.
inline constexpr uint32_t dtLeft = 0x0;
inline constexpr uint32_t dtCenter = 0x1;
inline constexpr uint32_t dtRight = 0x2;
inline constexpr uint32_t dtNoClip = 0x100;
inline constexpr uint32_t dtNoPrefix = 0x800;

// The lines of the text (SplitTextLines) one line height apart from the top of r, each placed
// in r's width by the column of format (left; centred with the odd pixel to the left; right),
// in the font's colour; nothing is clipped to r.
void DrawCanvasText(TBitmap24 &target, const TFontSpec &font, const QString &text, const TRect &r,
                    uint32_t format);

// How a graphics object renders text.
enum class eTextHint
{
    Default,
    SingleBit,
    AntiAlias,
    ClearType
};

// A drawing surface for anti-aliased text on a bitmap, with its rendering hint.
struct TGpGraphics
{
    TBitmap24 &Target;
    eTextHint Hint = eTextHint::Default;
};

// Anti-aliased text of a font given in points (style bits as TFontSpec) in an ARGB colour
// (0xAARRGGBB) blended over the target: lines one line spacing apart from r's top, each aligned
// in r's width (0 near, 1 centre, 2 far), not wrapped and not clipped.
void DrawArgbText(TGpGraphics &graphics, const QString &family, float points, int style, const QString &text,
                  const TRectF &r, int alignment, uint32_t argb);

// Where the two calls above put their lines: the font the painter draws with on the device, its
// anti-aliasing, and the baseline origin of each line.
struct TTextPlacement
{
    QFont Font;
    bool Antialiased = true;
    QStringList Lines;
    std::vector<QPointF> Origins;
};
TTextPlacement PlaceCanvasText(const TFontSpec &font, const QString &text, const TRect &r, uint32_t format);
TTextPlacement PlaceArgbText(const QImage &device, eTextHint hint, const QString &family, float points,
                             int style, const QString &text, const TRectF &r, int alignment);

// What PlaceArgbText measures, which the rectangle does not change: the placement with its font
// and lines but no origins, the width of each line, the ascent and the line spacing.
struct TArgbTextMeasure
{
    TTextPlacement Placement;
    std::vector<qreal> Widths;
    qreal Ascent = 0, LineSpacing = 0;
};
TArgbTextMeasure MeasureArgbText(const QImage &device, eTextHint hint, const QString &family, float points,
                                 int style, const QString &text);
// PlaceArgbText from its measures.
TTextPlacement PlaceMeasuredArgbText(const TArgbTextMeasure &measure, const TRectF &r, int alignment);
// The placed lines in a colour, as DrawCanvasText and DrawArgbText draw them.
void DrawPlacedText(TBitmap24 &target, const TTextPlacement &placement, const QColor &color);

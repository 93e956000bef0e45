/*
 * Places and draws text on a TBitmap24 by two routes: canvas text from a TFontSpec at whole-pixel
 * positions, and ARGB text from a family and point size at fractional positions. Each route first
 * builds a TTextPlacement, which holds the font, its anti-aliasing, the split lines and one
 * baseline origin per line. DrawPlacedText then paints any placement the same way. The ARGB route
 * is split into measuring and placing, so a caller can measure once and place the same lines in
 * several rectangles.
 */
#include "platform/TTextPainter.h"

#include <QPainter>
#include <algorithm>

// Uses the same Qt metrics and the same ascent-plus-descent line step as TQtTextMetrics, so a
// layout measured there matches what is drawn here.
TTextPlacement PlaceCanvasText(const TFontSpec &font, const QString &text, const TRect &r, uint32_t format)
{
    TTextPlacement placement;
    placement.Lines = SplitTextLines(text);
    placement.Font = CanvasFont(font);
    placement.Antialiased = font.Quality != 3;
    const QFontMetrics metrics(placement.Font);
    const int lineHeight = metrics.ascent() + metrics.descent();
    int top = r.Top;
    for (const QString &line : placement.Lines) {
        const int width = metrics.horizontalAdvance(line);
        int x = r.Left;
        // The low two bits pick the column; the value 3 falls through to the left. Centring
        // divides as integers: in a 100-pixel rectangle a 31-pixel line starts 69 / 2 = 34 pixels
        // in. A line wider than the rectangle gets a negative offset, so it overhangs both sides.
        if ((format & 3) == dtCenter)
            x = r.Left + (r.Width() - width) / 2;
        else if ((format & 3) == dtRight)
            x = r.Right - width;
        // An origin is a baseline, so it sits one ascent below the top of its line.
        placement.Origins.emplace_back(QPoint(x, top + metrics.ascent()));
        top += lineHeight;
    }
    return placement;
}

TArgbTextMeasure MeasureArgbText(const QImage &device, eTextHint hint, const QString &family, float points,
                                 int style, const QString &text)
{
    TArgbTextMeasure measure;
    TTextPlacement &placement = measure.Placement;
    placement.Lines = SplitTextLines(text);
    placement.Font = QFont(family);
    QFont &font = placement.Font;
    // Points at 96 dots per inch, whatever resolution the image reports.
    font.setPointSizeF(std::max(0.1, points * 96.0 / device.logicalDpiY()));
    font.setBold(style & 1);
    font.setItalic(style & 2);
    font.setUnderline(style & 4);
    font.setStrikeOut(style & 8);
    // Only SingleBit turns anti-aliasing off; Default, AntiAlias and ClearType all draw greyscale
    // anti-aliasing.
    placement.Antialiased = hint != eTextHint::SingleBit;
    font.setStyleStrategy(placement.Antialiased
                              ? QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias)
                              : QFont::NoAntialias);
    // The metrics are taken on the device, so the widths use the same resolution the painter will
    // draw at.
    const QFontMetricsF metrics(font, &device);
    for (const QString &line : placement.Lines)
        measure.Widths.push_back(metrics.horizontalAdvance(line));
    measure.Ascent = metrics.ascent();
    // ARGB lines step by Qt's line spacing, which includes leading, unlike canvas lines, which
    // step by ascent plus descent.
    measure.LineSpacing = metrics.lineSpacing();
    return measure;
}

TTextPlacement PlaceMeasuredArgbText(const TArgbTextMeasure &measure, const TRectF &r, int alignment)
{
    // The measured placement has no origins yet, so this loop adds exactly one origin per line, in
    // line order.
    TTextPlacement placement = measure.Placement;
    qreal top = r.Y;
    for (const qreal width : measure.Widths) {
        qreal x = r.X;
        // Any alignment other than 1 or 2 is placed at r's left edge. Positions stay in floating
        // point, so centring is exact, with no pixel rounded off.
        if (alignment == 1)
            x = r.X + (r.Width - width) / 2;
        else if (alignment == 2)
            x = r.X + r.Width - width;
        placement.Origins.emplace_back(x, top + measure.Ascent);
        top += measure.LineSpacing;
    }
    return placement;
}

TTextPlacement PlaceArgbText(const QImage &device, eTextHint hint, const QString &family, float points,
                             int style, const QString &text, const TRectF &r, int alignment)
{
    return PlaceMeasuredArgbText(MeasureArgbText(device, hint, family, points, style, text), r, alignment);
}

void DrawPlacedText(TBitmap24 &target, const TTextPlacement &placement, const QColor &color)
{
    // A null image draws nothing.
    QImage image = target.Image();
    if (image.isNull())
        return;
    QPainter painter(&image);
    painter.setFont(placement.Font);
    painter.setRenderHint(QPainter::TextAntialiasing, placement.Antialiased);
    painter.setPen(color);
    // Lines and Origins are read by the same index; both Place functions push one origin per line.
    for (qsizetype i = 0; i < placement.Lines.size(); ++i)
        painter.drawText(placement.Origins[size_t(i)], placement.Lines[i]);
}

void DrawCanvasText(TBitmap24 &target, const TFontSpec &font, const QString &text, const TRect &r,
                    uint32_t format)
{
    if (text.isEmpty() || target.IsEmpty())
        return;
    // The colour value is 0x00BBGGRR, so the low byte is red and the next byte is green.
    DrawPlacedText(target, PlaceCanvasText(font, text, r, format),
                   QColor(font.Color & 0xFF, (font.Color >> 8) & 0xFF, (font.Color >> 16) & 0xFF));
}

void DrawArgbText(TGpGraphics &graphics, const QString &family, float points, int style, const QString &text,
                  const TRectF &r, int alignment, uint32_t argb)
{
    // The image is fetched before the checks because its dots per inch are needed for measuring. A
    // colour whose alpha byte is 0 is skipped, since nothing would show.
    const QImage image = graphics.Target.Image();
    if (text.isEmpty() || image.isNull() || (argb >> 24) == 0)
        return;
    DrawPlacedText(graphics.Target,
                   PlaceArgbText(image, graphics.Hint, family, points, style, text, r, alignment),
                   QColor::fromRgba(argb));
}

#include "platform/TTextPainter.h"

#include <QPainter>
#include <algorithm>

void DrawCanvasText(TBitmap24 &target, const TFontSpec &font, const QString &text, const TRect &r,
                    uint32_t format)
{
    const QStringList lines = SplitTextLines(text);
    QImage image = target.Image();
    if (lines.isEmpty() || image.isNull())
        return;
    const QFont qfont = CanvasFont(font);
    const QFontMetrics metrics(qfont);
    QPainter painter(&image);
    painter.setFont(qfont);
    painter.setRenderHint(QPainter::TextAntialiasing, font.Quality != 3);
    painter.setPen(QColor(font.Color & 0xFF, (font.Color >> 8) & 0xFF, (font.Color >> 16) & 0xFF));
    const int lineHeight = metrics.ascent() + metrics.descent();
    int top = r.Top;
    for (const QString &line : lines) {
        const int width = metrics.horizontalAdvance(line);
        int x = r.Left;
        if ((format & 3) == dtCenter)
            x = r.Left + (r.Width() - width) / 2;
        else if ((format & 3) == dtRight)
            x = r.Right - width;
        painter.drawText(QPoint(x, top + metrics.ascent()), line);
        top += lineHeight;
    }
}

void DrawArgbText(TGpGraphics &graphics, const QString &family, float points, int style, const QString &text,
                  const TRectF &r, int alignment, uint32_t argb)
{
    const QStringList lines = SplitTextLines(text);
    QImage image = graphics.Target.Image();
    if (lines.isEmpty() || image.isNull() || (argb >> 24) == 0)
        return;
    QFont font(family);
    // Points at 96 dots per inch, whatever resolution the image reports.
    font.setPointSizeF(std::max(0.1, points * 96.0 / image.logicalDpiY()));
    font.setBold(style & 1);
    font.setItalic(style & 2);
    font.setUnderline(style & 4);
    font.setStrikeOut(style & 8);
    const bool aliased = graphics.Hint == eTextHint::SingleBit;
    font.setStyleStrategy(aliased ? QFont::NoAntialias
                                  : QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
    QPainter painter(&image);
    painter.setFont(font);
    painter.setRenderHint(QPainter::TextAntialiasing, !aliased);
    painter.setPen(QColor::fromRgba(argb));
    const QFontMetricsF metrics(font, &image);
    qreal top = r.Y;
    for (const QString &line : lines) {
        const qreal width = metrics.horizontalAdvance(line);
        qreal x = r.X;
        if (alignment == 1)
            x = r.X + (r.Width - width) / 2;
        else if (alignment == 2)
            x = r.X + r.Width - width;
        painter.drawText(QPointF(x, top + metrics.ascent()), line);
        top += metrics.lineSpacing();
    }
}

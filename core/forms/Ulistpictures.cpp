/*
 * Draws the small list's pictures with QPainter on transparent pixmaps. Flags are drawn as
 * stripes, or as EN's crossed design, inside a centred 3:2 rectangle with a grey outline; discs
 * are drawn as antialiased circles.
 */
#include "core/forms/Ulistpictures.h"

#include <QPainter>
#include <vector>

namespace {
void Stripes(QPainter &p, const QRect &r, const std::vector<QColor> &colors, bool vertical)
{
    // Band edges come from integer division, so the bands tile the rectangle without gaps. For
    // example, a width of 23 in three bands gives edges 0, 7, 15 and 23, so the bands are 7, 8 and
    // 8 wide.
    const int n = int(colors.size());
    for (int i = 0; i < n; ++i) {
        const QRect band = vertical ? QRect(r.x() + r.width() * i / n, r.y(),
                                            r.width() * (i + 1) / n - r.width() * i / n, r.height())
                                    : QRect(r.x(), r.y() + r.height() * i / n, r.width(),
                                            r.height() * (i + 1) / n - r.height() * i / n);
        p.fillRect(band, colors[size_t(i)]);
    }
}

void UnitedKingdom(QPainter &p, const QRect &r)
{
    const QColor blue(1, 33, 105), red(200, 16, 46);
    p.fillRect(r, blue);
    p.setRenderHint(QPainter::Antialiasing);
    // u is a sixth of the height. The diagonals are 1.2u of white under 0.5u of red, and the
    // upright cross is 2u of white under 1.2u of red.
    const qreal u = r.height() / 6.0;
    p.setPen(QPen(Qt::white, 1.2 * u));
    // The far corner is moved one pixel outward so that the diagonal reaches the rectangle's last
    // row and column.
    p.drawLine(r.topLeft(), r.bottomRight() + QPoint(1, 1));
    p.drawLine(r.bottomLeft() + QPoint(0, 1), r.topRight() + QPoint(1, 0));
    p.setPen(QPen(red, 0.5 * u));
    p.drawLine(r.topLeft(), r.bottomRight() + QPoint(1, 1));
    p.drawLine(r.bottomLeft() + QPoint(0, 1), r.topRight() + QPoint(1, 0));
    p.setRenderHint(QPainter::Antialiasing, false);
    const QPointF c = QRectF(r).center();
    p.fillRect(QRectF(r.x(), c.y() - u, r.width() + 1, 2 * u), Qt::white);
    p.fillRect(QRectF(c.x() - u, r.y(), 2 * u, r.height() + 1), Qt::white);
    p.fillRect(QRectF(r.x(), c.y() - 0.6 * u, r.width() + 1, 1.2 * u), red);
    p.fillRect(QRectF(c.x() - 0.6 * u, r.y(), 1.2 * u, r.height() + 1), red);
}
} // namespace

QPixmap DrawLanguageFlag(const QString &code, QSize size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // Flags are 3:2 and centred, with a thin outline so white parts show on white menus.
    const int h = std::min(size.height(), size.width() * 2 / 3);
    const QRect r((size.width() - h * 3 / 2) / 2, (size.height() - h) / 2, h * 3 / 2, h);
    // Any other code leaves only the outline on a transparent field.
    if (code == QLatin1String("PL"))
        Stripes(p, r, {Qt::white, QColor(220, 20, 60)}, false);
    else if (code == QLatin1String("FR"))
        Stripes(p, r, {QColor(0, 85, 164), Qt::white, QColor(239, 65, 53)}, true);
    else if (code == QLatin1String("IT"))
        Stripes(p, r, {QColor(0, 140, 69), Qt::white, QColor(205, 33, 42)}, true);
    else if (code == QLatin1String("EN"))
        UnitedKingdom(p, r);
    p.setPen(QColor(120, 120, 120));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    return pixmap;
}

QPixmap DrawDisc(const QColor &color, QSize size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(color.darker(150));
    p.setBrush(color);
    // The 2.5-pixel inset keeps the antialiased rim inside the pixmap, with a margin all round.
    p.drawEllipse(QRectF(pixmap.rect()).adjusted(2.5, 2.5, -2.5, -2.5));
    return pixmap;
}

#include "core/forms/TImageList.h"

#include "core/Uresources.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

QIcon TImageList::Icon(int index) const
{
    return index >= 0 && index < Count() ? m_icons[size_t(index)] : QIcon();
}

void TImageList::SetIcon(int index, const QIcon &icon)
{
    if (index < 0)
        return;
    if (index >= Count())
        m_icons.resize(size_t(index) + 1);
    m_icons[size_t(index)] = icon;
}

void LoadImageListPictures(TImageList &list, const QString &folder)
{
    EnsureResources();
    const QDir dir(QStringLiteral(":/icons/") + folder);
    for (const QString &name : dir.entryList({QStringLiteral("*.svg")}, QDir::Files)) {
        bool number = false;
        const int index = name.chopped(4).toInt(&number);
        QSvgRenderer renderer(dir.filePath(name));
        if (!number || !renderer.isValid())
            continue;
        QPixmap pixmap(list.Size());
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        renderer.render(&p);
        p.end();
        list.SetIcon(index, QIcon(pixmap));
    }
}

void FillDisabledImages(const TImageList &normal, TImageList &disabled)
{
    for (int i = 0; i < normal.Count(); ++i) {
        if (!disabled.Icon(i).isNull() || normal.Icon(i).isNull())
            continue;
        QImage image = normal.Icon(i).pixmap(normal.Size()).toImage().convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                // Grey, lighter and half as opaque: recognisable, yet plainly not available.
                const int grey = 128 + qGray(line[x]) / 2;
                line[x] = qRgba(grey, grey, grey, qAlpha(line[x]) / 2);
            }
        }
        disabled.SetIcon(i, QIcon(QPixmap::fromImage(image)));
    }
}

namespace {
void Stripes(QPainter &p, const QRect &r, const std::vector<QColor> &colors, bool vertical)
{
    const int n = int(colors.size());
    for (int i = 0; i < n; ++i) {
        const QRect band = vertical ? QRect(r.x() + r.width() * i / n, r.y(), r.width() * (i + 1) / n - r.width() * i / n, r.height())
                                    : QRect(r.x(), r.y() + r.height() * i / n, r.width(), r.height() * (i + 1) / n - r.height() * i / n);
        p.fillRect(band, colors[size_t(i)]);
    }
}

void UnitedKingdom(QPainter &p, const QRect &r)
{
    const QColor blue(1, 33, 105), red(200, 16, 46);
    p.fillRect(r, blue);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal u = r.height() / 6.0;
    p.setPen(QPen(Qt::white, 1.2 * u));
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

QIcon LanguageFlagIcon(const QString &code, QSize size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // Flags are 3:2 and centred, with a thin outline so white parts show on white menus.
    const int h = std::min(size.height(), size.width() * 2 / 3);
    const QRect r((size.width() - h * 3 / 2) / 2, (size.height() - h) / 2, h * 3 / 2, h);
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
    return QIcon(pixmap);
}

QIcon DiscIcon(const QColor &color, QSize size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(color.darker(150));
    p.setBrush(color);
    p.drawEllipse(QRectF(pixmap.rect()).adjusted(2.5, 2.5, -2.5, -2.5));
    return QIcon(pixmap);
}

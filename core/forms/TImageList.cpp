#include "core/forms/TImageList.h"

#include "core/Uresources.h"
#include "core/forms/Udrawnicons.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>
#include <memory>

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

namespace {
// Draws an SVG picture when it is first shown, so the start reads none of them.
class TSvgIconEngine : public QIconEngine
{
public:
    explicit TSvgIconEngine(const QString &fileName) : m_fileName(fileName) {}
    QIconEngine *clone() const override { return new TSvgIconEngine(m_fileName); }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size() * painter->device()->devicePixelRatio(), mode, state));
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        const QString key = QStringLiteral("%1x%2/%3").arg(size.width()).arg(size.height()).arg(int(mode));
        if (const auto it = m_cache.constFind(key); it != m_cache.constEnd())
            return *it;
        QPixmap picture;
        if (mode == QIcon::Disabled) {
            // The greyed picture follows from the normal one of the same size.
            QStyleOption option;
            picture = QApplication::style()->generatedIconPixmap(mode, pixmap(size, QIcon::Normal, state), &option);
        } else if (const TDrawnIcon *drawn = FindDrawnIcon(m_fileName, size)) {
            // The list's own size was drawn at build time, exactly as below.
            picture = QPixmap::fromImage(drawn->Image());
        } else {
            // The picture is read once, whatever sizes it is drawn at.
            if (!m_renderer)
                m_renderer = std::make_unique<QSvgRenderer>(m_fileName);
            picture = DrawSvgPicture(*m_renderer, size);
        }
        m_cache.insert(key, picture);
        return picture;
    }

private:
    QString m_fileName;
    std::unique_ptr<QSvgRenderer> m_renderer;
    QHash<QString, QPixmap> m_cache;
};
} // namespace

void LoadImageListPictures(TImageList &list, const QString &folder)
{
    EnsureResources();
    // Unsorted, as the index comes from the name, and without a name filter, which would be
    // compiled into a pattern for a handful of names.
    QDirIterator pictures(QStringLiteral(":/icons/") + folder, QDir::Files);
    while (pictures.hasNext()) {
        const QString path = pictures.next();
        const QString name = pictures.fileName();
        if (!name.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive))
            continue;
        bool number = false;
        const int index = name.chopped(4).toInt(&number);
        if (number)
            list.SetIcon(index, QIcon(new TSvgIconEngine(path)));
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

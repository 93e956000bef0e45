#include "core/forms/TImageList.h"

#include "core/Uresources.h"
#include "core/forms/Udrawnicons.h"
#include "core/forms/Ulistpictures.h"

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
            picture =
                QApplication::style()->generatedIconPixmap(mode, pixmap(size, QIcon::Normal, state), &option);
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
    const QString prefix = QStringLiteral(":/icons/") + folder + QLatin1Char('/');
    auto add = [&](const QString &path) {
        const QStringView name = QStringView(path).mid(prefix.size());
        if (!name.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive))
            return;
        bool number = false;
        const int index = name.chopped(4).toInt(&number);
        if (number)
            list.SetIcon(index, QIcon(new TSvgIconEngine(path)));
    };
    // The pictures drawn ahead name the folder's icons without a walk through the resources.
    const std::vector<const TDrawnIcon *> drawn = DrawnPicturesUnder(prefix);
    for (const TDrawnIcon *picture : drawn)
        add(QStringLiteral(":/icons/") + QLatin1String(picture->Path));
    if (!drawn.empty())
        return;
    // Unsorted, as the index comes from the name, and without a name filter, which would be
    // compiled into a pattern for a handful of names.
    QDirIterator pictures(prefix, QDir::Files);
    while (pictures.hasNext())
        add(pictures.next());
}

QIcon LanguageFlagIcon(const QString &code, QSize size)
{
    if (const TDrawnIcon *drawn = FindDrawnPicture(LanguageFlagName(code), size))
        return QIcon(QPixmap::fromImage(drawn->Image()));
    return QIcon(DrawLanguageFlag(code, size));
}

QIcon DiscIcon(const QColor &color, QSize size)
{
    if (const TDrawnIcon *drawn = FindDrawnPicture(DiscName(color), size))
        return QIcon(QPixmap::fromImage(drawn->Image()));
    return QIcon(DrawDisc(color, size));
}

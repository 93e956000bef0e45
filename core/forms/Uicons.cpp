#include "core/forms/Uicons.h"

#include "core/Uresources.h"

#include <QCoreApplication>
#include <QHash>

namespace {
// One icon per resource for the whole run: making an icon reads and checks its SVG, and copies
// share the picture and every size drawn of it, so each resource is read once however many
// widgets show it.
QHash<QByteArray, QIcon> &IconCache()
{
    static QHash<QByteArray, QIcon> cache;
    return cache;
}

// The icons go before the application does, while their drawing engine is still there.
void DropIcons()
{
    IconCache().clear();
}
} // namespace

QIcon ResourceIcon(const char *name)
{
    QHash<QByteArray, QIcon> &cache = IconCache();
    const QByteArray key = QByteArray::fromRawData(name, qsizetype(qstrlen(name)));
    if (const auto it = cache.constFind(key); it != cache.constEnd())
        return *it;
    EnsureResources();
    if (cache.isEmpty())
        qAddPostRoutine(DropIcons);
    const QIcon icon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name)));
    cache.insert(QByteArray(name), icon);
    return icon;
}

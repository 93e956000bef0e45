/*
 * Registers the resources first, then builds an icon from the named SVG under the icon resources.
 */
#include "ui/Uicons.h"

#include "core/Uresources.h"

QIcon ResourceIcon(const char *name)
{
    EnsureResources();
    return QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name)));
}

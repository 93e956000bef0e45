#include "core/forms/Udrawnicons.h"

#include <cstring>

// Written by tools/icongen, sorted by path and size.
extern const TDrawnIcon DrawnIcons[];
extern const int DrawnIconCount;

const TDrawnIcon *FindDrawnIcon(QStringView resourcePath, QSize size)
{
    const QLatin1StringView prefix(":/icons/");
    if (!resourcePath.startsWith(prefix))
        return nullptr;
    const QByteArray path = resourcePath.mid(prefix.size()).toLatin1();
    for (int i = 0; i < DrawnIconCount; ++i) {
        const TDrawnIcon &icon = DrawnIcons[i];
        if (icon.Width == size.width() && icon.Height == size.height() && path == icon.Path)
            return &icon;
    }
    return nullptr;
}

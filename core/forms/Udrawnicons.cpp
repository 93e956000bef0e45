#include "core/forms/Udrawnicons.h"

#include <cstring>

// Written by tools/icongen.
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

std::vector<const TDrawnIcon *> DrawnPictures(const char *name)
{
    std::vector<const TDrawnIcon *> pictures;
    for (int i = 0; i < DrawnIconCount; ++i)
        if (std::strcmp(DrawnIcons[i].Path, name) == 0)
            pictures.push_back(&DrawnIcons[i]);
    return pictures;
}

QImage TDrawnIcon::Image() const
{
    // The pixels are constant: the picture is shared until something draws on it.
    return QImage(reinterpret_cast<const uchar *>(Pixels), Width, Height, QImage::Format(Format));
}

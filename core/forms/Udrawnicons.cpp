/*
 * Looks up pictures drawn ahead by scanning the generated table from the start. Entries are
 * matched by their path below ":/icons/" and, for a single picture, by the exact pixel size.
 */
#include "core/forms/Udrawnicons.h"

#include <cstring>

// Written by tools/icongen.
extern const TDrawnIcon DrawnIcons[];
extern const int DrawnIconCount;

namespace {
const QLatin1StringView IconsPrefix(":/icons/");
}

const TDrawnIcon *FindDrawnPicture(const QByteArray &name, QSize size)
{
    for (int i = 0; i < DrawnIconCount; ++i) {
        const TDrawnIcon &icon = DrawnIcons[i];
        if (icon.Width == size.width() && icon.Height == size.height() && name == icon.Path)
            return &icon;
    }
    return nullptr;
}

// A path outside ":/icons/" has nothing drawn ahead; any other path is matched without the prefix,
// e.g. ":/icons/il24x24Std/5.svg" as "il24x24Std/5.svg".
const TDrawnIcon *FindDrawnIcon(QStringView resourcePath, QSize size)
{
    if (!resourcePath.startsWith(IconsPrefix))
        return nullptr;
    return FindDrawnPicture(resourcePath.mid(IconsPrefix.size()).toLatin1(), size);
}

// Unlike FindDrawnPicture, this compares the whole name and ignores the size, so it gives every
// size kept under that name.
std::vector<const TDrawnIcon *> DrawnPictures(const char *name)
{
    std::vector<const TDrawnIcon *> pictures;
    for (int i = 0; i < DrawnIconCount; ++i)
        if (std::strcmp(DrawnIcons[i].Path, name) == 0)
            pictures.push_back(&DrawnIcons[i]);
    return pictures;
}

// Only the leading characters are compared, so every entry whose path begins with the folder is
// taken, at any size.
std::vector<const TDrawnIcon *> DrawnPicturesUnder(QStringView resourceFolder)
{
    std::vector<const TDrawnIcon *> pictures;
    if (!resourceFolder.startsWith(IconsPrefix))
        return pictures;
    const QByteArray folder = resourceFolder.mid(IconsPrefix.size()).toLatin1();
    for (int i = 0; i < DrawnIconCount; ++i)
        if (std::strncmp(DrawnIcons[i].Path, folder.constData(), size_t(folder.size())) == 0)
            pictures.push_back(&DrawnIcons[i]);
    return pictures;
}

QImage TDrawnIcon::Image() const
{
    // The pixels are constant: the picture is shared until something draws on it.
    return QImage(reinterpret_cast<const uchar *>(Pixels), Width, Height, QImage::Format(Format));
}

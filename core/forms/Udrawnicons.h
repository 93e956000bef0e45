#pragma once
// Pictures drawn ahead at build time, so the start shows them without reading or drawing: the
// image lists' SVG icons at the size of their list (tools/icongen draws them with DrawSvgPicture,
// which the icon engine uses for every other size), the flags and console marks of the small list
// (core/forms/Ulistpictures.h), the Fusion style's toolbar extension chevrons, which the style
// would read without naming their format, and the preview's grid sheet.

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSize>
#include <QStringView>
#include <QSvgRenderer>
#include <cstdint>
#include <vector>

struct TDrawnIcon
{
    const char *Path; // below ":/icons/", e.g. "il24x24Std/5.svg", or a name of StyleChevronName
    int Width, Height;
    int Format;             // a QImage::Format of 32 bits a pixel
    const uint32_t *Pixels; // row after row
    QImage Image() const;
};

// The picture of the resource ":/icons/<path>" drawn ahead at the size, or null.
const TDrawnIcon *FindDrawnIcon(QStringView resourcePath, QSize size);

// The picture drawn ahead under the name at the size, or null.
const TDrawnIcon *FindDrawnPicture(const QByteArray &name, QSize size);
// Every picture drawn ahead under the name.
std::vector<const TDrawnIcon *> DrawnPictures(const char *name);
// Every icon drawn ahead of the resource folder, e.g. ":/icons/il24x24Std/".
std::vector<const TDrawnIcon *> DrawnPicturesUnder(QStringView resourceFolder);

// The preview's sheet of LED grids, the resource ":/pictures/ID_PREVIEW_MASK", read at build time.
constexpr char PreviewGridSheetName[] = "pictures/preview_mask.png";

// The names under which the pictures of the Fusion style's toolbar extension chevrons are kept:
// horizontal left to right (0), right to left (1) and vertical (2).
inline const char *StyleChevronName(int which)
{
    static const char *const names[] = {"fusion/toolbar-ext-h", "fusion/toolbar-ext-h-rtl",
                                        "fusion/toolbar-ext-v"};
    return names[which];
}

// How an SVG icon is drawn at a size: transparent, the picture stretched over all of it.
inline QPixmap DrawSvgPicture(QSvgRenderer &renderer, QSize size)
{
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    renderer.render(&p);
    return picture;
}

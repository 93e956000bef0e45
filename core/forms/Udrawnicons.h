#pragma once
// The image lists' SVG icons drawn ahead at build time, at the size of their list, so the start
// shows them without reading or drawing any SVG. tools/icongen draws them with DrawSvgPicture,
// which the icon engine uses for every other size.

#include <QPainter>
#include <QPixmap>
#include <QSize>
#include <QStringView>
#include <QSvgRenderer>
#include <cstdint>

struct TDrawnIcon
{
    const char *Path; // below ":/icons/", e.g. "il24x24Std/5.svg"
    int Width, Height;
    const uint32_t *Pixels; // premultiplied ARGB32, row after row
};

// The picture of the resource ":/icons/<path>" drawn ahead at the size, or null.
const TDrawnIcon *FindDrawnIcon(QStringView resourcePath, QSize size);

// How an SVG icon is drawn at a size: transparent, the picture stretched over all of it.
inline QPixmap DrawSvgPicture(QSvgRenderer &renderer, QSize size)
{
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    renderer.render(&p);
    return picture;
}

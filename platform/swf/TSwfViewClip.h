#pragma once
// Paths cut to the part of the image they can reach. The painter's rasteriser walks every edge
// it is given across the rows of the image, however far off the image the edge runs, and a wide
// stroke's outline and joins grow with its width: a shape placed far larger than the stage costs
// in proportion to its size there, not to what it shows. Cut first, a path brings the rasteriser
// only edges inside the view, and what it costs follows from what it shows.

#include <QPainterPath>
#include <QRectF>
#include <QTransform>
#include <cstdint>

class TSwfViewClip
{
public:
    explicit TSwfViewClip(const QRectF &view) : m_view(view) {}

    const QRectF &View() const { return m_view; }
    // Whether a rectangle in the image's pixels lies within the view: what draws there needs no cut.
    bool Holds(const QRectF &rect) const { return m_view.contains(rect); }

    // path under matrix, in the image's pixels, cut to the view so that every point of the view
    // keeps its winding number: filled with the path's own rule, it covers the view as the whole
    // path does. Curves that lie within the view stay curves; the rest are flattened near the view
    // and drawn as their chords away from it (a curve lies within its control points). Each point
    // made is paid from work; false, with out empty, when work runs out.
    bool Cut(const QPainterPath &path, const QTransform &matrix, int64_t &work, QPainterPath &out) const;

private:
    QRectF m_view;
};

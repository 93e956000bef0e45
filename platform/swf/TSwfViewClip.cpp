#include "platform/swf/TSwfViewClip.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// Farther than any view; keeps the arithmetic of points placed absurdly far off finite.
constexpr double Far = 1e18;
// A curve whose control points lie this close to its chord, in pixels, is drawn as the chord.
constexpr double Flatness = 0.1;
constexpr int MaxDepth = 32;

QPointF Bounded(const QPointF &p)
{
    const auto bound = [](double v) { return std::isnan(v) ? Far : std::clamp(v, -Far, Far); };
    return {bound(p.x()), bound(p.y())};
}

QPointF Middle(const QPointF &a, const QPointF &b)
{
    return (a + b) / 2;
}

// A corner of a subpath and the edge that arrives there: straight, or a curve with its two
// control points.
struct TCorner
{
    explicit TCorner(const QPointF &at) : At(at) {}
    TCorner(const QPointF &at, const QPointF &c1, const QPointF &c2) : At(at), Curve(true), C1(c1), C2(c2) {}
    QPointF At;
    bool Curve = false;
    QPointF C1, C2;
};
using TPolygon = std::vector<TCorner>;

// One side of the view: the half-plane left of its right edge, and so on.
struct TSide
{
    bool Vertical; // a bound on x
    bool Below;    // points at or below the bound are inside
    double Bound;

    bool Inside(const QPointF &p) const
    {
        const double v = Vertical ? p.x() : p.y();
        return Below ? v <= Bound : v >= Bound;
    }
    QPointF Cross(const QPointF &from, const QPointF &to) const
    {
        if (Vertical) {
            const double t = (Bound - from.x()) / (to.x() - from.x());
            return {Bound, from.y() + t * (to.y() - from.y())};
        }
        const double t = (Bound - from.y()) / (to.y() - from.y());
        return {from.x() + t * (to.x() - from.x()), Bound};
    }
};

class TCutter
{
public:
    TCutter(const QRectF &view, int64_t &work) : m_view(view), m_work(work) {}

    bool Start(const QPointF &at, QPainterPath &out)
    {
        Flush(out);
        return Add(m_polygon, TCorner(at));
    }
    bool Line(const QPointF &to) { return Add(m_polygon, TCorner(to)); }
    bool Curve(const QPointF &p0, const QPointF &c1, const QPointF &c2, const QPointF &p3, int depth = 0)
    {
        const double left = std::min({p0.x(), c1.x(), c2.x(), p3.x()});
        const double right = std::max({p0.x(), c1.x(), c2.x(), p3.x()});
        const double top = std::min({p0.y(), c1.y(), c2.y(), p3.y()});
        const double bottom = std::max({p0.y(), c1.y(), c2.y(), p3.y()});
        if (left >= m_view.left() && right <= m_view.right() && top >= m_view.top() &&
            bottom <= m_view.bottom())
            return Add(m_polygon, TCorner(p3, c1, c2));
        const bool apart =
            right < m_view.left() || left > m_view.right() || bottom < m_view.top() || top > m_view.bottom();
        if (apart || depth >= MaxDepth || Flat(p0, c1, c2, p3))
            return Add(m_polygon, TCorner(p3));
        const QPointF q0 = Middle(p0, c1), q1 = Middle(c1, c2), q2 = Middle(c2, p3);
        const QPointF r0 = Middle(q0, q1), r1 = Middle(q1, q2), m = Middle(r0, r1);
        return Curve(p0, q0, r0, m, depth + 1) && Curve(m, r1, q2, p3, depth + 1);
    }
    // The subpath so far, cut to the view, into out.
    bool Flush(QPainterPath &out)
    {
        TPolygon polygon;
        polygon.swap(m_polygon);
        const TSide sides[] = {{true, false, m_view.left()},
                               {true, true, m_view.right()},
                               {false, false, m_view.top()},
                               {false, true, m_view.bottom()}};
        for (const TSide &side : sides) {
            if (polygon.size() < 2)
                return true; // nothing of it with an area is left
            TPolygon cut;
            if (!CutTo(side, polygon, cut))
                return false;
            polygon.swap(cut);
        }
        if (polygon.size() < 2)
            return true;
        out.moveTo(polygon.front().At);
        for (size_t i = 1; i <= polygon.size(); ++i) {
            const TCorner &c = polygon[i % polygon.size()];
            if (c.Curve)
                out.cubicTo(c.C1, c.C2, c.At);
            else if (i < polygon.size())
                out.lineTo(c.At);
        }
        out.closeSubpath();
        return true;
    }

private:
    bool Add(TPolygon &polygon, const TCorner &corner)
    {
        if (--m_work < 0)
            return false;
        polygon.push_back(corner);
        return true;
    }
    static bool Flat(const QPointF &p0, const QPointF &c1, const QPointF &c2, const QPointF &p3)
    {
        const QPointF d = p3 - p0;
        const double length = std::hypot(d.x(), d.y());
        const auto away = [&](const QPointF &c) {
            const QPointF v = c - p0;
            return length < 1e-9 ? std::hypot(v.x(), v.y())
                                 : std::abs(v.x() * d.y() - v.y() * d.x()) / length;
        };
        return away(c1) <= Flatness && away(c2) <= Flatness;
    }
    // One pass of polygon clipping: the parts outside the side become runs along its bound.
    // Every point inside keeps its winding number, since what is taken away and what is put in
    // its place together wind round no point inside.
    bool CutTo(const TSide &side, const TPolygon &in, TPolygon &out)
    {
        const TCorner *from = &in.back();
        for (const TCorner &to : in) {
            const bool fromInside = side.Inside(from->At);
            if (side.Inside(to.At)) {
                if (!fromInside && !Add(out, TCorner(side.Cross(from->At, to.At))))
                    return false;
                // A curve lies within the view with its ends; the rest of an edge cut here is straight.
                if (!Add(out, fromInside ? to : TCorner(to.At)))
                    return false;
            } else if (fromInside && !Add(out, TCorner(side.Cross(from->At, to.At)))) {
                return false;
            }
            from = &to;
        }
        return true;
    }

    const QRectF &m_view;
    int64_t &m_work;
    TPolygon m_polygon;
};
} // namespace

bool TSwfViewClip::Cut(const QPainterPath &path, const QTransform &matrix, int64_t &work,
                       QPainterPath &out) const
{
    out = QPainterPath();
    out.setFillRule(path.fillRule());
    TCutter cutter(m_view, work);
    QPointF last;
    bool ok = true;
    const int count = path.elementCount();
    for (int i = 0; i < count && ok; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const QPointF at = Bounded(matrix.map(QPointF(e.x, e.y)));
        switch (e.type) {
        case QPainterPath::MoveToElement:
            ok = cutter.Start(at, out);
            break;
        case QPainterPath::LineToElement:
            ok = cutter.Line(at);
            break;
        case QPainterPath::CurveToElement:
            if (i + 2 < count) {
                const QPainterPath::Element c2 = path.elementAt(i + 1), end = path.elementAt(i + 2);
                const QPointF to = Bounded(matrix.map(QPointF(end.x, end.y)));
                ok = cutter.Curve(last, at, Bounded(matrix.map(QPointF(c2.x, c2.y))), to);
                last = to;
                i += 2;
                continue;
            }
            break;
        case QPainterPath::CurveToDataElement:
            break;
        }
        last = at;
    }
    if (ok && cutter.Flush(out))
        return true;
    out = QPainterPath();
    return false;
}

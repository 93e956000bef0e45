/*
 * Reads shape records from a bit stream into groups of fill styles, line styles and edges, and
 * turns a group's edges into Qt paths for drawing. ReadShapeRecords tracks the pen position and
 * the current fill and line indices across style-change records, and starts a new group when new
 * style tables arrive. Each edge keeps the fills on both of its sides. The fill builders turn
 * every edge so its fill lies on its right and chain edges end to start into closed odd-even
 * outlines, one per fill style. Line paths are built per line style, joining edges that meet.
 * edgesLeft is a budget the caller passes in, and it shrinks with each stored edge.
 */
#include "platform/swf/TSwfShape.h"

#include <algorithm>
#include <unordered_map>

namespace {
// More edges than any drawing holds: a record stream past it is taken as damaged.
constexpr size_t MaxEdges = size_t(1) << 21;

TSwfRgba ReadColor(TSwfReader &in, bool alpha)
{
    return alpha ? in.Rgba() : in.Rgb();
}

// Coordinates add up modulo 2^32, as the file's fields do, so a hostile run of edges cannot overflow.
int32_t Add(int32_t a, int32_t b)
{
    // Unsigned addition wraps by definition, so for example Add(0x7FFFFFFF, 1) gives the most
    // negative int32 instead of undefined behaviour.
    return int32_t(uint32_t(a) + uint32_t(b));
}

uint64_t Key(int32_t x, int32_t y)
{
    // x fills the high 32 bits and y the low ones, so equal points give equal keys. Sorting by key
    // groups edges by x and then y, both compared as unsigned.
    return (uint64_t(uint32_t(x)) << 32) | uint32_t(y);
}

// An edge turned so that the fill lies on its right.
struct TDirected
{
    int32_t X0, Y0, CX, CY, X1, Y1;
    bool Curve;
};

void AddEdge(QPainterPath &path, const TDirected &e)
{
    if (e.Curve)
        path.quadTo(e.CX, e.CY, e.X1, e.Y1);
    else
        path.lineTo(e.X1, e.Y1);
}
} // namespace

TSwfFillStyle ReadFillStyle(TSwfReader &in, int version)
{
    TSwfFillStyle f;
    // A type that is neither solid, gradient nor bitmap fails the reader, and the callers' loops
    // stop on in.Ok().
    f.Type = in.U8();
    if (f.Type == SwfFillSolid) {
        // Alpha is present only from version 3 on; earlier colours are read as plain RGB.
        f.Color = ReadColor(in, version >= 3);
    } else if (f.IsGradient()) {
        f.Matrix = in.Matrix();
        f.Spread = uint8_t(in.UB(2));
        in.UB(2); // interpolation in linear light: drawn in plain RGB
        // The count is four bits, so there are at most 15 stops. A read failure ends the loop
        // early.
        const int count = int(in.UB(4));
        for (int i = 0; i < count && in.Ok(); ++i) {
            TSwfGradientStop s;
            s.Ratio = in.U8();
            s.Color = ReadColor(in, version >= 3);
            f.Stops.push_back(s);
        }
        if (f.Type == SwfFillFocal)
            f.Focal = std::clamp(in.Fixed8(), -1.0f, 1.0f);
    } else if (f.IsBitmap()) {
        f.BitmapId = in.U16();
        f.Matrix = in.Matrix();
    } else {
        in.Fail();
    }
    return f;
}

bool ReadFillStyles(TSwfReader &in, int version, std::vector<TSwfFillStyle> &out)
{
    int count = in.U8();
    // The 0xFF escape to a 16-bit count applies only from version 2. Line style counts below
    // always take it.
    if (count == 0xFF && version >= 2)
        count = in.U16();
    out.clear();
    for (int i = 0; i < count && in.Ok(); ++i)
        out.push_back(ReadFillStyle(in, version));
    return in.Ok();
}

bool ReadLineStyles(TSwfReader &in, int version, std::vector<TSwfLineStyle> &out)
{
    int count = in.U8();
    if (count == 0xFF)
        count = in.U16();
    out.clear();
    for (int i = 0; i < count && in.Ok(); ++i) {
        TSwfLineStyle l;
        l.Width = in.U16();
        if (version >= 4) {
            l.Cap = uint8_t(in.UB(2));
            l.Join = uint8_t(in.UB(2));
            l.HasFill = in.UB(1);
            const bool noH = in.UB(1), noV = in.UB(1);
            // A line counts as not scaling only when both the horizontal and the vertical flag are
            // set.
            l.NoScale = noH && noV;
            in.UB(1 + 5 + 1 + 2); // pixel hinting, reserved, no close, end cap (the start cap serves both)
            // The miter limit is present only for join type 2.
            if (l.Join == 2)
                l.Miter = in.Fixed8();
            if (l.HasFill)
                l.Fill = ReadFillStyle(in, version);
            else
                l.Color = in.Rgba();
        } else {
            l.Color = ReadColor(in, version >= 3);
        }
        out.push_back(l);
    }
    return in.Ok();
}

bool ReadShapeRecords(TSwfReader &in, int version, bool withStyles, TSwfShape &shape, size_t &edgesLeft)
{
    TSwfShapeGroup group;
    if (withStyles &&
        (!ReadFillStyles(in, version, group.Fills) || !ReadLineStyles(in, version, group.Lines)))
        return false;
    int fillBits = int(in.UB(4));
    int lineBits = int(in.UB(4));
    int32_t x = 0, y = 0;
    uint16_t fill0 = 0, fill1 = 0, line = 0;
    size_t edges = 0;
    // Each record starts with one type bit: 0 means a style change or the end, 1 means an edge.
    while (in.Ok()) {
        if (in.UB(1) == 0) {
            const uint32_t flags = in.UB(5);
            if (flags == 0)
                break;
            if (flags & 1) {
                const int n = int(in.UB(5));
                // A move is absolute, not relative to the current point.
                x = in.SB(n);
                y = in.SB(n);
            }
            if (flags & 2)
                fill0 = uint16_t(in.UB(fillBits));
            if (flags & 4)
                fill1 = uint16_t(in.UB(fillBits));
            if (flags & 8)
                line = uint16_t(in.UB(lineBits));
            // The current group is closed and a new one read with its own tables and bit widths.
            // The indices reset to 0 because they referred to the old tables.
            if ((flags & 16) && withStyles && version >= 2) {
                shape.Groups.push_back(std::move(group));
                group = TSwfShapeGroup();
                if (!ReadFillStyles(in, version, group.Fills) || !ReadLineStyles(in, version, group.Lines))
                    return false;
                fillBits = int(in.UB(4));
                lineBits = int(in.UB(4));
                fill0 = fill1 = line = 0;
            }
            continue;
        }
        TSwfEdge e;
        e.X0 = x;
        e.Y0 = y;
        e.Fill0 = fill0;
        e.Fill1 = fill1;
        e.Line = line;
        const bool straight = in.UB(1);
        // Delta fields are 2 to 17 bits wide.
        const int n = int(in.UB(4)) + 2;
        if (straight) {
            int32_t dx = 0, dy = 0;
            // The first flag means both deltas are present. Otherwise the next bit picks dy alone
            // or dx alone.
            if (in.UB(1)) {
                dx = in.SB(n);
                dy = in.SB(n);
            } else if (in.UB(1)) {
                dy = in.SB(n);
            } else {
                dx = in.SB(n);
            }
            x = Add(x, dx);
            y = Add(y, dy);
            // A straight edge gets its control point at its midpoint, rounded toward zero. From
            // (0,0) with dx=10 and dy=-5, the control point is (5,-2).
            e.CX = Add(e.X0, dx / 2);
            e.CY = Add(e.Y0, dy / 2);
        } else {
            e.Curve = true;
            // The control point is relative to the current point, and the anchor is relative to
            // the control point.
            e.CX = Add(x, in.SB(n));
            e.CY = Add(y, in.SB(n));
            x = Add(e.CX, in.SB(n));
            y = Add(e.CY, in.SB(n));
        }
        e.X1 = x;
        e.Y1 = y;
        // edges caps this stream at MaxEdges, and edgesLeft is the caller's remaining budget.
        // Exhausting either fails the reader, which ends the loop. An edge is stored only when all
        // its fields were read.
        if (++edges > MaxEdges || edgesLeft == 0) {
            in.Fail();
        } else if (in.Ok()) {
            --edgesLeft;
            group.Edges.push_back(e);
        }
    }
    // The last group is kept even when it is empty. The result is false when any read failed.
    shape.Groups.push_back(std::move(group));
    return in.Ok();
}

namespace {
QPainterPath Chain(const std::vector<TDirected> &directed)
{
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    const size_t n = directed.size();
    if (n == 0)
        return path;
    auto start = [&](size_t i) { return Key(directed[i].X0, directed[i].Y0); };
    // Edges sorted by their start point; each point keeps a cursor past its used edges, so
    // finding the next edge costs nothing however many edges meet at one point.
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return start(a) < start(b); });
    std::unordered_map<uint64_t, size_t> cursor;
    cursor.reserve(n);
    // Walking backward leaves each point's cursor at the first sorted position with that start.
    for (size_t pos = n; pos-- > 0;)
        cursor[start(order[pos])] = pos;
    std::vector<bool> used(n, false);
    auto next = [&](uint64_t point) -> size_t {
        auto it = cursor.find(point);
        if (it == cursor.end())
            return n;
        size_t &pos = it->second;
        // Cursors only move forward and persist between calls, so scanning over used edges costs
        // linear time in total.
        while (pos < n && start(order[pos]) == point && used[order[pos]])
            ++pos;
        return pos < n && start(order[pos]) == point ? order[pos] : n;
    };
    // Each unused edge starts a new outline, which follows end point to start point until it
    // returns to its origin or no unused edge starts there.
    for (size_t first = 0; first < n; ++first) {
        if (used[first])
            continue;
        const uint64_t origin = start(first);
        path.moveTo(directed[first].X0, directed[first].Y0);
        for (size_t at = first; at < n;) {
            used[at] = true;
            AddEdge(path, directed[at]);
            const uint64_t end = Key(directed[at].X1, directed[at].Y1);
            if (end == origin)
                break;
            at = next(end); // none left: the outline is closed straight back to its start
        }
        path.closeSubpath();
    }
    return path;
}

// Sorts each edge to the fills on its two sides, in one pass over the edges.
std::vector<std::vector<TDirected>> SortByFill(const std::vector<TSwfEdge> &edges, size_t styles)
{
    std::vector<std::vector<TDirected>> out(styles);
    for (const TSwfEdge &e : edges) {
        // Edges with the same fill on both sides bound no area, so they are dropped.
        if (e.Fill0 == e.Fill1)
            continue;
        // Fill indices are 1-based, with 0 meaning no fill, and out-of-range indices are ignored.
        // Fill1 edges keep their direction and Fill0 edges are reversed, so an edge between two
        // fills lands in both lists.
        if (e.Fill1 >= 1 && e.Fill1 <= styles)
            out[e.Fill1 - 1].push_back({e.X0, e.Y0, e.CX, e.CY, e.X1, e.Y1, e.Curve});
        if (e.Fill0 >= 1 && e.Fill0 <= styles)
            out[e.Fill0 - 1].push_back({e.X1, e.Y1, e.CX, e.CY, e.X0, e.Y0, e.Curve});
    }
    return out;
}
} // namespace

QPainterPath FillPath(const std::vector<TSwfEdge> &edges, uint16_t style)
{
    std::vector<TDirected> directed;
    for (const TSwfEdge &e : edges) {
        if (e.Fill0 == e.Fill1)
            continue;
        // This is the same turning as SortByFill, but collected for the one requested style only.
        if (e.Fill1 == style)
            directed.push_back({e.X0, e.Y0, e.CX, e.CY, e.X1, e.Y1, e.Curve});
        else if (e.Fill0 == style)
            directed.push_back({e.X1, e.Y1, e.CX, e.CY, e.X0, e.Y0, e.Curve});
    }
    return Chain(directed);
}

std::vector<TSwfGroupPaths> BuildPaths(const TSwfShape &shape)
{
    std::vector<TSwfGroupPaths> out;
    for (const TSwfShapeGroup &g : shape.Groups) {
        TSwfGroupPaths paths;
        // This gives one path per fill style, where position i holds style i+1.
        for (const std::vector<TDirected> &directed : SortByFill(g.Edges, g.Fills.size()))
            paths.Fills.push_back(Chain(directed));
        paths.Lines.resize(g.Lines.size());
        std::vector<bool> open(g.Lines.size(), false);
        std::vector<QPointF> last(g.Lines.size());
        for (const TSwfEdge &e : g.Edges) {
            if (e.Line == 0 || e.Line > g.Lines.size())
                continue;
            const size_t l = e.Line - 1;
            QPainterPath &p = paths.Lines[l];
            const QPointF from(e.X0, e.Y0);
            // A new subpath starts unless this style's previous edge ended where this one begins.
            // Edges that meet therefore form one polyline, and the stroker joins them.
            if (!open[l] || last[l] != from)
                p.moveTo(from);
            if (e.Curve)
                p.quadTo(e.CX, e.CY, e.X1, e.Y1);
            else
                p.lineTo(e.X1, e.Y1);
            open[l] = true;
            last[l] = QPointF(e.X1, e.Y1);
        }
        out.push_back(std::move(paths));
    }
    return out;
}

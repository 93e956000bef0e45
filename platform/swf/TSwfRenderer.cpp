#include "platform/swf/TSwfRenderer.h"

#include "platform/swf/TSwfBitmap.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace {
// Sprites inside sprites deeper than this are not drawn; a file that nests itself stops here.
constexpr int MaxNesting = 32;
// Masks inside masks deeper than this mask no further.
constexpr int MaxMasks = 8;
// Setting up the painting of a path costs about as much as 16 of its elements, and a pixel that
// its outline crosses a quarter of one.
constexpr int64_t Setup = 16;
constexpr double PixelsPerElement = 4;
// Blank space between a text field's border and its text, in twips.
constexpr double TextGutter = 40;
// The toolkit's pens refuse this width and more.
constexpr double MaxPenWidth = 32768;
// Glyphs this large in pixels and larger the painter draws as outlines rather than from its cache.
constexpr double LargestCachedGlyph = 64;
// Paths are cut this many pixels outside the image, so that no pixel of it meets a cut edge.
constexpr double ViewMargin = 2;

QImage Transformed(const QImage &source, const TSwfCxform &cx)
{
    QImage out = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < out.height(); ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb c = qUnpremultiply(row[x]);
            const TSwfRgba t =
                cx.Apply({uint8_t(qRed(c)), uint8_t(qGreen(c)), uint8_t(qBlue(c)), uint8_t(qAlpha(c))});
            row[x] = qPremultiply(qRgba(t.R, t.G, t.B, t.A));
        }
    }
    return out;
}

QGradient::Spread SpreadOf(uint8_t spread)
{
    return spread == 1   ? QGradient::ReflectSpread
           : spread == 2 ? QGradient::RepeatSpread
                         : QGradient::PadSpread;
}

bool AxisAligned(const QTransform &t)
{
    return t.m12() == 0 && t.m21() == 0;
}
} // namespace

void TSwfRenderer::Draw(QImage &image, const TSwfDisplayList &list, const QTransform &stage,
                        double pixelScale, TSwfWork &allowance)
{
    m_pixelScale = pixelScale;
    m_left = &allowance;
    m_refused = false;
    m_image = QRectF(0, 0, image.width(), image.height());
    m_view = TSwfViewClip(m_image.adjusted(-ViewMargin, -ViewMargin, ViewMargin, ViewMargin));
    m_imageArea = std::max(1.0, m_image.width() * m_image.height());
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    TContext c;
    c.Matrix = stage;
    DrawRange(p, list.begin(), list.end(), c);
}

void TSwfRenderer::DrawRange(QPainter &p, TIterator from, TIterator to, const TContext &c)
{
    for (TIterator it = from; it != to;) {
        const TSwfObject &o = it->second;
        ++it;
        if (o.ClipDepth == 0) {
            DrawObject(p, o, c);
            continue;
        }
        // A mask covers the objects above it up to its clip depth.
        TIterator end = it;
        while (end != to && end->first <= o.ClipDepth)
            ++end;
        if (c.Mask || c.Masks >= MaxMasks)
            DrawRange(p, it, end, c); // inside a mask, masked parts count in full
        else
            DrawMasked(p, o, it, end, c);
        it = end;
    }
}

void TSwfRenderer::DrawMasked(QPainter &p, const TSwfObject &mask, TIterator from, TIterator to,
                              const TContext &c)
{
    if (from == to)
        return;
    const QSize size(p.device()->width(), p.device()->height());
    // The mask and the layer under it are each a whole image more to make, fill and blend.
    if (!Spend(0, 8 * m_imageArea))
        return;
    TContext inner = c;
    ++inner.Masks;
    QImage maskImage(size, QImage::Format_ARGB32_Premultiplied);
    maskImage.fill(Qt::transparent);
    {
        QPainter mp(&maskImage);
        mp.setRenderHints(p.renderHints());
        TContext mc = inner;
        mc.Mask = true;
        DrawObject(mp, mask, mc);
    }
    QImage layer(size, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter lp(&layer);
        lp.setRenderHints(p.renderHints());
        DrawRange(lp, from, to, inner);
        lp.resetTransform();
        lp.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        lp.drawImage(0, 0, maskImage);
    }
    p.save();
    p.resetTransform();
    p.drawImage(0, 0, layer);
    p.restore();
}

void TSwfRenderer::DrawObject(QPainter &p, const TSwfObject &o, const TContext &c)
{
    if (!o.Character || c.Nesting > MaxNesting || !Spend(1))
        return;
    TContext child = c;
    child.Matrix = o.Matrix * c.Matrix;
    child.Cxform = c.Cxform.After(o.Cxform);
    if (!child.Mask && child.Cxform.Mult[3] <= 0 && child.Cxform.Add[3] <= 0)
        return; // fully transparent
    if (auto *shape = std::get_if<TSwfShapeDef>(o.Character)) {
        DrawShape(p, shape->Shape, shape->Paths, child);
    } else if (auto *morph = std::get_if<TSwfMorphDef>(o.Character)) {
        // Taking the shape between its ends costs as much as drawing it.
        if (!Spend(int64_t(morph->StartEdges.size())))
            return;
        const TSwfShape at = morph->At(o.Ratio);
        DrawShape(p, at, BuildPaths(at), child);
    } else if (std::holds_alternative<TSwfBitmapDef>(*o.Character)) {
        // A bitmap placed by itself: one pixel to 20 twips.
        TSwfFillStyle fill;
        fill.Type = SwfFillBitmapClip;
        fill.BitmapId = o.CharacterId;
        fill.Matrix = QTransform::fromScale(20, 20);
        if (const QImage *image = Bitmap(o.CharacterId)) {
            QPainterPath area;
            area.addRect(0, 0, image->width() * 20.0, image->height() * 20.0);
            FillWith(p, area, fill, child);
        }
    } else if (auto *text = std::get_if<TSwfTextDef>(o.Character)) {
        DrawText(p, *text, child);
    } else if (auto *edit = std::get_if<TSwfEditTextDef>(o.Character)) {
        DrawEditText(p, *edit, child);
    } else if (o.Sprite) {
        ++child.Nesting;
        DrawRange(p, o.Sprite->Objects.begin(), o.Sprite->Objects.end(), child);
    }
}

bool TSwfRenderer::Spend(int64_t edges, double pixels)
{
    const double areas = pixels / m_imageArea;
    if (!m_refused && edges <= m_left->Edges && areas <= m_left->Areas) {
        m_left->Edges -= edges;
        m_left->Areas -= areas;
        return true;
    }
    Refuse();
    return false;
}

void TSwfRenderer::Refuse()
{
    m_refused = true;
    m_damaged = true;
    m_left->Edges = std::max<int64_t>(0, m_left->Edges);
}

bool TSwfRenderer::SpendOn(const QPainterPath &path, const QTransform &matrix, int times, double pixels)
{
    const int64_t elements = Setup + path.elementCount();
    if (m_refused || elements * times > m_left->Edges)
        return Spend(elements * times, pixels);
    double crossed = 0;
    QPointF last;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const QPointF at = matrix.map(QPointF(e.x, e.y));
        if (!e.isMoveTo()) {
            const double x0 = std::max(std::min(last.x(), at.x()), 0.0);
            const double x1 = std::min(std::max(last.x(), at.x()), m_image.width());
            const double y0 = std::max(std::min(last.y(), at.y()), 0.0);
            const double y1 = std::min(std::max(last.y(), at.y()), m_image.height());
            if (x0 <= x1 && y0 <= y1)
                crossed += x1 - x0 + y1 - y0;
        }
        last = at;
    }
    if (Spend((elements + int64_t(crossed / PixelsPerElement)) * times, pixels))
        return true;
    m_left->Edges = 0; // the frame's work is spent on finding that out
    return false;
}

double TSwfRenderer::Cover(const QRectF &rect, const QTransform &matrix, double margin) const
{
    const QRectF on = matrix.mapRect(rect).adjusted(-margin, -margin, margin, margin) & m_image;
    return on.isEmpty() ? 0 : on.width() * on.height();
}

bool TSwfRenderer::ToView(const QPainterPath &path, const QTransform &matrix, QPainterPath &shown,
                          QTransform &transform)
{
    if (m_view.Holds(matrix.mapRect(path.controlPointRect()))) {
        shown = path;
        transform = matrix;
        return true;
    }
    // Mapping and cutting an element costs about as much as drawing it.
    if (!Spend(Setup + path.elementCount()))
        return false;
    if (!m_view.Cut(path, matrix, m_left->Edges, shown)) {
        Refuse();
        return false;
    }
    transform = QTransform();
    return true;
}

bool TSwfRenderer::Fill(QPainter &p, const QPainterPath &path, const QTransform &matrix, const QBrush &brush,
                        double pixels)
{
    QPainterPath shown;
    QTransform transform;
    if (!ToView(path, matrix, shown, transform) || !SpendOn(shown, transform, 1, pixels))
        return false;
    QBrush onImage = brush;
    if (transform != matrix) // cut in the image's own pixels: the brush goes along
        onImage.setTransform(brush.transform() * matrix);
    p.setTransform(transform);
    p.fillPath(shown, onImage);
    return true;
}

bool TSwfRenderer::ClipTo(QPainter &p, const QPainterPath &path, const QTransform &matrix)
{
    QPainterPath shown;
    QTransform transform;
    if (!ToView(path, matrix, shown, transform))
        return false;
    p.setTransform(transform);
    p.setClipPath(shown, Qt::IntersectClip);
    return true;
}

void TSwfRenderer::DrawShape(QPainter &p, const TSwfShape &shape, const std::vector<TSwfGroupPaths> &paths,
                             const TContext &c)
{
    for (size_t g = 0; g < shape.Groups.size() && g < paths.size(); ++g) {
        const TSwfShapeGroup &group = shape.Groups[g];
        for (size_t f = 0; f < group.Fills.size() && f < paths[g].Fills.size(); ++f)
            if (!paths[g].Fills[f].isEmpty())
                FillWith(p, paths[g].Fills[f], group.Fills[f], c);
        if (c.Mask)
            continue;
        for (size_t l = 0; l < group.Lines.size() && l < paths[g].Lines.size(); ++l)
            Stroke(p, paths[g].Lines[l], group.Lines[l], c);
    }
}

QBrush TSwfRenderer::MakeBrush(const TSwfFillStyle &style, const TContext &c, double &opacity)
{
    opacity = 1;
    if (c.Mask)
        return QBrush(Qt::white);
    if (style.Type == SwfFillSolid)
        return QBrush(c.Cxform.Apply(style.Color).ToQColor());
    if (style.IsGradient()) {
        QGradientStops stops;
        for (const TSwfGradientStop &s : style.Stops)
            stops.append({s.Ratio / 255.0, c.Cxform.Apply(s.Color).ToQColor()});
        std::stable_sort(stops.begin(), stops.end(), [](auto &a, auto &b) { return a.first < b.first; });
        QGradient gradient;
        if (style.Type == SwfFillLinear)
            gradient = QLinearGradient(-16384, 0, 16384, 0);
        else
            gradient = QRadialGradient(QPointF(0, 0), 16384, QPointF(style.Focal * 16384, 0));
        gradient.setStops(stops);
        gradient.setSpread(SpreadOf(style.Spread));
        QBrush brush(gradient);
        brush.setTransform(style.Matrix);
        return brush;
    }
    const QImage *image = Bitmap(style.BitmapId);
    if (!image)
        return QBrush(Qt::NoBrush);
    QBrush brush;
    if (c.Cxform.IsIdentity()) {
        brush = QBrush(*image);
    } else if (c.Cxform.IsAlphaOnly()) {
        opacity = std::min(1.0, c.Cxform.Mult[3] / 256.0);
        brush = QBrush(*image);
    } else {
        // Each pixel taken through the colour transform costs about an element.
        if (!Spend(int64_t(image->width()) * image->height()))
            return QBrush(Qt::NoBrush);
        brush = QBrush(Transformed(*image, c.Cxform));
    }
    brush.setTransform(style.Matrix);
    return brush;
}

void TSwfRenderer::FillWith(QPainter &p, const QPainterPath &path, const TSwfFillStyle &style,
                            const TContext &c)
{
    double opacity;
    const QBrush brush = MakeBrush(style, c, opacity);
    if (brush.style() == Qt::NoBrush)
        return;
    QPainterPath area = path;
    bool clipped = false;
    if (style.IsBitmap() && !c.Mask) {
        p.setRenderHint(QPainter::SmoothPixmapTransform, style.Smooth());
        if (style.Clipped()) {
            // A clipped bitmap covers its own rectangle and nothing around it.
            const QRectF pixels(Bitmap(style.BitmapId)->rect());
            if (!AxisAligned(style.Matrix)) {
                // General path clipping is far too slow for a hostile outline; the painter's
                // clip is quick, at the price of a hard edge on turned pictures.
                QPainterPath box;
                box.addPolygon(style.Matrix.map(QPolygonF(pixels)));
                box.closeSubpath();
                p.save();
                clipped = true;
                if (!ClipTo(p, box, c.Matrix)) {
                    p.restore();
                    return;
                }
            } else if (const QRectF box = style.Matrix.mapRect(pixels); !box.contains(path.boundingRect())) {
                // Intersecting costs about as much again as drawing the outline.
                if (!Spend(Setup + path.elementCount()))
                    return;
                QPainterPath rect;
                rect.addRect(box);
                area = path.intersected(rect);
            }
        }
    }
    p.setOpacity(opacity);
    Fill(p, area, c.Matrix, brush, Cover(path.controlPointRect(), c.Matrix));
    p.setOpacity(1);
    if (clipped)
        p.restore();
}

void TSwfRenderer::Stroke(QPainter &p, const QPainterPath &path, const TSwfLineStyle &style,
                          const TContext &c)
{
    if (path.isEmpty())
        return;
    // Strokes thinner than a pixel on the screen are drawn one pixel wide.
    const double scale = std::sqrt(std::abs(c.Matrix.determinant()));
    const double onScreen = style.NoScale ? style.Width / 20.0 * m_pixelScale : style.Width * scale;
    // The stroke's outline runs along both sides of the path.
    if (!SpendOn(path, c.Matrix, 2, Cover(path.controlPointRect(), c.Matrix, std::max(1.0, onScreen) / 2)))
        return;
    bool cosmetic = style.NoScale || onScreen < 1;
    double width = cosmetic ? std::max(1.0, onScreen) : style.Width;
    // The pen takes widths below MaxPenWidth only. A wider stroke is drawn in units k times
    // larger, which the painter's transform makes good; a width on the image (cosmetic) is
    // drawn in the image's own units, the outline taken there first.
    QPainterPath outline = path;
    QTransform matrix = c.Matrix, toUnits;
    if (width >= MaxPenWidth) {
        double k = 2;
        while (width / k >= MaxPenWidth)
            k *= 2;
        toUnits = (cosmetic ? c.Matrix : QTransform()) * QTransform::fromScale(1 / k, 1 / k);
        matrix = QTransform::fromScale(k, k) * (cosmetic ? QTransform() : c.Matrix);
        outline = toUnits.map(path);
        width /= k;
        cosmetic = false;
    }
    double opacity = 1;
    QPen pen;
    if (style.HasFill) {
        QBrush brush = MakeBrush(style.Fill, c, opacity);
        brush.setTransform(brush.transform() * toUnits);
        pen.setBrush(brush);
    } else {
        pen.setColor(c.Cxform.Apply(style.Color).ToQColor());
    }
    pen.setCosmetic(cosmetic);
    pen.setWidthF(width);
    pen.setCapStyle(style.Cap == 1 ? Qt::FlatCap : style.Cap == 2 ? Qt::SquareCap : Qt::RoundCap);
    pen.setJoinStyle(style.Join == 1 ? Qt::BevelJoin : style.Join == 2 ? Qt::MiterJoin : Qt::RoundJoin);
    pen.setMiterLimit(style.Miter);
    p.setOpacity(opacity);
    // How far past its path the stroke reaches on the image: half its width, more at square caps
    // and miters.
    const double half = std::max(1.0, onScreen) / 2;
    const double corners =
        std::max(style.Cap == 2 ? M_SQRT2 : 1.0, style.Join == 2 ? double(style.Miter) : 1.0);
    const double reach = half * corners + 1;
    const QRectF bounds = c.Matrix.mapRect(path.controlPointRect()).adjusted(-reach, -reach, reach, reach);
    if (half <= 0.5 || m_view.Holds(bounds)) {
        // A line a pixel wide goes to the painter's own line drawer, which leaves out what lies
        // off the image.
        p.setTransform(matrix);
        p.strokePath(outline, pen);
    } else {
        // A wider stroke that reaches past the view: its outline, joins and caps in it, is cut to
        // the view and filled (the painter would walk all of it). A width on the image is taken
        // on the image.
        const QPainterPathStroker stroker(pen);
        QTransform shapeMatrix = matrix;
        QBrush brush = pen.brush();
        QPainterPath shape;
        if (pen.isCosmetic()) {
            shape = stroker.createStroke(matrix.map(outline));
            brush.setTransform(brush.transform() * matrix);
            shapeMatrix = QTransform();
        } else {
            shape = stroker.createStroke(outline);
        }
        if (Spend(shape.elementCount()))
            Fill(p, shape, shapeMatrix, brush, 0);
    }
    p.setOpacity(1);
}

void TSwfRenderer::DrawText(QPainter &p, const TSwfTextDef &text, const TContext &c)
{
    for (const TSwfGlyph &g : text.Glyphs) {
        const TSwfFontDef *font = Font(g.FontId);
        if (!font || g.Index >= font->Glyphs.size() || font->Glyphs[g.Index].isEmpty())
            continue;
        const double scale = g.Height / font->EmSize;
        const QTransform at = QTransform(scale, 0, 0, scale, g.X, g.Y) * text.Matrix * c.Matrix;
        const QPainterPath &glyph = font->Glyphs[g.Index];
        if (!Fill(p, glyph, at, c.Mask ? QColor(Qt::white) : c.Cxform.Apply(g.Color).ToQColor(),
                  Cover(glyph.controlPointRect(), at)))
            return;
    }
}

void TSwfRenderer::DrawEditText(QPainter &p, const TSwfEditTextDef &text, const TContext &c)
{
    p.setTransform(c.Matrix);
    const QRectF box(text.Bounds.XMin, text.Bounds.YMin, double(text.Bounds.Width()),
                     double(text.Bounds.Height()));
    if (!Spend(1, Cover(box, c.Matrix)))
        return;
    QPainterPath field;
    field.addRect(box);
    if (text.Border && !c.Mask) {
        if (!Fill(p, field, c.Matrix, c.Cxform.Apply({255, 255, 255, 255}).ToQColor(), 0))
            return;
        // A hairline, which the painter's line drawer keeps to the image.
        p.setTransform(c.Matrix);
        p.setPen(QPen(c.Cxform.Apply({0, 0, 0, 255}).ToQColor(), 0));
        p.drawRect(box);
        p.setPen(Qt::NoPen);
    }
    if (text.Text.isEmpty())
        return;
    const QColor color = c.Mask ? QColor(Qt::white) : c.Cxform.Apply(text.Color).ToQColor();
    const double size = text.Height;
    // Embedded outlines when the field asks for them and the font has them, else a system font.
    const TSwfFontDef *font = text.HasFont ? Font(text.FontId) : nullptr;
    const bool outlines = text.UseOutlines && font && !font->Codes.empty();
    QFont deviceFont(QStringLiteral("DejaVu Sans"));
    deviceFont.setPixelSize(std::max(1, int(size)));
    const QFontMetricsF metrics(deviceFont);
    const double emScale = outlines ? size / font->EmSize : 0;
    auto glyphOf = [&](QChar ch) -> int {
        auto it = font->GlyphOfCode.find(ch.unicode());
        return it == font->GlyphOfCode.end() ? -1 : it->second;
    };
    auto advance = [&](QChar ch) -> double {
        if (!outlines)
            return metrics.horizontalAdvance(ch);
        const int g = glyphOf(ch);
        if (g < 0)
            return size / 3;
        if (size_t(g) < font->Advances.size())
            return font->Advances[g] * emScale;
        return font->Glyphs[g].boundingRect().right() * emScale + size / 10;
    };
    auto width = [&](const QString &s) {
        double w = 0;
        for (QChar ch : s)
            w += advance(ch);
        return w;
    };
    const double left = box.left() + TextGutter + text.LeftMargin;
    const double right = box.right() - TextGutter - text.RightMargin;
    // Lines of the text, broken at words where the field wraps.
    QStringList lines;
    for (const QString &para : text.Text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        if (!text.WordWrap) {
            lines << para;
            continue;
        }
        QString line;
        double used = 0;
        const double space = advance(QLatin1Char(' '));
        for (const QString &word : para.split(QLatin1Char(' '))) {
            const double w = width(word);
            if (!line.isEmpty() && used + space + w > right - left - text.Indent) {
                lines << line;
                line = word;
                used = w;
            } else {
                if (!line.isEmpty()) {
                    used += space;
                    line += QLatin1Char(' ');
                }
                used += w;
                line += word;
            }
        }
        lines << line;
    }
    const double ascent = outlines && font->Ascent > 0 ? font->Ascent * emScale : metrics.ascent();
    const double step = (outlines ? size : metrics.height()) + text.Leading;
    double baseline = box.top() + TextGutter + ascent;
    // Text larger on the image than the painter keeps glyphs for is drawn by it as outlines, which
    // go through Fill.
    const bool large =
        deviceFont.pixelSize() * std::sqrt(std::abs(c.Matrix.determinant())) >= LargestCachedGlyph;
    p.save();
    if (AxisAligned(c.Matrix)) {
        p.setTransform(c.Matrix);
        p.setClipRect(box, Qt::IntersectClip);
    } else if (!ClipTo(p, field, c.Matrix)) {
        p.restore();
        return;
    }
    for (int i = 0; i < lines.size(); ++i, baseline += step) {
        if (baseline - ascent > box.bottom())
            break; // the rest lies below the field
        const QString &line = lines[i];
        const double indent = i == 0 ? text.Indent : 0;
        const double w = width(line);
        double x = left + indent;
        if (text.Align == 1)
            x = right - w;
        else if (text.Align == 2)
            x = left + indent + (right - left - indent - w) / 2;
        if (!Spend(int64_t(line.size()) * (outlines ? 16 : 64)))
            break; // a glyph costs about as much as that many edges
        if (!outlines && !large) {
            p.setTransform(c.Matrix);
            p.setFont(deviceFont);
            p.setPen(color);
            p.drawText(QPointF(x, baseline), line);
            continue;
        }
        if (!outlines) {
            QPainterPath glyphs;
            glyphs.addText(QPointF(x, baseline), deviceFont, line);
            if (!Fill(p, glyphs, c.Matrix, color, 0))
                break;
            continue;
        }
        bool drawn = true;
        for (QChar ch : line) {
            const int g = glyphOf(ch);
            if (g >= 0)
                drawn = Fill(p, font->Glyphs[g], QTransform(emScale, 0, 0, emScale, x, baseline) * c.Matrix,
                             color, 0);
            if (!drawn)
                break;
            x += advance(ch);
        }
        if (!drawn)
            break;
    }
    p.restore();
}

const QImage *TSwfRenderer::Bitmap(uint16_t id)
{
    auto it = m_dictionary.find(id);
    if (it == m_dictionary.end())
        return nullptr;
    TSwfDictionaryEntry &e = it->second;
    const auto *def = std::get_if<TSwfBitmapDef>(e.Character);
    if (!def)
        return nullptr;
    if (!e.Decoded) {
        e.Image = DecodeSwfBitmap(*def, m_movie.JpegTables);
        e.Decoded = true;
        if (e.Image.isNull())
            m_damaged = true;
    }
    return e.Image.isNull() ? nullptr : &e.Image;
}

const TSwfFontDef *TSwfRenderer::Font(uint16_t id) const
{
    auto it = m_dictionary.find(id);
    return it == m_dictionary.end() ? nullptr : std::get_if<TSwfFontDef>(it->second.Character);
}

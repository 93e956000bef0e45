#include "platform/TTextLayer.h"

#include "platform/TBitmapBlend.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
void FillNoise(TBitmap24 &bitmap)
{
    uint32_t x = 2463534242u;
    uint8_t *p = bitmap.Bits();
    for (size_t i = 0; i < bitmap.ByteCount(); ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        p[i] = uint8_t(x >> 8);
    }
}

// What the painter drew white on the black scratch, whose top-left pixel lies at (left, top)
// of the layer: the coverage of its non-zero pixels, cropped to them.
TTextLayer::TMask CropCoverage(const TBitmap24 &scratch, int left, int top)
{
    int x0 = scratch.Width(), y0 = scratch.Height(), x1 = -1, y1 = -1;
    for (int y = 0; y < scratch.Height(); ++y) {
        const uint8_t *row = scratch.Row(y);
        for (int x = 0; x < scratch.Width(); ++x)
            if (row[3 * x] != 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    }
    TTextLayer::TMask mask;
    if (x1 < 0)
        return mask;
    mask.X = left + x0;
    mask.Y = top + y0;
    mask.W = x1 - x0 + 1;
    mask.H = y1 - y0 + 1;
    // White on black: each channel holds the coverage, so the rows are kept as they are, each
    // followed by a vector of coverage 0 that a row's last vector may read.
    mask.Stride = 3 * mask.W + 16;
    mask.Coverage.assign(size_t(mask.Stride) * size_t(mask.H), 0);
    for (int y = 0; y < mask.H; ++y)
        std::copy_n(scratch.Row(y0 + y) + 3 * x0, 3 * mask.W, mask.Coverage.data() + size_t(y) * mask.Stride);
    return mask;
}

#if defined(__SSE2__)
// BlendChannel(c, d, k) for 16 bytes of the row d.
inline void BlendSixteen(uint8_t *d, const uint8_t *k, const uint8_t *c)
{
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255), half = _mm_set1_epi16(127),
                  one = _mm_set1_epi16(1);
    const auto blend = [&](__m128i cw, __m128i dw, __m128i aw) {
        const __m128i v = _mm_add_epi16(
            _mm_add_epi16(_mm_mullo_epi16(cw, aw), _mm_mullo_epi16(dw, _mm_sub_epi16(full, aw))), half);
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, one), _mm_srli_epi16(v, 8)), 8);
    };
    const __m128i cv = _mm_loadu_si128(reinterpret_cast<const __m128i *>(c));
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i *>(d));
    const __m128i av = _mm_loadu_si128(reinterpret_cast<const __m128i *>(k));
    const __m128i lo =
        blend(_mm_unpacklo_epi8(cv, zero), _mm_unpacklo_epi8(dv, zero), _mm_unpacklo_epi8(av, zero));
    const __m128i hi =
        blend(_mm_unpackhi_epi8(cv, zero), _mm_unpackhi_epi8(dv, zero), _mm_unpackhi_epi8(av, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(d), _mm_packus_epi16(lo, hi));
}
#endif

// The mask placed at (dx, dy) over the target, each byte blended towards the colour pattern
// (blue, green, red, repeated) by its coverage; coverage 0 keeps the byte, 255 takes the colour.
void BlendMask(TBitmap24 &target, const TTextLayer::TMask &m, int dx, int dy, const uint8_t *pattern)
{
    const int x0 = std::max(0, -(m.X + dx)), y0 = std::max(0, -(m.Y + dy));
    const int x1 = std::min(m.W, target.Width() - (m.X + dx)),
              y1 = std::min(m.H, target.Height() - (m.Y + dy));
    if (x1 <= x0)
        return;
    const int n = 3 * (x1 - x0);
    const uint8_t *end = target.Bits() + target.ByteCount();
    for (int y = y0; y < y1; ++y) {
        const uint8_t *k = m.Coverage.data() + size_t(y) * m.Stride + 3 * x0;
        uint8_t *row = target.Row(m.Y + dy + y) + 3 * (m.X + dx + x0);
#if defined(__SSE2__)
        // Sixteen bytes at a time in 16-bit lanes. The last vector may reach past the row: the
        // bytes there get coverage 0 and keep their values; only at the bitmap's end does the
        // tail go through a buffer. Coverage 0 keeps the bytes and 255 gives the colour itself,
        // so sixteen bytes of either need no arithmetic.
        const uint8_t *c = pattern;
        int j = 0;
        const __m128i none = _mm_setzero_si128(), full = _mm_set1_epi8(char(0xFF));
        for (; j + 16 <= n; j += 16) {
            const __m128i kv = _mm_loadu_si128(reinterpret_cast<const __m128i *>(k + j));
            if (_mm_movemask_epi8(_mm_cmpeq_epi8(kv, full)) == 0xFFFF)
                _mm_storeu_si128(reinterpret_cast<__m128i *>(row + j),
                                 _mm_loadu_si128(reinterpret_cast<const __m128i *>(c)));
            else if (_mm_movemask_epi8(_mm_cmpeq_epi8(kv, none)) != 0xFFFF)
                BlendSixteen(row + j, k + j, c);
            c = c == pattern + 32 ? pattern : c + 16;
        }
        if (j < n) {
            alignas(16) uint8_t a[16] = {};
            const uint8_t *tail = k + j;
            if (x1 < m.W) {
                std::copy_n(k + j, n - j, a);
                tail = a;
            }
            if (row + j + 16 <= end) {
                BlendSixteen(row + j, tail, c);
            } else {
                alignas(16) uint8_t d[16] = {};
                std::copy_n(row + j, n - j, d);
                std::copy_n(k + j, n - j, a);
                BlendSixteen(d, a, c);
                std::copy_n(d, n - j, row + j);
            }
        }
#else
        for (int j = 0; j < n; ++j)
            row[j] = BlendChannel(pattern[j % 3], row[j], k[j]);
#endif
    }
}

// The painter's divisions: by 255 (also its byte product), by 65535, and from 16 bits to 8.
inline unsigned Div255(unsigned x)
{
    return (x + (x >> 8) + 0x80) >> 8;
}
inline unsigned Div65535(unsigned x)
{
    return (x + (x >> 16) + 0x8000u) >> 16;
}
inline unsigned Div257(unsigned x)
{
    return (x - (x >> 8) + 0x80) >> 8;
}

// A colour as the painter fills an outline with it, by coverage k: each channel premultiplied in
// 16 bits and brought back to 8, times k; and the part of a byte beneath that remains.
struct TFillColour
{
    uint8_t Channel[3][256];
    uint8_t Rest[256];
    TFillColour(const uint8_t *bgr, unsigned alpha)
    {
        for (int i = 0; i < 3; ++i) {
            const unsigned c =
                Div257(alpha == 255 ? bgr[i] * 257u : Div65535(bgr[i] * 257u * (alpha * 257u)));
            for (unsigned k = 0; k < 256; ++k)
                Channel[i][k] = uint8_t(Div255(c * k));
        }
        for (unsigned k = 0; k < 256; ++k)
            Rest[k] = uint8_t(255 - Div255(alpha * k));
    }
};

// Mask m (one byte a pixel, at its own place on the target) blended in the colour.
void BlendCoverage(TBitmap24 &target, const TTextLayer::TMask &m, const TFillColour &c)
{
    const int x0 = std::max(0, -m.X), y0 = std::max(0, -m.Y);
    const int x1 = std::min(m.W, target.Width() - m.X), y1 = std::min(m.H, target.Height() - m.Y);
    for (int y = y0; y < y1; ++y) {
        const uint8_t *k = m.Coverage.data() + size_t(y) * m.Stride;
        uint8_t *p = target.Row(m.Y + y) + 3 * m.X;
        for (int x = x0; x < x1; ++x) {
            const unsigned a = k[x];
            if (a == 0)
                continue;
            const unsigned rest = c.Rest[a];
            uint8_t *px = p + 3 * x;
            px[0] = uint8_t(c.Channel[0][a] + Div255(px[0] * rest));
            px[1] = uint8_t(c.Channel[1][a] + Div255(px[1] * rest));
            px[2] = uint8_t(c.Channel[2][a] + Div255(px[2] * rest));
        }
    }
}
} // namespace

std::unique_ptr<TTextLayer> TTextLayer::Canvas(const TFontSpec &font, const QString &text, int rectWidth,
                                               uint32_t format)
{
    std::unique_ptr<TTextLayer> layer(new TTextLayer);
    layer->m_isCanvas = true;
    layer->m_font = font;
    layer->m_font.Color = 0;
    layer->m_text = text;
    layer->m_rectWidth = rectWidth;
    layer->m_format = format;
    return layer;
}

std::unique_ptr<TTextLayer> TTextLayer::Argb(eTextHint hint, const QString &family, float points, int style,
                                             const QString &text, const TRectF &r, int alignment)
{
    std::unique_ptr<TTextLayer> layer(new TTextLayer);
    layer->m_isCanvas = false;
    layer->m_hint = hint;
    layer->m_family = family;
    layer->m_points = points;
    layer->m_style = style;
    layer->m_text = text;
    layer->m_rect = r;
    layer->m_alignment = alignment;
    return layer;
}

TTextLayer::~TTextLayer() = default;

bool TTextLayer::IsCanvas(const TFontSpec &font, const QString &text, int rectWidth, uint32_t format) const
{
    TFontSpec uncoloured = font;
    uncoloured.Color = 0;
    return m_isCanvas && m_font == uncoloured && m_text == text && m_rectWidth == rectWidth &&
           m_format == format;
}

bool TTextLayer::IsArgb(eTextHint hint, const QString &family, float points, int style, const QString &text,
                        const TRectF &r, int alignment) const
{
    int dx = 0, dy = 0;
    return !m_isCanvas && m_hint == hint && m_family == family && m_points == points && m_style == style &&
           m_text == text && m_alignment == alignment && WholeShift(r, dx, dy);
}

bool TTextLayer::WholeShift(const TRectF &r, int &dx, int &dy) const
{
    // Only a shift by whole pixels keeps every glyph's position within its pixel.
    const float fx = r.X - m_rect.X, fy = r.Y - m_rect.Y;
    if (r.Width != m_rect.Width || r.Height != m_rect.Height || !(std::abs(fx) < 1e6f) ||
        !(std::abs(fy) < 1e6f) || fx != std::trunc(fx) || fy != std::trunc(fy) || m_rect.X + fx != r.X ||
        m_rect.Y + fy != r.Y)
        return false;
    dx = int(fx);
    dy = int(fy);
    return true;
}

void TTextLayer::DrawCanvas(TBitmap24 &target, const TRect &r, uint32_t color)
{
    if (r.Width() != m_rectWidth) {
        TFontSpec font = m_font;
        font.Color = color;
        DrawCanvasText(target, font, m_text, r, m_format);
        return;
    }
    Draw(target, r.Left, r.Top, color);
}

void TTextLayer::DrawArgb(TBitmap24 &target, const TRectF &r, uint32_t argb)
{
    if ((argb >> 24) == 0 || target.IsEmpty())
        return;
    int dx = 0, dy = 0;
    if (!WholeShift(r, dx, dy)) {
        PaintArgb(target, r, argb);
        return;
    }
    Draw(target, dx, dy, argb);
}

void TTextLayer::PaintDirect(TBitmap24 &target, int dx, int dy, uint32_t color)
{
    if (m_isCanvas) {
        TFontSpec font = m_font;
        font.Color = color;
        DrawCanvasText(target, font, m_text, {dx, dy, dx + m_rectWidth, dy}, m_format);
    } else {
        PaintArgb(target, {m_rect.X + float(dx), m_rect.Y + float(dy), m_rect.Width, m_rect.Height}, color);
    }
}

const TArgbTextMeasure &TTextLayer::Measure()
{
    // The text measured once: what DrawArgbText measures on every call.
    if (!m_measured) {
        TBitmap24 device(1, 1);
        m_measure = MeasureArgbText(device.Image(), m_hint, m_family, m_points, m_style, m_text);
        m_measured = true;
    }
    return m_measure;
}

void TTextLayer::PaintArgb(TBitmap24 &target, const TRectF &r, uint32_t argb)
{
    // DrawArgbText with the kept measures.
    if (m_text.isEmpty() || target.IsEmpty() || (argb >> 24) == 0)
        return;
    const TTextPlacement placement = PlaceMeasuredArgbText(Measure(), r, m_alignment);
    const QColor color = QColor::fromRgba(argb);
    if (!m_built)
        BuildMasks();
    // Glyphs from the cache are drawn from the lines shaped once, at the origins in 64ths of a
    // pixel that the painter takes; underline, strike-out and filled outlines as text.
    if (!m_reproducible || m_filled) {
        DrawPlacedText(target, placement, color);
        return;
    }
    QImage image = target.Image();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, placement.Antialiased);
    painter.setPen(color);
    for (size_t i = 0; i < m_shaped.size(); ++i) {
        const QPointF o = placement.Origins[i];
        const QPointF at(std::trunc(o.x() * 64) / 64, std::trunc(o.y() * 64) / 64 - m_shaped[i].Ascent);
        for (const QGlyphRun &run : m_shaped[i].Runs)
            painter.drawGlyphRun(at, run);
    }
}

void TTextLayer::Draw(TBitmap24 &target, int dx, int dy, uint32_t color)
{
    if (m_text.isEmpty() || target.IsEmpty())
        return;
    const eModel model = ModelFor(color);
    if (model == eModel::Direct || !ShiftKeepsPositions(dx, dy))
        PaintDirect(target, dx, dy, color);
    else
        Compose(target, dx, dy, color, model);
}

TTextLayer::TShapedLine TTextLayer::ShapeLine(const QString &text, const QFont &font, const QImage &device)
{
    QTextLayout layout(text, font, &device);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid())
        return {};
    return {layout.glyphRuns(), line.ascent(), true};
}

void TTextLayer::BuildMasks()
{
    m_built = true;
    TBitmap24 device(1, 1);
    const QImage deviceImage = device.Image();
    m_placement = m_isCanvas ? PlaceCanvasText(m_font, m_text, {0, 0, m_rectWidth, 0}, m_format)
                             : PlaceMeasuredArgbText(Measure(), m_rect, m_alignment);
    const TTextPlacement &placement = m_placement;
    // Underline and strike-out are drawn as rectangles of their own.
    if (placement.Font.underline() || placement.Font.strikeOut())
        return;
    // Larger glyphs are filled as outlines, not taken from the glyph cache.
    const double pixels = placement.Font.pixelSize() > 0
                              ? placement.Font.pixelSize()
                              : placement.Font.pointSizeF() * deviceImage.logicalDpiY() / 72.0;
    const int cached = qEnvironmentVariableIntValue("QT_MAX_CACHED_GLYPH_SIZE");
    m_filled = pixels >= (cached > 0 ? cached : 64);
    if (m_filled && m_isCanvas)
        return;
    m_lines.assign(size_t(placement.Lines.size()), {});
    if (!m_filled && !m_isCanvas)
        for (const QString &line : placement.Lines) {
            m_shaped.push_back(ShapeLine(line, placement.Font, deviceImage));
        }
    m_bounds = {0, 0, 0, 0};
    bool any = false;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        LineMasks(i, 0);
        const TRect &b = m_lines[i].Bounds[0];
        if (b.Right <= b.Left)
            continue;
        m_bounds = any ? TRect{std::min(m_bounds.Left, b.Left), std::min(m_bounds.Top, b.Top),
                               std::max(m_bounds.Right, b.Right), std::max(m_bounds.Bottom, b.Bottom)}
                       : b;
        any = true;
    }
    m_reproducible = true;
}

int TTextLayer::RegimeOf(size_t line, int dx, int dy) const
{
    // Only an origin between pixels' 64ths moves when truncated the other way.
    const QPointF o = m_placement.Origins[line];
    const auto between = [](double v) { return v * 64 != std::floor(v * 64); };
    return (o.x() + dx < 0 && between(o.x()) ? 1 : 0) | (o.y() + dy < 0 && between(o.y()) ? 2 : 0);
}

const std::vector<TTextLayer::TMask> &TTextLayer::LineMasks(size_t line, int regime)
{
    TLineMasks &masks = m_lines[line];
    if (masks.Built[regime])
        return masks.Masks[regime];
    masks.Built[regime] = true;
    std::vector<TMask> &out = masks.Masks[regime];
    const TTextPlacement &placement = m_placement;
    TBitmap24 device(1, 1);
    const QImage deviceImage = device.Image();
    const QFontMetricsF metrics(placement.Font, &deviceImage);
    // Room around each glyph for overhangs, italics and anti-aliasing.
    const int margin = int(std::ceil(metrics.height())) + 4;
    auto render = [&](double left, double top, double width, const auto &paint) {
        const int sx = int(std::floor(left)) - margin, sy = int(std::floor(top)) - margin;
        TBitmap24 scratch(int(std::ceil(width)) + 2 * margin + 2,
                          int(std::ceil(metrics.height())) + 2 * margin + 2);
        QImage image = scratch.Image();
        {
            QPainter painter(&image);
            painter.setFont(placement.Font);
            painter.setRenderHint(QPainter::TextAntialiasing, placement.Antialiased);
            painter.setPen(QColor(255, 255, 255));
            paint(painter, QPointF(-sx, -sy));
        }
        return CropCoverage(scratch, sx, sy);
    };
    const QString &text = placement.Lines[qsizetype(line)];
    // The origin as the painter takes it where it lies left of or above the bitmap, exactly in 64ths.
    QPointF origin = placement.Origins[line];
    if (regime & 1)
        origin.setX(std::ceil(origin.x() * 64) / 64);
    if (regime & 2)
        origin.setY(std::ceil(origin.y() * 64) / 64);
    const double top = origin.y() - metrics.ascent();
    // A filled line's coverage here gives only the layer's bounds; each place has its own.
    if (m_filled) {
        const double width = metrics.horizontalAdvance(text);
        out.push_back(render(origin.x() - metrics.height(), top, width + 2 * metrics.height(),
                             [&](QPainter &p, QPointF shift) { p.drawText(origin + shift, text); }));
    } else {
        const TShapedLine shaped = ShapeLine(text, placement.Font, deviceImage);
        if (shaped.Valid) {
            const QPointF base(origin.x(), origin.y() - shaped.Ascent);
            for (const QGlyphRun &run : shaped.Runs) {
                const QList<quint32> indexes = run.glyphIndexes();
                const QList<QPointF> positions = run.positions();
                for (qsizetype g = 0; g < indexes.size(); ++g) {
                    QGlyphRun one;
                    one.setRawFont(run.rawFont());
                    one.setGlyphIndexes({indexes[g]});
                    one.setPositions({positions[g]});
                    const QPointF at = base + positions[g];
                    out.push_back(
                        render(at.x() - metrics.height(), top, 2 * metrics.height(),
                               [&](QPainter &p, QPointF shift) { p.drawGlyphRun(base + shift, one); }));
                }
            }
        }
    }
    TRect &bounds = masks.Bounds[regime];
    bounds = {0, 0, 0, 0};
    bool any = false;
    for (const TMask &m : out) {
        if (m.W == 0)
            continue;
        const TRect b{m.X, m.Y, m.X + m.W, m.Y + m.H};
        bounds = any ? TRect{std::min(bounds.Left, b.Left), std::min(bounds.Top, b.Top),
                             std::max(bounds.Right, b.Right), std::max(bounds.Bottom, b.Bottom)}
                     : b;
        any = true;
    }
    return out;
}

const std::vector<TTextLayer::TMask> &TTextLayer::PlacedMasks(int dx, int dy, int width, int height)
{
    const auto key = std::make_tuple(dx, dy, width, height);
    if (const auto known = m_placed.find(key); known != m_placed.end())
        return known->second;
    // A long run of places (a text moving across) is kept up to a bound, then begun afresh.
    constexpr size_t MaxPlacedBytes = size_t(24) << 20;
    if (m_placedBytes > MaxPlacedBytes) {
        m_placed.clear();
        m_placedBytes = 0;
    }
    std::vector<TMask> &out = m_placed[key];
    TBitmap24 device(1, 1);
    const QImage deviceImage = device.Image();
    // Each line is a fill of its own, as the painter draws them, where it places them.
    const TTextPlacement placed = PlaceMeasuredArgbText(
        Measure(), {m_rect.X + float(dx), m_rect.Y + float(dy), m_rect.Width, m_rect.Height}, m_alignment);
    TBitmap24 scratch(width, height);
    for (qsizetype i = 0; i < placed.Lines.size(); ++i) {
        scratch.Fill(0);
        {
            QImage image = scratch.Image();
            QPainter painter(&image);
            painter.setFont(placed.Font);
            painter.setRenderHint(QPainter::TextAntialiasing, placed.Antialiased);
            painter.setPen(QColor(255, 255, 255));
            painter.drawText(placed.Origins[size_t(i)], placed.Lines[i]);
        }
        TMask m = CropCoverage(scratch, 0, 0);
        // One byte a pixel: the first of each three equal ones.
        for (int y = 0; y < m.H; ++y) {
            uint8_t *row = m.Coverage.data() + size_t(y) * m.Stride;
            for (int x = 0; x < m.W; ++x)
                row[x] = row[3 * x];
        }
        std::vector<uint8_t> packed(size_t(m.W) * size_t(m.H));
        for (int y = 0; y < m.H; ++y)
            std::copy_n(m.Coverage.data() + size_t(y) * m.Stride, m.W, packed.data() + size_t(y) * m.W);
        m.Coverage = std::move(packed);
        m.Stride = m.W;
        m_placedBytes += m.Coverage.size() + sizeof(TMask);
        out.push_back(std::move(m));
    }
    return out;
}

bool TTextLayer::ShiftKeepsPositions(int dx, int dy)
{
    // Canvas lines start at whole pixels, which the painter takes exactly anywhere.
    if (m_isCanvas)
        return true;
    // The moved rectangle must be the exact sum, as a caller's rectangle is.
    const float x = m_rect.X + float(dx), y = m_rect.Y + float(dy);
    if (double(x) != double(m_rect.X) + dx || double(y) != double(m_rect.Y) + dy)
        return false;
    return true;
}

TTextLayer::eModel TTextLayer::ModelFor(uint32_t color)
{
    if (!m_built)
        BuildMasks();
    if (!m_reproducible)
        return eModel::Direct;
    for (const TColorModel &known : m_models)
        if (known.Color == color)
            return known.Model;
    // The painter draws the whole text on noise where the layer's bounds lie inside the bitmap;
    // the model that gives the same bytes is used.
    eModel model = eModel::Direct;
    const int dx = std::max(0, -m_bounds.Left), dy = std::max(0, -m_bounds.Top);
    if (ShiftKeepsPositions(dx, dy)) {
        // The noise is made once per layer: a fading text asks about a new colour on every frame.
        if (m_noise.IsEmpty()) {
            m_noise = TBitmap24(std::max(1, m_bounds.Right + dx), std::max(1, m_bounds.Bottom + dy));
            FillNoise(m_noise);
        }
        TBitmap24 expected = m_noise;
        PaintDirect(expected, dx, dy, color);
        const bool opaque = m_isCanvas || (color >> 24) == 0xFF;
        // The glyph cache's translucent rounding is not the one modelled here.
        if (m_filled || opaque) {
            const eModel candidate = m_filled ? eModel::Filled : eModel::Glyphs;
            TBitmap24 trial = m_noise;
            Compose(trial, dx, dy, color, candidate);
            if (trial == expected)
                model = candidate;
        }
    }
    // Colours are few per layer; the list stays short.
    if (m_models.size() >= 64)
        m_models.clear();
    m_models.push_back({color, model});
    return model;
}

void TTextLayer::Compose(TBitmap24 &target, int dx, int dy, uint32_t color, eModel model)
{
    // Canvas colours are 0x00BBGGRR, ARGB colours 0xAARRGGBB; pixels are blue, green, red.
    uint8_t bgr[3];
    unsigned alpha = 255;
    if (m_isCanvas) {
        bgr[0] = uint8_t(color >> 16), bgr[1] = uint8_t(color >> 8), bgr[2] = uint8_t(color);
    } else {
        bgr[0] = uint8_t(color), bgr[1] = uint8_t(color >> 8), bgr[2] = uint8_t(color >> 16);
        alpha = color >> 24;
    }
    if (model == eModel::Glyphs) {
        // The colour's bytes for 16 pixels, a whole number of both pixels and vectors.
        uint8_t pattern[48];
        for (size_t j = 0; j < sizeof pattern; j += 3)
            std::copy_n(bgr, 3, pattern + j);
        for (size_t i = 0; i < m_lines.size(); ++i)
            for (const TMask &m : LineMasks(i, RegimeOf(i, dx, dy)))
                BlendMask(target, m, dx, dy, pattern);
        return;
    }
    const TFillColour colour(bgr, alpha);
    for (const TMask &m : PlacedMasks(dx, dy, target.Width(), target.Height()))
        BlendCoverage(target, m, colour);
}

TTextLayer &TTextLayers::Canvas(const TFontSpec &font, const QString &text, int rectWidth, uint32_t format)
{
    for (const std::unique_ptr<TTextLayer> &layer : m_layers)
        if (layer->IsCanvas(font, text, rectWidth, format))
            return *layer;
    return Keep(TTextLayer::Canvas(font, text, rectWidth, format));
}

TTextLayer &TTextLayers::Argb(eTextHint hint, const QString &family, float points, int style,
                              const QString &text, const TRectF &r, int alignment)
{
    for (const std::unique_ptr<TTextLayer> &layer : m_layers)
        if (layer->IsArgb(hint, family, points, style, text, r, alignment))
            return *layer;
    return Keep(TTextLayer::Argb(hint, family, points, style, text, r, alignment));
}

TTextLayer &TTextLayers::Keep(std::unique_ptr<TTextLayer> layer)
{
    constexpr size_t MaxLayers = 16;
    if (m_layers.size() >= MaxLayers)
        m_layers.erase(m_layers.begin());
    m_layers.push_back(std::move(layer));
    return *m_layers.back();
}

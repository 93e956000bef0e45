#pragma once
// Text rasterised once and drawn onto many bitmaps, pixel for pixel as DrawCanvasText and
// DrawArgbText draw it there.
//
// The painter blends the glyphs of its glyph cache onto the bitmap one after another, and fills
// the outline of a whole line where the glyphs are too large for that cache. The layer keeps the
// coverage of each cached glyph, or of each filled line, learned by letting the painter draw it
// white on black, and composes it with the painter's own rounding for the colour: each colour
// is checked once against the painter itself on a noise background. The painter truncates text
// positions to 1/64 pixel towards zero, so a line whose origin lies left of or above the bitmap
// takes coverage drawn 1/64 pixel further on. The painter rounds an outline by where it lies, so
// the coverage of a filled line is kept for each place and size of bitmap it is drawn at, and any
// colour is composed with it. What the layer cannot reproduce is painted directly, so a layer
// always draws what the painter would: underline and strike-out, translucent colours on cached
// glyphs (drawn from lines shaped once), canvas text too large for the glyph cache, and colours
// whose rounding the check does not confirm.

#include "platform/TBitmap24.h"
#include "platform/TRect.h"
#include "platform/TTextMetrics.h"
#include "platform/TTextPainter.h"

#include <QGlyphRun>
#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

class TTextLayer
{
public:
    // DrawCanvasText(target, font, text, r, format) for every r of the given width; the colour
    // comes with each Draw.
    static std::unique_ptr<TTextLayer> Canvas(const TFontSpec &font, const QString &text, int rectWidth,
                                              uint32_t format);
    // DrawArgbText with these arguments for r and every rectangle that lies a whole number of
    // pixels from it; the ARGB colour comes with each Draw.
    static std::unique_ptr<TTextLayer> Argb(eTextHint hint, const QString &family, float points, int style,
                                            const QString &text, const TRectF &r, int alignment);
    ~TTextLayer();

    // What DrawCanvasText(target, font in colour, text, r, format) draws; r must have the layer's width.
    void DrawCanvas(TBitmap24 &target, const TRect &r, uint32_t color);
    // What DrawArgbText(graphics on target, ..., r, ..., argb) draws.
    void DrawArgb(TBitmap24 &target, const TRectF &r, uint32_t argb);

    // Whether drawing in this colour composes the kept coverage rather than painting directly.
    bool Composes(uint32_t color) { return ModelFor(color) != eModel::Direct; }

    // The arguments the layer was made for (colour aside); an ARGB layer also takes rectangles a
    // whole number of pixels from its own, where every glyph falls on the same part of a pixel.
    bool IsCanvas(const TFontSpec &font, const QString &text, int rectWidth, uint32_t format) const;
    bool IsArgb(eTextHint hint, const QString &family, float points, int style, const QString &text,
                const TRectF &r, int alignment) const;

    // Coverage of one glyph at (X, Y) from the layer's origin: W x H pixels, each as three equal
    // bytes, in rows Stride bytes apart.
    struct TMask
    {
        int X = 0, Y = 0, W = 0, H = 0, Stride = 0;
        std::vector<uint8_t> Coverage;
    };

private:
    // How the painter blends a colour with coverage k over a byte d.
    enum class eModel : uint8_t
    {
        Glyphs, // cached glyphs, opaque: (c * k + d * (255 - k) + 127) / 255
        Filled, // filled outlines, any alpha: the colour premultiplied, each product rounded
        Direct
    };
    struct TColorModel
    {
        uint32_t Color;
        eModel Model;
    };

    TTextLayer() = default;
    // Whether r lies exactly (dx, dy) whole pixels from the layer's rectangle, of the same size.
    bool WholeShift(const TRectF &r, int &dx, int &dy) const;
    void PaintDirect(TBitmap24 &target, int dx, int dy, uint32_t color);
    const TArgbTextMeasure &Measure();
    void PaintArgb(TBitmap24 &target, const TRectF &r, uint32_t argb);
    void Draw(TBitmap24 &target, int dx, int dy, uint32_t color);
    eModel ModelFor(uint32_t color);
    // Whether the masks hold for the text moved by (dx, dy); builds the ones it needs.
    bool ShiftKeepsPositions(int dx, int dy);
    void BuildMasks();
    // Which of the line's mask sets the text moved by (dx, dy) takes: bit 0 for an origin left
    // of the bitmap, bit 1 above it.
    int RegimeOf(size_t line, int dx, int dy) const;
    const std::vector<TMask> &LineMasks(size_t line, int regime);
    // Coverage of each filled line drawn at (dx, dy) on a bitmap of the target's size, one byte a
    // pixel; the painter rounds an outline by where it lies, so each place has its own.
    const std::vector<TMask> &PlacedMasks(int dx, int dy, int width, int height);
    void Compose(TBitmap24 &target, int dx, int dy, uint32_t color, eModel model);

    bool m_isCanvas = true;
    TFontSpec m_font;
    uint32_t m_format = 0;
    int m_rectWidth = 0;
    eTextHint m_hint = eTextHint::Default;
    QString m_family;
    float m_points = 0;
    int m_style = 0;
    int m_alignment = 0;
    TRectF m_rect;
    QString m_text;

    TTextPlacement m_placement;
    TArgbTextMeasure m_measure;
    bool m_measured = false;
    struct TShapedLine
    {
        QList<QGlyphRun> Runs;
        qreal Ascent = 0;
        bool Valid = false;
    };
    // One line laid out without wrapping, as the painter lays it out.
    static TShapedLine ShapeLine(const QString &text, const QFont &font, const QImage &device);
    std::vector<TShapedLine> m_shaped; // lines of cached glyphs, shaped once

    bool m_built = false;
    bool m_reproducible = false;
    bool m_filled = false; // outlines filled, not taken from the glyph cache
    struct TLineMasks
    {
        std::vector<TMask> Masks[4];
        bool Built[4] = {};
        TRect Bounds[4];
    };
    std::vector<TLineMasks> m_lines;
    std::map<std::tuple<int, int, int, int>, std::vector<TMask>> m_placed;
    size_t m_placedBytes = 0;
    TRect m_bounds;
    std::vector<TColorModel> m_models;
    TBitmap24 m_noise; // the background the colours are checked on
};

// The layers of the last few texts drawn; one generation draws the same few again and again.
class TTextLayers
{
public:
    TTextLayer &Canvas(const TFontSpec &font, const QString &text, int rectWidth, uint32_t format);
    TTextLayer &Argb(eTextHint hint, const QString &family, float points, int style, const QString &text,
                     const TRectF &r, int alignment);

private:
    TTextLayer &Keep(std::unique_ptr<TTextLayer> layer);
    std::vector<std::unique_ptr<TTextLayer>> m_layers;
};

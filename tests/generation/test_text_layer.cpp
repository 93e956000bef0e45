#include "platform/TTextLayer.h"

#include "tests/support/TTestFont.h"

#include <gtest/gtest.h>
#include <tuple>

namespace {
TBitmap24 Noise(int w, int h, uint32_t seed)
{
    TBitmap24 b(w, h);
    uint32_t x = seed * 2654435761u + 1;
    for (size_t i = 0; i < b.ByteCount(); ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b.Bits()[i] = uint8_t(x);
    }
    return b;
}

TFontSpec Font(int points, uint8_t style, uint8_t quality)
{
    TFontSpec f;
    f.Face = DejaVuSans();
    f.PointSize = points;
    f.Style = style;
    f.Quality = quality;
    return f;
}
} // namespace

// The layer must give the painter's bytes wherever it is drawn, whatever lies beneath: glyphs from
// the glyph cache (composed), large ones that the painter fills as outlines (painted directly),
// aliased text, overlapping italic glyphs, several lines, text partly off the bitmap, and
// rectangles of another width.
TEST(TextLayer, CanvasTextIsExactlyWhatThePainterDraws)
{
    ASSERT_FALSE(DejaVuSans().isEmpty());
    struct Case
    {
        int points;
        uint8_t style, quality;
        QString text;
        uint32_t format;
        bool composes;
    };
    const Case cases[] = {
        {9, 0, 4, QStringLiteral("Sale 50%"), dtCenter, true},
        {14, 1, 4, QStringLiteral("Wavy fjord AV"), dtLeft, true},
        {20, 2, 4, QStringLiteral("ffi italic Tj"), dtRight, true},
        {11, 3, 3, QStringLiteral("aliased bold"), dtCenter, true},
        {8, 0, 5, QStringLiteral("two\r\nlines"), dtCenter, true},
        {46, 1, 4, QStringLiteral("Mid"), dtCenter, true},
        {56, 0, 4, QStringLiteral("Big"), dtCenter, false},
        {72, 3, 4, QStringLiteral("Wj"), dtLeft, false},
    };
    const uint32_t colors[] = {0xFFFFFF, 0x1080F0, 0x000000};
    int n = 0;
    for (const Case &c : cases) {
        const TFontSpec font = Font(c.points, c.style, c.quality);
        auto layer = TTextLayer::Canvas(font, c.text, 180, c.format);
        for (const uint32_t color : colors) {
            EXPECT_EQ(layer->Composes(color), c.composes) << c.text.toStdString() << " " << c.points;
            for (const TRect r : {TRect{5, 3, 185, 40}, TRect{-30, 20, 150, 60}, TRect{100, -10, 280, 30}}) {
                TBitmap24 expected = Noise(200, 90, uint32_t(++n)), actual = expected;
                TFontSpec colored = font;
                colored.Color = color;
                DrawCanvasText(expected, colored, c.text, r, c.format);
                layer->DrawCanvas(actual, r, color);
                EXPECT_TRUE(actual == expected) << c.text.toStdString() << " " << c.points << " colour "
                                                << color << " at " << r.Left << "," << r.Top;
            }
        }
        // Another width places the lines elsewhere.
        TBitmap24 expected = Noise(200, 90, 7), actual = expected;
        TFontSpec colored = font;
        colored.Color = 0x00FF00;
        DrawCanvasText(expected, colored, c.text, {0, 0, 90, 30}, c.format);
        layer->DrawCanvas(actual, {0, 0, 90, 30}, 0x00FF00);
        EXPECT_TRUE(actual == expected) << c.text.toStdString();
    }
}

// Outlines too large for the glyph cache are composed in any alpha where the whole text lies
// inside the bitmap; origins left of or above the bitmap take their own coverage.
TEST(TextLayer, ArgbTextIsExactlyWhatThePainterDraws)
{
    ASSERT_FALSE(DejaVuSans().isEmpty());
    struct Case
    {
        eTextHint hint;
        float points;
        int style;
        QString text;
        TRectF r;
        int alignment;
        bool composes;            // when opaque
        bool translucentComposes; // filled outlines
    };
    const Case cases[] = {
        {eTextHint::AntiAlias,
         10.5f,
         0,
         QStringLiteral("Sale 50%"),
         {3.25f, 4.6f, 120.f, 20.f},
         1,
         true,
         false},
        {eTextHint::SingleBit, 14.f, 1, QStringLiteral("aliased"), {0.f, 0.f, 100.f, 30.f}, 0, true, false},
        {eTextHint::ClearType, 50.4f, 0, QStringLiteral("Large"), {-20.7f, 8.3f, 240.f, 80.f}, 1, true, true},
        {eTextHint::AntiAlias,
         62.3f,
         2,
         QStringLiteral("Wavy\r\nfj"),
         {30.6f, -40.35f, 150.f, 90.f},
         0,
         true,
         true},
        {eTextHint::AntiAlias, 9.f, 2, QStringLiteral("underlined"), {2.f, 2.f, 90.f, 15.f}, 2, false, false},
    };
    int n = 0;
    for (const Case &c : cases) {
        const int style = c.text == QStringLiteral("underlined") ? c.style | 4 : c.style;
        auto layer = TTextLayer::Argb(c.hint, DejaVuSans(), c.points, style, c.text, c.r, c.alignment);
        for (const uint32_t argb : {0xFFFFFFFFu, 0xFF2040C0u, 0x80FF8000u, 0x10FFFFFFu, 0xEC0000FFu}) {
            EXPECT_EQ(layer->Composes(argb), argb >> 24 == 0xFF ? c.composes : c.translucentComposes)
                << c.text.toStdString() << " argb " << std::hex << argb;
            for (const float shift : {0.f, 6.f, -31.f, 0.5f, 45.f, -3.f, 80.f}) {
                const TRectF r{c.r.X + shift, c.r.Y - shift, c.r.Width, c.r.Height};
                TBitmap24 expected = Noise(220, 100, uint32_t(++n)), actual = expected;
                TGpGraphics direct{expected, c.hint};
                DrawArgbText(direct, DejaVuSans(), c.points, style, c.text, r, c.alignment, argb);
                layer->DrawArgb(actual, r, argb);
                EXPECT_TRUE(actual == expected)
                    << c.text.toStdString() << " argb " << std::hex << argb << " shift " << shift;
            }
        }
    }
}

// A kept layer serves only rectangles whose glyphs fall on the same parts of pixels as its own:
// one a fraction of a pixel away has a layer of its own, which composes too, so a text moved
// down after one moved across is not painted afresh on every frame.
TEST(TextLayer, ArgbLayersServeRectanglesAWholeNumberOfPixelsAway)
{
    ASSERT_FALSE(DejaVuSans().isEmpty());
    TTextLayers layers;
    const QString text = QStringLiteral("Sale 50%");
    const auto layer = [&](const TRectF &r) -> TTextLayer & {
        return layers.Argb(eTextHint::AntiAlias, DejaVuSans(), 70.f, 0, text, r, 1);
    };
    const TRectF across{256.f, -12.8f, 358.4f, 89.6f}, down{-51.2f, -89.f, 358.4f, 89.6f};
    TTextLayer &first = layer(across);
    EXPECT_EQ(&layer({across.X - 100.f, across.Y, across.Width, across.Height}), &first);
    TTextLayer &second = layer(down);
    EXPECT_NE(&second, &first);
    EXPECT_EQ(&layer({down.X, down.Y + 40.f, down.Width, down.Height}), &second);
    const uint32_t argb = 0x51FFFFFF;
    int n = 0;
    for (const auto &[kept, start, dx, dy] :
         {std::tuple{&first, across, -2.f, 0.f}, std::tuple{&second, down, 0.f, 2.f}}) {
        EXPECT_TRUE(kept->Composes(argb));
        for (int step = 0; step < 80; step += 9) {
            const TRectF r{start.X + dx * float(step) * 8.f, start.Y + dy * float(step), start.Width,
                           start.Height};
            TBitmap24 expected = Noise(256, 64, uint32_t(++n)), actual = expected;
            TGpGraphics direct{expected, eTextHint::AntiAlias};
            DrawArgbText(direct, DejaVuSans(), 70.f, 0, text, r, 1, argb);
            layer(r).DrawArgb(actual, r, argb);
            EXPECT_TRUE(actual == expected) << "at " << r.X << "," << r.Y;
        }
    }
}

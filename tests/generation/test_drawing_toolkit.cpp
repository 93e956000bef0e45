#include "generation/Uteffectgenerator.h"

#include "core/Uglobaldefs.h"
#include "tests/support/TFixedTextMetrics.h"
#include "tests/support/TSolidBitmap.h"
#include "tests/support/TTestFont.h"

#include <QFontDatabase>
#include <gtest/gtest.h>

namespace {
// A generator for a display of w x h pixels with the fixed metrics: a character is as wide as
// the point size, a line the point size + 2 high.
struct TToolkit
{
    TSizeHelper size;
    TEffectGenerator gen;
    TEffectTextOptions &text = gen.Creation->Text1;

    TToolkit(int w, int h, const QString &t = QStringLiteral("abc"))
    {
        gen.Metrics = std::make_unique<TFixedTextMetrics>();
        size.PixelWidth = w;
        size.PixelHeight = h;
        size.DisplayType = edtRectangle;
        gen.SetDisplayGeometry(&size);
        SetText(t);
    }
    void SetText(const QString &t)
    {
        text.Text = t;
        text.TextLength = uint32_t(t.size());
    }
};
} // namespace

TEST(TextLayout, FittingTakesTheLargestSizeThatFitsPerMode)
{
    // "abc" on 64 x 32: too wide from 22 points (66 > 64), too high from 31 (33 > 32).
    struct Case
    {
        uint8_t mode;
        int width, height;
        QString text;
        int expected;
    };
    const Case cases[] = {
        {0, 64, 32, QStringLiteral("abc"), 21},
        {1, 64, 32, QStringLiteral("abc"), 21},
        {2, 64, 32, QStringLiteral("abc"), 30},
        {0, 64, 32, QStringLiteral("a much too long text for this"), 2}, // not even 3 points fit
        {0, 1000, 1000, QStringLiteral("x"), 72},                        // still fits at 72
        {2, 64, 40, QStringLiteral("a\r\nb"), 18},                       // two lines of s + 2: 2 * 21 > 40
    };
    for (const Case &c : cases) {
        TToolkit t(c.width, c.height, c.text);
        t.text.SizeMode = c.mode;
        t.gen.PrepareText();
        EXPECT_EQ(t.gen.WorkFont.PointSize, c.expected) << int(c.mode) << " " << c.text.toStdString();
    }
    TToolkit given(64, 32);
    given.text.SizeMode = 3;
    given.text.FontSize = 11;
    given.gen.PrepareText();
    EXPECT_EQ(given.gen.WorkFont.PointSize, 11);
}

TEST(TextLayout, OnlyCrLfCountsAsALineOfTheTextHeight)
{
    for (auto [text, lines] : {std::pair{QStringLiteral("a\r\nb\r\nc"), 3}, {QStringLiteral("a\nb\rc"), 1}}) {
        TToolkit t(64, 64, text);
        t.text.SizeMode = 3;
        t.text.FontSize = 8; // line height 10
        t.text.TextPlacement = 1;
        t.gen.PrepareText();
        EXPECT_EQ(t.gen.TextRect.Height(), 10 * lines) << text.toStdString();
    }
}

TEST(TextLayout, PlacementsOffsetsAndShadow)
{
    struct Case
    {
        uint8_t placement;
        TRect rect;
        uint32_t column;
        eGpStringAlignment alignment;
    };
    // 64 x 31 with a line of 10: the middle row starts at (31 - 10) / 2 = 10.
    const Case cases[] = {
        {0, {0, 0, 64, 10}, dtLeft, egaNear},     {4, {0, 10, 64, 20}, dtCenter, egaCenter},
        {8, {0, 21, 64, 31}, dtRight, egaFar},    {9, {0, 21, 64, 31}, dtLeft, egaNear},
        {3, {0, 0, 64, 10}, dtCenter, egaCenter}, {7, {0, 10, 64, 20}, dtRight, egaFar},
    };
    for (const Case &c : cases) {
        TToolkit t(64, 31);
        t.text.SizeMode = 3;
        t.text.TextPlacement = c.placement;
        t.gen.PrepareText();
        EXPECT_EQ(t.gen.TextRect, c.rect) << int(c.placement);
        EXPECT_EQ(t.gen.TextFormat, dtNoPrefix | dtNoClip | c.column) << int(c.placement);
        EXPECT_EQ(t.text.GpFormat.Alignment, c.alignment) << int(c.placement);
        EXPECT_EQ(t.gen.GpTextRect, (TRectF{float(c.rect.Left), float(c.rect.Top), 64.f, 10.f}));
    }

    const std::pair<uint8_t, std::pair<int, int>> shadows[] = {
        {0, {1, 1}}, {1, {-1, 1}}, {2, {1, -1}}, {3, {-1, -1}}, {7, {-1, 1}}};
    for (auto [direction, offset] : shadows) {
        TToolkit t(64, 31);
        t.text.SizeMode = 3;
        t.text.OffsetX = 5;
        t.text.ShadowDirection = direction;
        t.gen.PrepareText();
        TRect expected = {5, 10, 69, 20};
        EXPECT_EQ(t.gen.TextRect, expected);
        expected.Offset(offset.first, offset.second);
        EXPECT_EQ(t.gen.ShadowRect, expected) << int(direction);
        EXPECT_EQ(t.gen.GpShadowRect.X, float(expected.Left));
    }
}

TEST(TextLayout, DefaultTextBackgroundIsTheVerticalGradient)
{
    TToolkit t(16, 8);
    t.gen.PrepareText();
    TBitmap24 frame(16, 8);
    t.gen.PaintBackground(frame);
    EXPECT_EQ(frame.Pixel(0, 0), 0x955901u);
    EXPECT_EQ(frame.Pixel(15, 7), 0x462A01u);
    EXPECT_EQ(frame.Pixel(3, 4), frame.Pixel(12, 4));
}

// PlacePicture draws the work bitmap; a numbered picture shows where each pixel went.
namespace {
TBitmap24 Numbered(int w, int h)
{
    TBitmap24 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.SetPixel(x, y, uint32_t(1 + x + 16 * y));
    return b;
}
} // namespace

TEST(PlacePicture, APictureOfTheDisplaySizeIsDrawnOneToOne)
{
    TToolkit t(8, 4);
    for (int placement : {0, 1, 2, 3, 4}) {
        t.gen.WorkBitmap = Numbered(8, 4);
        TBitmap24 target(8, 4);
        t.gen.PlacePicture(target, placement);
        EXPECT_EQ(target, t.gen.WorkBitmap) << placement;
    }
}

TEST(PlacePicture, EachPlacementPutsThePictureWhereItBelongs)
{
    TToolkit t(8, 4);
    const uint32_t bg = 0xABCDEF;
    auto place = [&](const TBitmap24 &picture, int placement) {
        t.gen.WorkBitmap = picture;
        TBitmap24 target = Solid(8, 4, bg);
        t.gen.PlacePicture(target, placement);
        return target;
    };
    // Fit height: 2 x 2 scaled by 2 to 4 x 4 at x = (8 - 4) / 2.
    TBitmap24 r = place(Numbered(2, 2), 0);
    EXPECT_EQ(r.Pixel(1, 0), bg);
    EXPECT_EQ(r.Pixel(2, 0), 1u);
    EXPECT_EQ(r.Pixel(5, 3), 18u);
    EXPECT_EQ(r.Pixel(6, 0), bg);
    // Fit width: 4 x 1 scaled by 2 to 8 x 2 at y = (4 - 2) / 2.
    r = place(Numbered(4, 1), 1);
    EXPECT_EQ(r.Pixel(0, 0), bg);
    EXPECT_EQ(r.Pixel(0, 1), 1u);
    EXPECT_EQ(r.Pixel(7, 2), 4u);
    EXPECT_EQ(r.Pixel(0, 3), bg);
    // Stretch: the whole target.
    r = place(Numbered(2, 2), 2);
    EXPECT_EQ(r.Pixel(0, 0), 1u);
    EXPECT_EQ(r.Pixel(7, 3), 18u);
    // Tile: copies from the top left, the last ones cut at the edges.
    r = place(Numbered(3, 3), 3);
    EXPECT_EQ(r.Pixel(3, 0), 1u);
    EXPECT_EQ(r.Pixel(7, 3), 2u);
    // Centre: a 11 x 1 picture loses 1 pixel on the left and 2 on the right.
    r = place(Numbered(11, 1), 4);
    EXPECT_EQ(r.Pixel(0, 1), 2u);
    EXPECT_EQ(r.Pixel(7, 1), 9u);
    EXPECT_EQ(r.Pixel(0, 0), bg);
    // Empty picture and unknown placement: nothing.
    EXPECT_EQ(place(TBitmap24(), 4), Solid(8, 4, bg));
    EXPECT_EQ(place(Numbered(2, 2), 5), Solid(8, 4, bg));
}

TEST(CrossFadeColumns, SplitsWithASoftSeamAndClipsAtTheEdges)
{
    TToolkit t(96, 2);
    const TBitmap24 first = Solid(96, 2, 0xFFFFFF), second = Solid(96, 2, 0);
    TBitmap24 target(96, 2);
    t.gen.CrossFadeColumns(&target, &first, &second, 32, 32, true);
    EXPECT_EQ(target.Pixel(31, 1), 0xFFFFFFu);
    EXPECT_EQ(target.Pixel(32, 1), 0xFFFFFFu); // alpha 255
    EXPECT_EQ(target.Pixel(33, 1), 0xF8F8F8u); // alpha 255 - 7
    EXPECT_EQ(target.Pixel(63, 1), 0x262626u); // alpha 255 - 7 * 31 = 38
    EXPECT_EQ(target.Pixel(64, 1), 0u);

    // Partly off the left edge: the first column carries the seam's alpha for its position.
    t.gen.CrossFadeColumns(&target, &first, &second, -15, 16, true);
    EXPECT_EQ(target.Pixel(0, 0), 0x1E1E1Eu); // alpha 255 - 15 * 15 = 30
    EXPECT_EQ(target.Pixel(1, 0), 0u);
    EXPECT_EQ(t.gen.Blend.SourceConstantAlpha, 30);
    // Past the right edge and beyond: only copies, no write outside.
    t.gen.CrossFadeColumns(&target, &first, &second, 90, 16, true);
    EXPECT_EQ(target.Pixel(90, 0), 0xFFFFFFu);
    EXPECT_EQ(target.Pixel(95, 0), 0xB4B4B4u); // alpha 255 - 15 * 5
    t.gen.CrossFadeColumns(&target, &first, &second, 500, 3, true);
    EXPECT_EQ(target, first);
    // Width 0 copies the two parts and blends nothing; vertical splits rows.
    t.gen.CrossFadeColumns(&target, &first, &second, 1, 0, false);
    EXPECT_EQ(target.Pixel(5, 0), 0xFFFFFFu);
    EXPECT_EQ(target.Pixel(5, 1), 0u);
    t.gen.CrossFadeColumns(nullptr, &first, &second, 1, 0, false);
}

TEST(TwoPictures, PreviewShowsFirstPictureSeamAndSecond)
{
    TToolkit t(96, 4, QString());
    t.gen.Creation->ContentKind = eckTwoPictures;
    t.gen.Creation->Picture1.BackColor = 0xFFFFFF;
    t.gen.Creation->Picture2.BackColor = 0x000000;
    TBitmap24 preview;
    const bool rebuild = true;
    t.gen.RenderPreview(preview, &rebuild);
    EXPECT_EQ(preview.Pixel(31, 0), 0xFFFFFFu);
    EXPECT_EQ(preview.Pixel(40, 0), 0xC7C7C7u); // alpha 255 - 7 * 8 = 199
    EXPECT_EQ(preview.Pixel(64, 0), 0u);
    // Without the rebuild flag the cached composite is reused.
    t.gen.Creation->Picture1.BackColor = 0x0000FF;
    t.gen.RenderPreview(preview, nullptr);
    EXPECT_EQ(preview.Pixel(0, 0), 0xFFFFFFu);
}

namespace {
// A 64 x 32 display with "HI" in DejaVu Sans.
struct TRealText
{
    TSizeHelper size;
    TEffectGenerator gen;
    TEffectTextOptions &t = gen.Creation->Text1;
    TRealText()
    {
        size.PixelWidth = 64;
        size.PixelHeight = 32;
        gen.SetDisplayGeometry(&size);
        t.FontName = DejaVuSans();
        t.Text = QStringLiteral("HI");
        t.TextLength = 2;
    }
};

int CountColor(const TBitmap24 &b, uint32_t color)
{
    int n = 0;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            n += b.Pixel(x, y) == color;
    return n;
}
} // namespace

TEST(TextPainting, AliasedTextAndItsShadowAreDrawnInTheirColours)
{
    ASSERT_FALSE(DejaVuSans().isEmpty());
    TRealText r;
    TEffectGenerator &gen = r.gen;
    TEffectTextOptions &t = r.t;
    t.Quality = 3;
    t.TextColor = 0x00FF00;
    t.ShadowColor = 0x0000FF;
    t.BackgroundKind = 1;
    t.BackColor1 = 0;
    gen.PrepareText();
    TBitmap24 frame;
    gen.RenderTextFrame(&frame);
    EXPECT_GT(CountColor(frame, 0x00FF00), 20);
    EXPECT_GT(CountColor(frame, 0x0000FF), 0);
    // Aliased text has only the three colours.
    EXPECT_EQ(CountColor(frame, 0x00FF00) + CountColor(frame, 0x0000FF) + CountColor(frame, 0), 64 * 32);
    t.Shadow = false;
    gen.RenderTextFrame(&frame);
    EXPECT_EQ(CountColor(frame, 0x0000FF), 0);
}

// An earlier translucent call must not leave its alpha in the brushes of an opaque one.
TEST(TextPainting, OpaqueAntiAliasedTextAfterATranslucentCall)
{
    ASSERT_FALSE(DejaVuSans().isEmpty());
    TRealText r;
    TEffectGenerator &gen = r.gen;
    TEffectTextOptions &t = r.t;
    t.Shadow = false;
    gen.PrepareText();
    TBitmap24 target(64, 32);
    TGpGraphics graphics{target};
    gen.PaintTextGdiPlusAlpha(graphics, 0);
    EXPECT_EQ(CountColor(target, 0), 64 * 32);
    t.TextColor = 0x00FFFF;
    gen.PaintTextGdiPlus(graphics);
    EXPECT_EQ(t.TextBrush.Argb, 0xFFFFFF00u);
    EXPECT_GT(CountColor(target, 0x00FFFF), 20);
}

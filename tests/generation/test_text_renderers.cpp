/*
 * Tests the effect generator's renderers on small rectangular displays with fixed text metrics and
 * fixed random numbers, so frame counts and pixel values can be worked out by hand and compared
 * exactly. TRendering ties a generator to a size, a text and a numbered background whose pixels
 * encode their own position. Its Run sets the effect id, variant and params, clears the earlier
 * frames and generates. Its Frame turns one generated frame back into a bitmap for comparison.
 * Each test builds a fresh TRendering or reruns one, relying on Run to clear the frames of the run
 * before.
 */
#include "generation/Uteffectgenerator.h"

#include "core/Uglobaldefs.h"
#include "core/Umsgroutines.h"
#include "tests/support/TFixedRandom.h"
#include "tests/support/TFixedTextMetrics.h"
#include "tests/support/TSolidBitmap.h"

#include <gtest/gtest.h>

namespace {
// A generator on a w x h display with fixed metrics and random numbers; the text background is
// a chosen frame, so tests know every background pixel.
struct TRendering
{
    // Declared before the generator, so it is built before and destroyed after the generator,
    // which keeps its address from SetDisplayGeometry.
    TSizeHelper size;
    TEffectGenerator gen;
    // Members are initialized in declaration order, so gen already exists when this reference to
    // its creation helper is bound.
    TEffectCreationHelper &in = *gen.Creation;

    TRendering(int w, int h, const QString &text = QString())
    {
        // Both are replaced before the geometry is set, so any text fitting that
        // SetDisplayGeometry or Generate does uses the fixed metrics.
        gen.Metrics = std::make_unique<TFixedTextMetrics>();
        gen.Random = std::make_unique<TFixedRandom>();
        size.PixelWidth = w;
        size.PixelHeight = h;
        size.DisplayType = edtRectangle;
        gen.SetDisplayGeometry(&size);
        in.Text1.Text = text;
        in.Text1.TextLength = uint32_t(text.size());
        in.Text1.BackgroundKind = 3;
        in.Text1.FrameBackground = Numbered(w, h);
    }
    // The low byte is x, the next byte is y, and the top byte is (7x + 3y) mod 256; for example,
    // (2, 1) gives 0x110102. With w and h below 256 every pixel differs, so any moved or swapped
    // pixel shows up in a comparison.
    static TBitmap24 Numbered(int w, int h)
    {
        TBitmap24 b(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                b.SetPixel(x, y, uint32_t(x + 256 * y + 0x010000 * ((x * 7 + y * 3) % 256)));
        return b;
    }
    uint8_t Run(eEffectType id, int variant, TEffectParams params = {})
    {
        in.EffectId = id;
        in.VariantIndex = variant;
        // Moved in, because the caller's copy is not needed again.
        in.Params = std::move(params);
        // Cleared here so that Frames holds only this run's output; Generate itself is not relied
        // on to clear them.
        gen.Frames.clear();
        uint8_t result = 0;
        gen.Generate(result);
        return result;
    }
    TBitmap24 Frame(size_t i)
    {
        TBitmap24 b(gen.Width, gen.Height);
        // EXPECT rather than ASSERT: a failed conversion is recorded and the bitmap is still
        // returned for the caller's own checks.
        EXPECT_TRUE(gen.FrameBitsToBitmap(b, gen.Frames.at(i).Pixels));
        return b;
    }
};
} // namespace

// 32 x 16 with "ab": the fitted size is 14 points, so the text block is 28 x 16.
TEST(TextRenderers, FrameCountsPerRendererAndVariant)
{
    struct Case
    {
        eEffectType id;
        int variant;
        TEffectParams params;
        QString text;
        size_t frames;
    };
    const QString ab = QStringLiteral("ab");
    // Move cases expect display length + block length + 1 frames, for example 32 + 28 + 1 = 61
    // across and 16 + 16 + 1 = 33 down. Empty text is a zero-length block, so 33 and 17.
    // In-and-out from the left expects the centred offset (32 - 28) / 2 = 2 plus the width 28.
    // Direction 7 succeeds with no frames, and a zoom from 2 to 2 gives a single frame.
    const Case cases[] = {
        {eefStatic, 0, {}, ab, 1},
        {eefStatic, 1, {}, ab, 510},
        {eefStatic, 2, {}, ab, 511},
        {eefStatic, 3, {}, ab, 21},
        {eefStatic, 4, {}, ab, 201},
        {eefStatic, 5, {}, ab, 128},
        {eefStatic, 6, {}, ab, 128},
        {eefPlasma, 0, {}, ab, 255},
        {eefPlasma, 7, {}, ab, 255},
        {eefBlink, 0, {{"Repeats", 4}, {"FRG", 1}, {"BKG", 0}}, ab, 40},
        {eefBlink, 2, {{"Repeats", 1}, {"FRG", 1}, {"BKG", 1}}, ab, 10},
        {eefMove, 0, {{"Direction", 0}}, ab, 32 + 28 + 1},
        {eefMove, 1, {{"Direction", 1}}, ab, 32 + 28 + 1},
        {eefMove, 2, {{"Direction", 2}}, ab, 16 + 16 + 1},
        {eefMove, 3, {{"Direction", 3}}, ab, 16 + 16 + 1},
        {eefMove, 0, {{"Direction", 0}}, QString(), 33},
        {eefMove, 2, {{"Direction", 2}}, QString(), 17},
        {eefMove, 2, {{"Direction", 2}}, QStringLiteral("a\r\nb"), 16 + 2 * 8 + 1}, // 6 points, lines of 8
        {eefMove_In_Out, 0, {{"Direction", 1}, {"Show", 1}}, ab, 2 + 28},
        {eefMove_In_Out, 0, {{"Direction", 0}, {"Show", 0}}, ab, 32 - 2},
        {eefMove_In_Out, 0, {{"Direction", 2}, {"Show", 1}}, ab, 16},
        {eefMove_In_Out, 0, {{"Direction", 3}, {"Show", 1}}, ab, 16},
        {eefMove_In_Out, 0, {{"Direction", 1}, {"Show", 1}}, QString(), 16},
        {eefMove_In_Out, 0, {{"Direction", 7}, {"Show", 1}}, ab, 0},
        {eefZoom, 0, {{"From", 0}, {"To", 1}}, ab, 51},
        {eefZoom, 1, {{"From", 1}, {"To", 3}}, ab, 101},
        {eefZoom, 2, {{"From", 3}, {"To", 1}}, ab, 101},
        {eefZoom, 3, {{"From", 1}, {"To", 0}}, ab, 51},
        {eefZoom, 0, {{"From", 2}, {"To", 2}}, ab, 1},
    };
    for (const Case &c : cases) {
        // A fresh rendering per case, so no text, params or frames carry over between cases.
        TRendering r(32, 16, c.text);
        EXPECT_EQ(r.Run(c.id, c.variant, c.params), ercSuccess);
        EXPECT_EQ(r.gen.Frames.size(), c.frames)
            << int(c.id) << "/" << c.variant << " '" << c.text.toStdString() << "'";
    }
}

TEST(TextRenderers, TextLongerThanTheDisplayEntersByTheTruncatedFormula)
{
    TRendering r(32, 16, QStringLiteral("abcd"));
    // Size mode 3 takes FontSize as given instead of fitting the text to the display.
    r.in.Text1.SizeMode = 3;
    r.in.Text1.FontSize = 10; // 40 pixels wide: (32 - 40) / 2 = -4
    r.Run(eefMove_In_Out, 0, {{"Direction", 1}, {"Show", 1}});
    // The centred offset -4 plus the width 40 gives 36 frames; the exit from the same start
    // expects the same count.
    EXPECT_EQ(r.gen.Frames.size(), 36u);
    r.Run(eefMove_In_Out, 0, {{"Direction", 0}, {"Show", 1}});
    EXPECT_EQ(r.gen.Frames.size(), 36u);
}

TEST(TextRenderers, MissingParametersGiveCode11AndNoFrames)
{
    struct Case
    {
        eEffectType id;
        TEffectParams params;
    };
    const Case cases[] = {
        {eefBlink, {{"FRG", 1}, {"BKG", 0}}},
        {eefBlink, {{"Repeats", 4}, {"BKG", 0}}},
        {eefBlink, {{"Repeats", 4}, {"FRG", 1}}},
        {eefMove, {{"Show", 1}}},
        {eefMove_In_Out, {{"Direction", 1}}},
        {eefMove_In_Out, {{"Show", 1}}},
        {eefZoom, {{"From", 1}}},
        {eefZoom, {{"To", 1}}},
    };
    for (const Case &c : cases) {
        TRendering r(16, 8, QStringLiteral("a"));
        r.gen.Frames.push_back(r.gen.NewFrame()); // frames of an earlier generation are not touched
        r.in.EffectId = c.id;
        r.in.Params = c.params;
        uint8_t result = 0;
        r.gen.Generate(result);
        // Each case leaves out one parameter that its effect requires, and the code comes back
        // through the out parameter.
        EXPECT_EQ(result, ercMissingParameter) << int(c.id);
        EXPECT_EQ(r.gen.Frames.size(), 1u) << int(c.id);
    }
}

TEST(TextRenderers, StaticPictureKindMakesOneFrameOtherKindsNone)
{
    TRendering r(16, 8);
    r.in.ContentKind = eckPicture;
    r.in.Picture1.BackColor = 0x123456;
    r.Run(eefStatic, 3);
    ASSERT_EQ(r.gen.Frames.size(), 1u);
    // Static variant 3 on a picture with only a back colour gives one frame filled with that
    // colour.
    EXPECT_EQ(r.Frame(0), Solid(16, 8, 0x123456));
    r.in.ContentKind = eckTwoPictures;
    r.Run(eefStatic, 0);
    EXPECT_TRUE(r.gen.Frames.empty());
}

TEST(TextRenderers, FadeBeginsBlackPeaksAtTheContentAndEndsAtAlphaOne)
{
    TRendering r(16, 8);
    r.in.Text1.FrameBackground = Solid(16, 8, 0xFFFFFF);
    r.Run(eefStatic, 1);
    // The level rises by one per frame from 0 to 255, then falls back. Frame 51 is level 51 =
    // 0x33, and frame 509 is 510 - 509 = 1.
    ASSERT_EQ(r.gen.Frames.size(), 510u);
    EXPECT_EQ(r.Frame(0), Solid(16, 8, 0));
    EXPECT_EQ(r.Frame(51), Solid(16, 8, 0x333333));
    EXPECT_EQ(r.Frame(255), Solid(16, 8, 0xFFFFFF));
    EXPECT_EQ(r.Frame(509), Solid(16, 8, 0x010101));
    // After the fade the generator's blend alpha is left at zero.
    EXPECT_EQ(r.gen.Blend.SourceConstantAlpha, 0);
}

// One blur of a single white pixel: down, then across, each pass truncated.
TEST(TextRenderers, BlurUsesTheSevenTapKernelCentredAndMirrorsTheBorder)
{
    TRendering r(16, 8);
    TBitmap24 dot(16, 8);
    dot.SetPixel(8, 4, 0xFFFFFF);
    r.in.Text1.FrameBackground = dot;
    r.Run(eefStatic, 3);
    // The untouched picture followed by 20 blurs, each frame shown for 500 ms.
    ASSERT_EQ(r.gen.Frames.size(), 21u);
    EXPECT_EQ(r.gen.Frames[0].Time, 500u);
    EXPECT_EQ(r.gen.Frames[20].Time, 500u);
    EXPECT_EQ(r.Frame(0), dot);
    const TBitmap24 once = r.Frame(1);
    auto grey = [](uint32_t v) { return v * 0x010101; };
    // Down: 255 * 20 / 64 -> 79, 255 * 15 / 64 -> 59; across: 79 * 20 / 64 -> 24 and so on.
    EXPECT_EQ(once.Pixel(8, 4), grey(24));
    // The neighbours take the 15/64 tap: across, 79 * 15 / 64 = 18; down, 59 * 20 / 64 = 18.
    EXPECT_EQ(once.Pixel(9, 4), grey(18));
    EXPECT_EQ(once.Pixel(7, 4), grey(18));
    EXPECT_EQ(once.Pixel(8, 5), grey(18));
    EXPECT_EQ(once.Pixel(8, 3), grey(18));
    EXPECT_EQ(once.Pixel(11, 4), grey(1));
    // Four pixels away lies outside the seven taps, so nothing reaches it.
    EXPECT_EQ(once.Pixel(12, 4), 0u);
    EXPECT_EQ(once.Pixel(8, 7), grey(0)); // 255 / 64 = 3 down, then 3 * 20 / 64 = 0

    // A uniform picture stays uniform through all 20 blurs, up to its edges.
    TRendering u(16, 8);
    u.in.Text1.FrameBackground = Solid(16, 8, 0xC86432);
    u.Run(eefStatic, 3);
    // Frame 20 is the result of the last of the 20 blurs.
    EXPECT_EQ(u.Frame(20), Solid(16, 8, 0xC86432));
}

TEST(TextRenderers, ScrambleSwapsDrawnBlocksAndRestoresExactly)
{
    TRendering r(32, 16);
    r.Run(eefStatic, 4);
    // 200 frames of swaps and restores plus a final frame, which holds for 1000 ms.
    ASSERT_EQ(r.gen.Frames.size(), 201u);
    const TBitmap24 content = TRendering::Numbered(32, 16);
    // The first swap from the same sequence: blocks of 2 x 2.
    TFixedRandom random;
    random.Randomize();
    // Block indices are below 16 across and 8 down; on 32 x 16 each block is 2 x 2 pixels, so the
    // index is doubled to get the pixel position.
    const int x1 = int(random.Below(16)) * 2, y1 = int(random.Below(8)) * 2;
    const int x2 = int(random.Below(16)) * 2, y2 = int(random.Below(8)) * 2;
    const TBitmap24 first = r.Frame(0);
    // If the same block is drawn twice the swap changes nothing, so there is nothing to check.
    if (x1 != x2 || y1 != y2) {
        EXPECT_EQ(first.Pixel(x1, y1), content.Pixel(x2, y2));
        EXPECT_EQ(first.Pixel(x2 + 1, y2 + 1), content.Pixel(x1 + 1, y1 + 1));
    }
    EXPECT_NE(r.Frame(99), content);
    // By frame 199 every swap has been undone, and the last frame stays on the content.
    EXPECT_EQ(r.Frame(199), content);
    EXPECT_EQ(r.Frame(200), content);
    EXPECT_EQ(r.gen.Frames[200].Time, 1000u);

    // Narrower than 16 pixels: empty blocks, every frame the content.
    TRendering narrow(15, 16);
    // 15 / 16 truncates to a block width of zero, so swaps move nothing.
    narrow.Run(eefStatic, 4);
    ASSERT_EQ(narrow.gen.Frames.size(), 201u);
    for (size_t i : {size_t(0), size_t(57), size_t(200)})
        EXPECT_EQ(narrow.Frame(i), TRendering::Numbered(15, 16)) << i;
}

TEST(TextRenderers, NoiseIsGreyOrColouredFromTheRandomSource)
{
    TRendering r(16, 8);
    r.Run(eefStatic, 5);
    TFixedRandom random;
    random.Randomize();
    const TBitmap24 grey = r.Frame(0);
    // Pixels are drawn in row order, one Below(255) each, with the value copied into all three
    // bytes.
    EXPECT_EQ(grey.Pixel(0, 0), random.Below(255) * 0x010101);
    EXPECT_EQ(grey.Pixel(1, 0), random.Below(255) * 0x010101);
    r.Run(eefStatic, 6);
    random.Randomize();
    // Coloured noise draws three values per pixel in the order b, red, g, then packs red into the
    // low byte and b into the high byte.
    const uint32_t b = random.Below(255), red = random.Below(255), g = random.Below(255);
    EXPECT_EQ(r.Frame(0).Pixel(0, 0), red | (g << 8) | (b << 16));
    // Each frame draws new values, so consecutive frames differ.
    EXPECT_NE(r.Frame(0), r.Frame(1));
}

TEST(TextRenderers, PlasmaUsesItsPaletteAndChannelOrder)
{
    TRendering r(4, 2);
    // 4 x 2 keeps the palette lookups few enough to trace by hand.
    r.Run(eefPlasma, 0);
    ASSERT_EQ(r.gen.Frames.size(), 255u);
    // Bottom row is buffer row 0: frame 0 gives A = p[0] = 131, X = p[x], K = p[p[0]] = p[131] = 115.
    TBitmap24 f = r.Frame(0);
    EXPECT_EQ(f.Pixel(0, 1), 115u | (131u << 8) | (131u << 16));
    EXPECT_EQ(f.Pixel(1, 1), 115u | (134u << 8) | (131u << 16));
    // Frame 1: A = p[1] = 134, X = p[255] = 128 at x = 0, K = p[p[1]] = p[134] = 106.
    f = r.Frame(1);
    EXPECT_EQ(f.Pixel(0, 1), 106u | (128u << 8) | (134u << 16));
    // Frame 127 at x = 0: X = p[(0 - 127) mod 256] = p[129]; A = p[127], the pi of 3.14159265359
    // puts it just below 128.
    f = r.Frame(127);
    EXPECT_EQ((f.Pixel(0, 1) >> 16) & 0xFF, 127u);

    TRendering same(4, 2);
    same.Run(eefPlasma, 4);
    // Variant 4 gives the same bytes as variant 0 in sampled frames.
    for (size_t i : {size_t(0), size_t(100), size_t(254)})
        EXPECT_EQ(same.gen.Frames[i].Pixels, r.gen.Frames[i].Pixels) << i;
    same.Run(eefPlasma, 5); // blue K, green A, red X
    EXPECT_EQ(same.Frame(0).Pixel(1, 1), 134u | (131u << 8) | (115u << 16));
    same.Run(eefPlasma, 6);
    // Variant 6 leaves frame 3 black over the whole display.
    EXPECT_EQ(same.Frame(3), Solid(4, 2, 0));
}

TEST(TextRenderers, ZoomEndsAndEnlargement)
{
    TRendering r(16, 8);
    const TBitmap24 content = TRendering::Numbered(16, 8);
    r.Run(eefZoom, 0, {{"From", 0}, {"To", 1}});
    // Zoom from 0 starts on black, while zoom from 1 starts on the content unchanged.
    EXPECT_EQ(r.Frame(0), Solid(16, 8, 0));
    r.Run(eefZoom, 1, {{"From", 1}, {"To", 3}});
    EXPECT_EQ(r.Frame(0), content);
    r.Run(eefZoom, 0, {{"From", 2}, {"To", 2}});
    ASSERT_EQ(r.gen.Frames.size(), 1u);
    // Scale 2 shows the centre: column x takes source column (x + 8) / 2, row y (y + 4) / 2.
    const TBitmap24 big = r.Frame(0);
    // For example, (5, 3) takes source column 13 / 2 = 6 and row 7 / 2 = 3.
    for (auto [x, y] : {std::pair{0, 0}, {5, 3}, {15, 7}})
        EXPECT_EQ(big.Pixel(x, y), content.Pixel((x + 8) / 2, (y + 4) / 2)) << x << "," << y;
}

TEST(TextRenderers, MovingTextKeepsTheBackgroundStill)
{
    TRendering r(32, 16, QStringLiteral("ab"));
    r.Run(eefMove, 0, {{"Direction", 0}});
    // At both ends the text is outside the display: the background alone.
    EXPECT_EQ(r.Frame(0), TRendering::Numbered(32, 16));
    // A move across 32 + 28 + 1 frames ends at frame 60, with the block just past the far edge.
    EXPECT_EQ(r.Frame(60), TRendering::Numbered(32, 16));
    // Entry from the left ends with the text in the centre; exit plays the same backwards.
    r.Run(eefMove_In_Out, 1, {{"Direction", 1}, {"Show", 1}});
    std::vector<TFrm> entry = r.gen.Frames;
    EXPECT_EQ(r.Frame(0), TRendering::Numbered(32, 16));
    r.Run(eefMove_In_Out, 5, {{"Direction", 1}, {"Show", 0}});
    ASSERT_EQ(r.gen.Frames.size(), entry.size());
    // Show 0 plays the entry's frames in reverse order, so first and last swap places.
    EXPECT_EQ(r.gen.Frames.front().Pixels, entry.back().Pixels);
    EXPECT_EQ(r.gen.Frames.back().Pixels, entry.front().Pixels);
}

TEST(TextRenderers, AnEntryEndsWhereTheExitStarts)
{
    // The exit starts with the block centred; the entry must end there, not a pixel short.
    for (const bool picture : {false, true}) {
        TRendering r(32, 16, QStringLiteral("ab"));
        if (picture) {
            r.in.ContentKind = eckPicture;
            r.in.Picture1.Placement = 2;
            r.in.Picture1.BackColor = 0x00FF00;
        }
        // Each pair is an entry direction and the exit direction whose first frame has the block
        // centred where that entry should end.
        for (const auto &[entry, exit] : {std::pair{1, 0}, std::pair{2, 3}}) {
            SCOPED_TRACE(testing::Message() << (picture ? "picture" : "text") << " direction " << entry);
            // The first frame of the exit is the centred reference; the entry run then overwrites
            // the frames.
            r.Run(eefMove_In_Out, 0, {{"Direction", exit}, {"Show", 1}});
            const TBitmap24 centred = r.Frame(0);
            r.Run(eefMove_In_Out, 0, {{"Direction", entry}, {"Show", 1}});
            EXPECT_EQ(r.Frame(r.gen.Frames.size() - 1), centred);
        }
    }
}

TEST(TextRenderers, ZoomFromNothingEndsOnTheWholePicture)
{
    for (const auto &[w, h] : {std::pair{16, 8}, std::pair{50, 13}}) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        TRendering r(w, h);
        const TBitmap24 content = TRendering::Numbered(w, h);
        r.Run(eefZoom, 0, {{"From", 0}, {"To", 1}});
        ASSERT_EQ(r.gen.Frames.size(), 51u);
        EXPECT_EQ(r.Frame(50), content);
        r.Run(eefZoom, 3, {{"From", 1}, {"To", 0}});
        ASSERT_EQ(r.gen.Frames.size(), 51u);
        EXPECT_EQ(r.Frame(0), content);
        EXPECT_EQ(r.Frame(50), Solid(w, h, 0));
    }
}

TEST(TextRenderers, MovingPictureBlockPassesAcross)
{
    TRendering r(16, 8);
    r.in.ContentKind = eckPicture;
    // Placement 2 stretches the picture; with only a back colour, the block is a display-sized
    // green fill.
    r.in.Picture1.Placement = 2; // stretch: the block is the display-sized background here
    r.in.Picture1.BackColor = 0x00FF00;
    r.Run(eefMove, 1, {{"Direction", 1}});
    ASSERT_EQ(r.gen.Frames.size(), 16u + 16 + 1);
    // The 16-wide block starts one display width away, so after 16 steps it covers the display
    // exactly.
    EXPECT_EQ(r.Frame(16), Solid(16, 8, 0x00FF00));
    r.Run(eefMove_In_Out, 3, {{"Direction", 3}, {"Show", 0}});
    EXPECT_EQ(r.gen.Frames.size(), 8u); // the block is the display: 8 - 0
}

TEST(TextRenderers, BlinkBackgroundFollowsTheLevels)
{
    TRendering r(16, 8);
    r.in.Text1.FrameBackground = Solid(16, 8, 0xFFFFFF);
    r.Run(eefBlink, 1, {{"Repeats", 1}, {"FRG", 0}, {"BKG", 1}});
    ASSERT_EQ(r.gen.Frames.size(), 10u);
    // Five steps of 51 up to full white and back down, so one repeat takes 10 frames.
    const uint32_t levels[10] = {0, 51, 102, 153, 204, 255, 204, 153, 102, 51};
    for (size_t i = 0; i < 10; ++i)
        EXPECT_EQ(r.Frame(i), Solid(16, 8, levels[i] * 0x010101)) << i;
}

#include "generation/Uteffectgenerator.h"

#include "core/Uglobaldefs.h"
#include "core/Umsgroutines.h"
#include "platform/TBitmapBlend.h"
#include "tests/support/TFixedRandom.h"
#include "tests/support/TFixedTextMetrics.h"

#include <QFontDatabase>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
constexpr uint32_t ColorA = 0x0000C0; // picture 1's background
constexpr uint32_t ColorB = 0xC00000; // picture 2's background
constexpr uint32_t Plain = 0x102030;  // the colour the reveals start from
constexpr uint32_t Content = 0x00C0C0;

// A generator for one effect on a small display, two pictures of plain colours (their files
// are unreadable unless RealPictures is called), no text, and a fixed random sequence.
struct TRun
{
    TSizeHelper size;
    TEffectGenerator gen;
    TEffectSettings settings;
    TEffectCreationHelper &in = *gen.Creation;
    QTemporaryDir dir;

    TRun(eEffectType id, int w, int h)
    {
        gen.Metrics = std::make_unique<TFixedTextMetrics>();
        gen.Random = std::make_unique<TFixedRandom>(7);
        size.PixelWidth = w;
        size.PixelHeight = h;
        size.DisplayType = edtRectangle;
        gen.SetDisplayGeometry(&size);
        in.EffectId = id;
        in.Settings = &settings;
        in.ContentKind = eckTwoPictures;
        in.Picture1.BackColor = ColorA;
        in.Picture2.BackColor = ColorB;
        Set("TextPlacement", 1);
    }
    TRun &Set(const char *name, int32_t value)
    {
        settings[name].Value = value;
        return *this;
    }
    TRun &Param(const char *name, int32_t value)
    {
        in.Params[name] = value;
        return *this;
    }
    // Picture files of the display's size in the two colours.
    void RealPictures()
    {
        for (auto [options, color] : {std::pair{&in.Picture1, 0x00FF00u}, {&in.Picture2, 0xFF00FFu}}) {
            QImage image(gen.Width, gen.Height, QImage::Format_RGB32);
            image.fill(QColor::fromRgb(color & 0xFF, (color >> 8) & 0xFF, color >> 16));
            options->Path = dir.filePath(QStringLiteral("p%1.png").arg(color));
            ASSERT_TRUE(image.save(options->Path));
            options->BackColor = color;
        }
    }
    // A transition variant between two readable pictures.
    TRun &Transition(int variant, int direction)
    {
        in.VariantIndex = variant;
        RealPictures();
        return Param("Direction", direction);
    }
    // Text content over a plain frame background, revealed from the plain colour.
    void TextContent()
    {
        in.ContentKind = eckText;
        in.Text1.BackColor1 = Plain;
        in.Text1.BackgroundKind = 3;
        in.Text1.FrameBackground = TBitmap24(gen.Width, gen.Height);
        in.Text1.FrameBackground.Fill(Content);
    }
    void SetText(const QString &text)
    {
        const int id = QFontDatabase::addApplicationFont(
            QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
        in.Text1.FontName = QFontDatabase::applicationFontFamilies(id).value(0);
        in.Text1.Text = text;
        in.Text1.TextLength = uint32_t(text.size());
    }
    uint8_t Generate()
    {
        uint8_t result = 0;
        gen.Generate(result);
        return result;
    }
    uint32_t At(const TFrm &frame, int x, int y) const
    {
        const uint8_t *p = frame.Pixels.data() + (size_t(y) * gen.Width + x) * 3;
        return p[2] | (uint32_t(p[1]) << 8) | (uint32_t(p[0]) << 16);
    }
    int Count(const TFrm &frame, uint32_t color) const
    {
        int n = 0;
        for (int y = 0; y < gen.Height; ++y)
            for (int x = 0; x < gen.Width; ++x)
                n += At(frame, x, y) == color;
        return n;
    }
    bool All(const TFrm &frame, uint32_t color) const
    {
        return Count(frame, color) == gen.Width * gen.Height;
    }
};

uint32_t BlendColor(uint32_t source, uint32_t target, unsigned alpha)
{
    uint32_t out = 0;
    for (int shift : {0, 8, 16})
        out |= uint32_t(BlendChannel(uint8_t(source >> shift), uint8_t(target >> shift), alpha)) << shift;
    return out;
}
} // namespace

TEST(StripeRenderers, FrameCountsPerRendererVariantAndDirection)
{
    // A 32 x 16 display: 4 columns of 8 pixels across, 2 rows of 8 pixels down.
    struct Case
    {
        eEffectType id;
        int variant, direction, show;
        size_t frames;
    };
    const Case cases[] = {
        {eefShutters, 0, 0, 0, 7 + 1},
        {eefShutters, 0, 1, 0, 8 + 1},
        {eefShutters, 0, 2, 0, 7 + 1},
        {eefShutters, 0, 3, 0, 7 + 1},
        {eefShutters, 0, 4, 0, 0},
        {eefStripes, 0, 0, 0, 33 + 1},
        {eefStripes, 0, 1, 0, 32 + 1},
        {eefStripes, 0, 2, 0, 16 + 1},
        {eefStripes, 0, 3, 0, 17 + 1},
        {eefFlare, 0, 0, 0, 32 + 25},
        {eefFlare, 0, 1, 0, 32 + 25},
        {eefFlare, 0, 2, 0, 16 + 25},
        {eefFlare, 0, 3, 0, 16 + 25},
        {eefImageTransform, 0, 1, 0, 255},
        {eefImageTransform, 1, 1, 0, 64},
        {eefImageTransform, 2, 0, 0, 64},
        {eefImageTransform, 3, 2, 0, 48},
        {eefImageTransform, 4, 3, 0, 48},
        {eefImageTransform, 4, 7, 0, 0},
        {eefImageTransform, 5, 3, 0, 8 + 1},
        {eefImageTransform, 6, 3, 0, 0},
        // Reveal3: L = 16, d = 2, (n - 1) * d + L + 1 frames, and the content frame when shown.
        {eefReveal3, 0, 1, 1, 6 + 17 + 1},
        {eefReveal3, 0, 0, 0, 6 + 17},
        {eefReveal3, 0, 2, 1, 2 + 17 + 1},
        {eefReveal3, 0, 3, 0, 2 + 17},
    };
    for (const Case &c : cases) {
        TRun run(c.id, 32, 16);
        run.Set("StripesH", 4).Set("StripesV", 2).Set("Flare", 0xFFFF00).Param("Direction", c.direction);
        run.Param("Show", c.show);
        run.in.VariantIndex = c.variant;
        if (c.id == eefImageTransform)
            run.RealPictures();
        EXPECT_EQ(run.Generate(), ercSuccess);
        EXPECT_EQ(run.gen.Frames.size(), c.frames) << int(c.id) << " " << c.variant << " " << c.direction;
    }
}

TEST(StripeRenderers, ShuttersOpenPicture2InEveryCellAndHoldItAtTheEnd)
{
    for (int direction : {0, 1, 2, 3}) {
        TRun run(eefShutters, 32, 16);
        run.Set("StripesH", 4).Set("StripesV", 2).Param("Direction", direction);
        ASSERT_EQ(run.Generate(), ercSuccess);
        const auto &frames = run.gen.Frames;
        EXPECT_TRUE(run.All(frames.front(), ColorA)) << direction;
        EXPECT_TRUE(run.All(frames.back(), ColorB)) << direction;
        EXPECT_EQ(frames.back().Time, 400u);
        EXPECT_EQ(frames[1].Time, uint32_t(GlobalDefs::MinFrameTime));
        // The second frame shows one line of B per cell, at the edge the blind grows from.
        const TFrm &second = frames[1];
        switch (direction) {
        case 0: // columns 7, 15, 23, 31
            EXPECT_EQ(run.At(second, 7, 3), ColorB);
            EXPECT_EQ(run.At(second, 8, 3), ColorA);
            EXPECT_EQ(run.Count(second, ColorB), 4 * 16);
            break;
        case 1: // columns 0, 8, 16, 24; the frame before the last leaves one column of A per cell
            EXPECT_EQ(run.At(second, 8, 3), ColorB);
            EXPECT_EQ(run.Count(second, ColorB), 4 * 16);
            EXPECT_EQ(run.Count(frames[frames.size() - 2], ColorA), 4 * 16);
            EXPECT_EQ(run.At(frames[frames.size() - 2], 31, 0), ColorA);
            break;
        case 2: // rows 0 and 8
            EXPECT_EQ(run.At(second, 5, 8), ColorB);
            EXPECT_EQ(run.Count(second, ColorB), 2 * 32);
            break;
        case 3: // rows 7 and 15
            EXPECT_EQ(run.At(second, 5, 15), ColorB);
            EXPECT_EQ(run.Count(second, ColorB), 2 * 32);
            break;
        }
    }
}

TEST(StripeRenderers, StripesEndOnPicture1WhenClosingAndOnPicture2WhenOpening)
{
    for (auto [direction, last] : {std::pair{0, ColorA}, {1, ColorB}, {2, ColorB}, {3, ColorA}}) {
        TRun run(eefStripes, 32, 16);
        run.Set("StripesH", 4).Set("StripesV", 2).Param("Direction", direction);
        ASSERT_EQ(run.Generate(), ercSuccess);
        const auto &frames = run.gen.Frames;
        EXPECT_TRUE(run.All(frames.back(), last)) << direction;
        EXPECT_EQ(frames.back().Time, 400u);
    }
    // Direction 1, offset 3: band 0 (rows 0..7) moved left, band 1 right, B uncovered behind.
    TRun run(eefStripes, 32, 16);
    run.Set("StripesH", 4).Set("StripesV", 2).Param("Direction", 1);
    ASSERT_EQ(run.Generate(), ercSuccess);
    const TFrm &f = run.gen.Frames[3];
    EXPECT_EQ(run.At(f, 28, 0), ColorA);
    EXPECT_EQ(run.At(f, 29, 0), ColorB);
    EXPECT_EQ(run.At(f, 2, 8), ColorB);
    EXPECT_EQ(run.At(f, 3, 8), ColorA);
}

TEST(StripeRenderers, FlareCarriesItsWhiteCoreOnTheMovingBoundary)
{
    constexpr uint32_t Flare = 0x00FFFF;
    // One frame of each horizontal direction, read along row 5: the white core at the boundary
    // j, the covering picture before it, the fading sides of the strip on either side.
    struct Case
    {
        int direction, frame, core;
        uint32_t before, beforeAlpha, after, afterAlpha;
    };
    // Direction 1, frame 18: j = 10, B in [0, 10). Direction 0, frame 30: j = 18, A in [0, 18),
    // the strip mirrored so its core sits at j - 1.
    for (const Case &c :
         {Case{1, 18, 10, ColorB, 205, ColorA, 202}, Case{0, 30, 17, ColorA, 202, ColorB, 205}}) {
        TRun run(eefFlare, 32, 16);
        run.Set("Flare", Flare).Param("Direction", c.direction);
        ASSERT_EQ(run.Generate(), ercSuccess);
        const TFrm &f = run.gen.Frames[size_t(c.frame)];
        EXPECT_EQ(run.At(f, c.core, 5), 0xFFFFFFu) << c.direction;
        EXPECT_EQ(run.At(f, c.core - 1, 5), BlendColor(Flare, c.before, c.beforeAlpha)) << c.direction;
        EXPECT_EQ(run.At(f, c.core + 1, 5), BlendColor(Flare, c.after, c.afterAlpha)) << c.direction;
    }
    // Beyond the strip the pictures are untouched; Direction 1 ends on picture 2.
    TRun run(eefFlare, 32, 16);
    run.Set("Flare", Flare).Param("Direction", 1);
    ASSERT_EQ(run.Generate(), ercSuccess);
    EXPECT_EQ(run.At(run.gen.Frames[18], 0, 5), BlendColor(Flare, ColorB, 19));
    EXPECT_EQ(run.At(run.gen.Frames[18], 20, 5), ColorA);
    EXPECT_TRUE(run.All(run.gen.Frames.back(), ColorB));

    // No closing frame: Direction 3 starts on picture 2 and ends on picture 1 with the end of
    // the tail still over the first rows.
    TRun up(eefFlare, 32, 16);
    up.Set("Flare", Flare).Param("Direction", 3);
    ASSERT_EQ(up.Generate(), ercSuccess);
    EXPECT_TRUE(up.All(up.gen.Frames.front(), ColorB));
    EXPECT_EQ(up.At(up.gen.Frames.back(), 0, 15), ColorA);
    EXPECT_EQ(up.At(up.gen.Frames.back(), 0, 0), BlendColor(Flare, ColorA, 26));
}

TEST(StripeRenderers, ImageTransformFadesAndWipesBetweenThePictures)
{
    const uint32_t a = 0x00FF00, b = 0xFF00FF;
    TRun fade(eefImageTransform, 32, 16);
    fade.Transition(0, 1);
    ASSERT_EQ(fade.Generate(), ercSuccess);
    EXPECT_TRUE(fade.All(fade.gen.Frames.front(), a));
    EXPECT_TRUE(fade.All(fade.gen.Frames.back(), BlendColor(b, a, 254)));
    EXPECT_EQ(fade.gen.Blend.SourceConstantAlpha, 255);

    // The wipes of 0 and 3 end with A still at alpha 30 in the first column or row.
    for (auto [variant, direction] : {std::pair{2, 0}, {4, 3}}) {
        TRun wipe(eefImageTransform, 32, 16);
        wipe.Transition(variant, direction);
        ASSERT_EQ(wipe.Generate(), ercSuccess);
        const TFrm &first = wipe.gen.Frames.front(), &last = wipe.gen.Frames.back();
        EXPECT_TRUE(wipe.All(first, a));
        EXPECT_EQ(wipe.At(last, 0, 0), BlendColor(a, b, 30));
        EXPECT_EQ(wipe.At(last, 1, 1), b);
        EXPECT_EQ(wipe.Count(last, b), 32 * 16 - (direction == 0 ? 16 : 32));
    }
    // Direction 1 brings picture 1 in over picture 2.
    TRun forwards(eefImageTransform, 32, 16);
    forwards.Transition(1, 1);
    ASSERT_EQ(forwards.Generate(), ercSuccess);
    EXPECT_TRUE(forwards.All(forwards.gen.Frames.front(), b));
    EXPECT_TRUE(forwards.All(forwards.gen.Frames.back(), a));
}

TEST(StripeRenderers, DissolveAddsExactly64NewPixelsAFrameThenHoldsPicture2)
{
    TRun run(eefImageTransform, 32, 16);
    run.Transition(5, 3);
    ASSERT_EQ(run.Generate(), ercSuccess);
    const auto &frames = run.gen.Frames;
    ASSERT_EQ(frames.size(), 9u);
    for (size_t f = 0; f + 1 < frames.size(); ++f)
        EXPECT_EQ(run.Count(frames[f], 0xFF00FF), int(64 * (f + 1))) << f;
    EXPECT_EQ(frames.back().Time, 1000u);

    // Fewer than 64 pixels: only the closing frame.
    TRun tiny(eefImageTransform, 4, 8);
    tiny.Transition(5, 3);
    ASSERT_EQ(tiny.Generate(), ercSuccess);
    ASSERT_EQ(tiny.gen.Frames.size(), 1u);
    EXPECT_TRUE(tiny.All(tiny.gen.Frames[0], 0xFF00FF));
}

TEST(StripeRenderers, TextOnEveryFrameReachesTheClosingFramesButNotTheDissolvesLast)
{
    TRun shutters(eefShutters, 32, 16);
    shutters.Set("StripesH", 4).Set("StripesV", 2).Set("TextPlacement", 0).Param("Direction", 1);
    shutters.SetText(QStringLiteral("X"));
    ASSERT_EQ(shutters.Generate(), ercSuccess);
    EXPECT_FALSE(shutters.All(shutters.gen.Frames.back(), ColorB));

    TRun dissolve(eefImageTransform, 32, 16);
    dissolve.Set("TextPlacement", 0).Transition(5, 3);
    dissolve.SetText(QStringLiteral("X"));
    ASSERT_EQ(dissolve.Generate(), ercSuccess);
    const auto &frames = dissolve.gen.Frames;
    EXPECT_TRUE(dissolve.All(frames.back(), 0xFF00FF));
    EXPECT_LT(dissolve.Count(frames[frames.size() - 2], 0xFF00FF), 32 * 16);

    // Placed once on picture 2, the text is on the dissolve's closing frame too.
    TRun once(eefImageTransform, 32, 16);
    once.Set("TextPlacement", 2).Transition(5, 3);
    once.SetText(QStringLiteral("X"));
    ASSERT_EQ(once.Generate(), ercSuccess);
    EXPECT_FALSE(once.All(once.gen.Frames.back(), 0xFF00FF));
}

TEST(StripeRenderers, Reveal3FillsCellsInTurnAndLeavesTheRemainderPlain)
{
    // 35 pixels in 4 cells of 8: the 3 spare columns stay plain, at the right for Direction 1
    // and at the left for Direction 0.
    for (auto [direction, spare] : {std::pair{1, 33}, {0, 1}}) {
        TRun run(eefReveal3, 35, 16);
        run.TextContent();
        run.Set("StripesH", 4).Set("StripesV", 2).Param("Direction", direction).Param("Show", 1);
        ASSERT_EQ(run.Generate(), ercSuccess);
        const auto &frames = run.gen.Frames;
        EXPECT_TRUE(run.All(frames.front(), Plain));
        const TFrm &shown = frames.back();
        EXPECT_EQ(shown.Time, 300u);
        EXPECT_EQ(run.Count(shown, Content), 32 * 16);
        EXPECT_EQ(run.At(shown, spare, 7), Plain);
        // Frame 2 (p = 1 of the first cell): the half-tone edge of the first cell only.
        const int edge = direction == 1 ? 0 : 34;
        EXPECT_EQ(run.At(frames[1], edge, 3), BlendColor(Content, Plain, 127));
        EXPECT_EQ(run.Count(frames[1], Plain), 35 * 16 - 16);
    }
    // Rows of 2 pixels have no delay: all fill at once, L + 1 = 5 frames, reversed when hiding.
    TRun narrow(eefReveal3, 32, 16);
    narrow.TextContent();
    narrow.Set("StripesH", 4).Set("StripesV", 8).Param("Direction", 2).Param("Show", 0);
    ASSERT_EQ(narrow.Generate(), ercSuccess);
    ASSERT_EQ(narrow.gen.Frames.size(), 5u);
    EXPECT_TRUE(narrow.All(narrow.gen.Frames.front(), Content));
    EXPECT_TRUE(narrow.All(narrow.gen.Frames.back(), Plain));
}

TEST(StripeRenderers, Reveal4ShrinksEveryTileAfterItsRandomDelay)
{
    // 35 x 16 in 4 x 2 tiles of 8 x 8: both rows are drawn although 35 is no multiple of 8.
    TRun run(eefReveal4, 35, 16);
    run.TextContent();
    run.Set("StripesH", 4).Set("StripesV", 2).Param("Show", 1);
    ASSERT_EQ(run.Generate(), ercSuccess);
    TFixedRandom same(7);
    same.Randomize();
    uint32_t longest = 0;
    for (int i = 0; i < 8; ++i)
        longest = std::max(longest, 1 + same.Below(8 / 4));
    const auto &frames = run.gen.Frames;
    ASSERT_EQ(frames.size(), longest + 3 + 1);
    EXPECT_EQ(run.Count(frames.front(), Content), 32 * 16);
    EXPECT_EQ(run.At(frames.front(), 3, 12), Content);
    EXPECT_EQ(run.At(frames.front(), 33, 12), Plain);
    EXPECT_TRUE(run.All(frames.back(), Plain));
    EXPECT_EQ(frames.back().Time, 300u);

    // Fewer than 4 tiles: every delay is 1; whole, half, quarter, gone, then the plain frame.
    TRun few(eefReveal4, 32, 16);
    few.TextContent();
    few.Set("StripesH", 1).Set("StripesV", 2).Param("Show", 1);
    ASSERT_EQ(few.Generate(), ercSuccess);
    const auto &f = few.gen.Frames;
    ASSERT_EQ(f.size(), 5u);
    EXPECT_TRUE(few.All(f[0], Content));
    EXPECT_EQ(few.Count(f[1], Content), 2 * 16 * 4); // 16 x 4 of each 32 x 8 tile
    EXPECT_EQ(few.At(f[1], 8, 2), Content);
    EXPECT_EQ(few.At(f[1], 7, 2), Plain);
    EXPECT_EQ(few.Count(f[2], Content), 2 * 8 * 2); // 8 x 2 from (12, 3)
    EXPECT_EQ(few.At(f[2], 12, 3), Content);
    EXPECT_TRUE(few.All(f[3], Plain));

    // Hiding reversed: tiles grow from nothing and the whole content closes.
    TRun grow(eefReveal4, 32, 16);
    grow.TextContent();
    grow.Set("StripesH", 1).Set("StripesV", 2).Param("Show", 0);
    ASSERT_EQ(grow.Generate(), ercSuccess);
    ASSERT_EQ(grow.gen.Frames.size(), 5u);
    EXPECT_TRUE(grow.All(grow.gen.Frames.front(), Plain));
    EXPECT_TRUE(grow.All(grow.gen.Frames.back(), Content));
    EXPECT_EQ(grow.gen.Frames.back().Time, 300u);
}

TEST(StripeRenderers, MissingOrUnusableInputsGiveTheirCodeAndNoFrames)
{
    struct Case
    {
        eEffectType id;
        TEffectParams params;
        std::vector<std::pair<const char *, int32_t>> settings;
        uint8_t expected;
    };
    const std::vector<std::pair<const char *, int32_t>> counts = {{"StripesH", 4}, {"StripesV", 2}};
    const Case cases[] = {
        // Parameters before settings, except for the flare.
        {eefShutters, {}, {}, ercMissingParameter},
        {eefStripes, {{"Direction", 1}}, {{"StripesH", 4}, {"TextPlacement", 1}}, ercMissingSetting},
        {eefFlare, {}, {}, ercMissingSetting},
        {eefFlare, {}, {{"Flare", 0}, {"TextPlacement", 1}}, ercMissingParameter},
        {eefImageTransform, {}, {}, ercMissingParameter},
        {eefReveal3, {{"Direction", 1}}, counts, ercMissingParameter},
        {eefReveal3, {{"Direction", 1}, {"Show", 1}}, {{"StripesH", 4}}, ercMissingSetting},
        {eefReveal4, {}, counts, ercMissingParameter},
        // Counts the display cannot split into cells a pixel wide.
        {eefShutters,
         {{"Direction", 0}},
         {{"StripesH", 0}, {"StripesV", 2}, {"TextPlacement", 1}},
         ercMissingSetting},
        {eefStripes,
         {{"Direction", 3}},
         {{"StripesH", 33}, {"StripesV", 2}, {"TextPlacement", 1}},
         ercMissingSetting},
        {eefReveal3, {{"Direction", 2}, {"Show", 1}}, {{"StripesH", 4}, {"StripesV", -1}}, ercMissingSetting},
        {eefReveal4, {{"Show", 1}}, {{"StripesH", 4}, {"StripesV", 17}}, ercMissingSetting},
        // Pictures without a path stop only the transitions.
        {eefImageTransform, {{"Direction", 1}}, {{"TextPlacement", 1}}, ercFileError},
    };
    for (const Case &c : cases) {
        TRun run(c.id, 32, 16);
        run.settings.clear();
        run.in.Params = c.params;
        for (auto [name, value] : c.settings)
            run.Set(name, value);
        EXPECT_EQ(run.Generate(), c.expected) << int(c.id);
        EXPECT_TRUE(run.gen.Frames.empty()) << int(c.id);
    }
    // Picture 2 unreadable is enough.
    TRun half(eefImageTransform, 32, 16);
    half.Param("Direction", 1);
    half.RealPictures();
    half.in.Picture2.Path = half.dir.filePath(QStringLiteral("missing.png"));
    EXPECT_EQ(half.Generate(), ercFileError);
    EXPECT_TRUE(half.gen.Frames.empty());
}

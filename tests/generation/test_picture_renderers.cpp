/*
 * Tests the effect generator's picture renderers on a 32 x 16 display, plus the line drawing
 * routine, by comparing the frames they make with the content drawn the same way. The fixture
 * builds the display geometry, fixed text metrics and a fixed random source once per test. Run
 * clears the frames, writes an effect id, parameters and variant into the creation helper, and
 * calls Generate. FrameBitmap turns a stored frame back into a bitmap and Content draws the
 * laid-out content, so the two can be checked pixel by pixel. The content is either the two-letter
 * text "ab" or a picture file written into a temporary directory, and scripted random sources
 * place single snowflakes exactly.
 */
#include "generation/Uteffectgenerator.h"

#include "core/Uglobaldefs.h"
#include "core/Umsgroutines.h"
#include "platform/TBitmapLine.h"
#include "tests/support/TFixedRandom.h"
#include "tests/support/TFixedTextMetrics.h"
#include "tests/support/TTestPictures.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <set>

namespace {
// Every picture, bitmap and pixel loop uses these sizes, and SetUp asserts that the geometry
// really yields them, so a change to the board setup is caught there first.
constexpr int W = 32, H = 16;

// Hands out the given numbers in turn (each below its range), then zeros.
class TScriptedRandom : public IRandomSource
{
public:
    // The values are taken in order, one per call to Below that has a nonzero range.
    explicit TScriptedRandom(std::deque<uint32_t> values) : m_values(std::move(values)) {}
    void Randomize() override {}
    // Returns the next scripted value reduced modulo n, so 99 drawn below 256 stays 99 and 10
    // drawn below 4 gives 2. An empty script, or a zero range, gives 0 without taking a value, so
    // a script must not count draws with a zero range.
    uint32_t Below(uint32_t n) override
    {
        if (m_values.empty() || n == 0)
            return 0;
        const uint32_t v = m_values.front();
        m_values.pop_front();
        return v % n;
    }

private:
    std::deque<uint32_t> m_values;
};

// Every pixel of its own colour, so that moved or averaged pixels show.
uint32_t PatternColor(int x, int y)
{
    // Packs red x*7, green y*13 and blue (x+y)*3, each mod 256, as 0xBBGGRR, so (3, 2) gives
    // 0x0F1A15. Red differs for each of the 32 columns and green for each of the 16 rows, so no
    // two pixels of the display share a colour.
    return uint32_t(x * 7 % 256) | (uint32_t(y * 13 % 256) << 8) | (uint32_t((x + y) * 3 % 256) << 16);
}

class PictureRenderers : public testing::Test
{
protected:
    void SetUp() override
    {
        // The board table is set up before size.Set works out the pixel size from the board type.
        InitBoardDimensions();
        ASSERT_TRUE(dir.isValid());
        size.Set(2, 2, edtRectangle, ebtTVX30); // 32 x 16 pixels, two boards across
        ASSERT_EQ(size.PixelWidth, W);
        ASSERT_EQ(size.PixelHeight, H);
        // Fixed metrics and fixed draws keep the layout and the random effects the same from run
        // to run; tests that need particular draws replace Random after SetUp.
        gen.Metrics = std::make_unique<TFixedTextMetrics>();
        gen.Random = std::make_unique<TFixedRandom>();
        // The generator keeps the address of size, so the fixture member must outlive every run.
        gen.SetDisplayGeometry(&size);
    }

    uint8_t Run(eEffectType id, TEffectParams params, int variant = 0)
    {
        // Frames are cleared here and not by Generate, so each count checked after Run belongs to
        // that run alone; settings, content kind and text stay set between runs.
        gen.Frames.clear();
        gen.Creation->EffectId = id;
        gen.Creation->Params = std::move(params);
        gen.Creation->VariantIndex = variant;
        uint8_t result = 0;
        // Generate reports its result code through the out parameter, which starts as 0.
        gen.Generate(result);
        return result;
    }

    // A display-sized picture file, placed 1:1, as the content of the frames.
    QString WritePicture(const QString &name, uint32_t (*color)(int, int))
    {
        // RGB888 keeps exact 8-bit channels, so a pixel read back from the PNG matches the colour
        // function.
        QImage image(W, H, QImage::Format_RGB888);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const uint32_t c = color(x, y);
                // The colour function's low byte is red, so it becomes the first qRgb argument.
                image.setPixel(x, y, qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
            }
        const QString path = dir.filePath(name);
        // EXPECT rather than ASSERT, since an ASSERT cannot return from a function that yields a
        // value.
        EXPECT_TRUE(image.save(path));
        return path;
    }

    void UsePicture(uint32_t (*color)(int, int))
    {
        gen.Creation->ContentKind = eckPicture;
        // Every call writes the same file name, so a later call replaces the earlier picture.
        gen.Creation->Picture1.Path = WritePicture(QStringLiteral("content.png"), color);
    }

    void UseText()
    {
        gen.Creation->ContentKind = eckText;
        gen.Creation->Text1.Text = QStringLiteral("ab");
        // The length is set together with the text.
        gen.Creation->Text1.TextLength = 2;
    }

    TBitmap24 FrameBitmap(size_t i)
    {
        TBitmap24 bmp(W, H);
        // at() throws when the frame index is past the end, which fails the test instead of
        // reading stray memory.
        EXPECT_TRUE(gen.FrameBitsToBitmap(bmp, gen.Frames.at(i).Pixels));
        return bmp;
    }

    // The content as the renderers draw it, after the generation's layout.
    TBitmap24 Content()
    {
        TBitmap24 bmp;
        // The generator draws its content into the empty bitmap, sizing it itself; this is the
        // reference the frames are compared with.
        gen.RenderTextFrame(&bmp);
        return bmp;
    }

    QTemporaryDir dir;
    TSizeHelper size;
    TEffectGenerator gen;
};

bool AllBlack(const TBitmap24 &bmp)
{
    // Checks every colour byte, not just whole pixels.
    return std::all_of(bmp.Bits(), bmp.Bits() + bmp.ByteCount(), [](uint8_t b) { return b == 0; });
}
} // namespace

TEST_F(PictureRenderers, FrameCountsPerRendererAndVariant)
{
    UseText();
    // Text reflect needs a chosen Transparency value, as the next test shows; 50 is set here for
    // all cases.
    TEffectSettings settings{{"Transparency", TEffectSetting{estSlider, 236, 50, nullptr, {}}}};
    gen.Creation->Settings = &settings;
    struct Case
    {
        eEffectType Id;
        TEffectParams Params;
        int Variant;
        size_t Frames;
    };
    // The text block is 32 x 16 (fixed metrics), so the enlarged box is 44.8 x 22.4.
    const Case cases[] = {
        {eefRotate, {{"Clockwise", 0}, {"FramesCount", 10}}, 0, 10},
        {eefRotate, {{"Clockwise", 1}, {"FramesCount", 50}}, 0, 50},
        {eefLasVegas, {{"Clockwise", 0}}, 0, 64},
        {eefLasVegas, {{"Clockwise", 1}}, 1, 64},
        {eefLasVegas, {{"Clockwise", 0}}, 2, 64},
        {eefLasVegas, {{"Clockwise", 1}}, 7, 64},
        {eefLaser, {{"Direction", 1}}, 0, 26}, // 8 double steps, 17 single, the held frame
        {eefLaser, {{"Direction", 0}}, 0, 26},
        {eefLaser, {{"Direction", 2}}, 0, 14},
        {eefLaser, {{"Direction", 3}}, 0, 14},
        {eefMosaic, {{"Show", 1}}, 0, 5}, // blocks 2, 3, 4, 5, 10
        {eefMosaic, {{"Show", 0}}, 0, 6},
        {eefRandomDisappear, {{"Show", 1}, {"Treshold", 1}}, 0, 2},
        {eefRandomDisappear, {{"Show", 0}, {"Treshold", 0}}, 0, 2},
        {eefTextReflect, {{"Direction", 0}}, 0, 39},
        {eefTextReflect, {{"Direction", 1}}, 0, 38},
        {eefTextReflect, {{"Direction", 2}}, 0, 19},
        {eefTextReflect, {{"Direction", 3}}, 0, 20},
    };
    // The laser holds on a line index i that steps by 2 below half the length and by 1 after it,
    // plus one held frame. Across 32 columns that is 0 to 14 (8 frames), 16 to 32 (17 frames) and
    // the hold, 26 in all; down 16 rows it is 4 + 9 + 1 = 14. Mosaic shows its five block sizes,
    // and the hidden version adds the content as a sixth frame.
    for (const Case &c : cases) {
        // The effect id is streamed out so that a failure names the case.
        EXPECT_EQ(Run(c.Id, c.Params, c.Variant), ercSuccess) << int(c.Id);
        EXPECT_EQ(gen.Frames.size(), c.Frames) << int(c.Id) << " variant " << c.Variant;
    }
}

TEST_F(PictureRenderers, MissingParametersAndSettingsMakeNoFrames)
{
    UseText();
    for (eEffectType id :
         {eefRotate, eefTextReflect, eefLasVegas, eefWinter, eefLaser, eefRandomDisappear, eefMosaic}) {
        // An empty parameter map fails for each effect, and no partial frames are left behind.
        EXPECT_EQ(Run(id, {}), ercMissingParameter) << int(id);
        EXPECT_TRUE(gen.Frames.empty()) << int(id);
    }
    // A parameter that is present is not enough: rotate also needs FramesCount and random
    // disappear needs Treshold.
    EXPECT_EQ(Run(eefRotate, {{"Clockwise", 1}}), ercMissingParameter);
    EXPECT_EQ(Run(eefRandomDisappear, {{"Show", 1}}), ercMissingParameter);
    // Before any settings are given, text reflect fails on its setting even with its parameter
    // present.
    EXPECT_EQ(Run(eefTextReflect, {{"Direction", 0}}), ercMissingSetting);
    // A Transparency setting whose value is left empty counts as missing as well.
    TEffectSettings unchosen{{"Transparency", TEffectSetting{estSlider, 236, {}, nullptr, {}}}};
    gen.Creation->Settings = &unchosen;
    EXPECT_EQ(Run(eefTextReflect, {{"Direction", 0}}), ercMissingSetting);
    EXPECT_TRUE(gen.Frames.empty());
}

// A marker right of the centre goes up at a quarter turn: counterclockwise on the screen.
TEST_F(PictureRenderers, RotationTurnsAMarkerByQuadrantsAndEndsUprightWhenClockwise)
{
    // A single white pixel at (20, 8), so every lit pixel in a frame belongs to the turned marker.
    UsePicture([](int x, int y) { return x == 20 && y == 8 ? 0xFFFFFFu : 0u; });
    ASSERT_EQ(Run(eefRotate, {{"Clockwise", 1}, {"FramesCount", 4}}), ercSuccess);
    ASSERT_EQ(gen.Frames.size(), 4u);
    // The frames of the Clockwise 1 run are kept so that they can be checked against the other
    // direction.
    const std::vector<TFrm> counter = gen.Frames;
    // The first frame shows the content unturned.
    EXPECT_EQ(FrameBitmap(0), Content());
    // Where the marker lands at 90, 180 and 270 degrees about the centre of the 35-pixel square.
    const std::pair<int, int> expected[] = {{16, 3}, {11, 7}, {15, 12}};
    // Every white pixel must lie within one pixel of the expected spot, which allows for rounding
    // in the turn, and at least one must be lit.
    for (int k = 1; k < 4; ++k) {
        const TBitmap24 frame = FrameBitmap(k);
        int lit = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (frame.Pixel(x, y) == 0xFFFFFF) {
                    ++lit;
                    EXPECT_LE(std::abs(x - expected[k - 1].first), 1) << k;
                    EXPECT_LE(std::abs(y - expected[k - 1].second), 1) << k;
                }
        EXPECT_GE(lit, 1) << k;
    }

    ASSERT_EQ(Run(eefRotate, {{"Clockwise", 0}, {"FramesCount", 4}}), ercSuccess);
    ASSERT_EQ(gen.Frames.size(), 4u);
    // The Clockwise 0 run gives the same frames in reverse, so its last frame is the unturned
    // content.
    for (size_t k = 0; k < 4; ++k)
        EXPECT_EQ(gen.Frames[k].Pixels, counter[3 - k].Pixels) << k;
    EXPECT_EQ(FrameBitmap(3), Content());
}

TEST_F(PictureRenderers, LasVegasLightsMoveOneRingPlaceAFrameOverTheContent)
{
    UseText();
    for (int32_t clockwise : {0, 1}) {
        ASSERT_EQ(Run(eefLasVegas, {{"Clockwise", clockwise}}, 0), ercSuccess);
        // Each variant makes 64 frames, whatever the direction.
        ASSERT_EQ(gen.Frames.size(), 64u);
        const TBitmap24 content = Content();
        for (size_t n = 0; n + 1 < gen.Frames.size(); ++n) {
            const TBitmap24 now = FrameBitmap(n), next = FrameBitmap(n + 1);
            // Along the top row, away from the corners: backwards (to the left) unless clockwise.
            for (int x = 1; x + 2 < W; ++x) {
                if (clockwise == 0)
                    ASSERT_EQ(next.Pixel(x, 0), now.Pixel(x + 1, 0)) << n << " " << x;
                else
                    ASSERT_EQ(next.Pixel(x + 1, 0), now.Pixel(x, 0)) << n << " " << x;
            }
            // The one-pixel border is the only thing that changes; the inside of every frame is
            // the content.
            for (int y = 1; y + 1 < H; ++y)
                for (int x = 1; x + 1 < W; ++x)
                    ASSERT_EQ(now.Pixel(x, y), content.Pixel(x, y));
        }
    }
    // Four lights: white and three random colours, repeating every four pixels.
    ASSERT_EQ(Run(eefLasVegas, {{"Clockwise", 1}}, 3), ercSuccess);
    const TBitmap24 first = FrameBitmap(0);
    std::set<uint32_t> colors;
    // x + 5 < W keeps x + 4 at column 30 at most, off the corner column.
    for (int x = 1; x + 5 < W; ++x) {
        EXPECT_EQ(first.Pixel(x, 0), first.Pixel(x + 4, 0)) << x;
        colors.insert(first.Pixel(x, 0));
    }
    // Exactly four distinct colours in the top row, one of them white.
    EXPECT_EQ(colors.size(), 4u);
    EXPECT_EQ(colors.count(0xFFFFFF), 1u);
}

TEST_F(PictureRenderers, LaserCopiesTheDrawnPartAndStretchesItsLastLine)
{
    UsePicture(PatternColor);
    struct Case
    {
        int32_t Direction;
        size_t Frame;
        int I;
    };
    // Frame indices: i = 0, 2, 4, ... below half the length, then every i.
    for (const Case c : {Case{1, 5, 10}, Case{0, 5, 10}, Case{2, 3, 6}, Case{3, 3, 6}}) {
        ASSERT_EQ(Run(eefLaser, {{"Direction", c.Direction}}), ercSuccess);
        const TBitmap24 content = Content(), frame = FrameBitmap(c.Frame);
        const bool vertical = c.Direction >= 2;
        const int n = vertical ? H : W;
        const bool nearSide = c.Direction == 1 || c.Direction == 2;
        // Directions 1 and 2 draw from the near edge over [0, i) with the beam on i - 1; the
        // others draw [n - i, n) with the beam on n - i. For direction 0 and i = 10 that draws
        // columns 22 to 31, and columns 0 to 21 repeat column 22.
        const int from = nearSide ? 0 : n - c.I, to = nearSide ? c.I : n, beam = nearSide ? c.I - 1 : n - c.I;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const int along = vertical ? y : x;
                const bool drawn = along >= from && along < to;
                const uint32_t want = drawn      ? content.Pixel(x, y)
                                      : vertical ? content.Pixel(x, beam)
                                                 : content.Pixel(beam, y);
                ASSERT_EQ(frame.Pixel(x, y), want) << c.Direction << " " << x << "," << y;
            }
        // The run starts fully black and ends on the content, held 500 ms after a 17 ms step.
        EXPECT_TRUE(AllBlack(FrameBitmap(0))) << c.Direction;
        EXPECT_EQ(FrameBitmap(gen.Frames.size() - 1), content);
        EXPECT_EQ(gen.Frames.back().Time, 500u);
        EXPECT_EQ(gen.Frames[gen.Frames.size() - 2].Time, 17u);
    }
}

// One flake of each shape at x = 10 falling 4 pixels a frame; in the second frame it stands at
// y = 8, while the other five flakes still wait.
TEST_F(PictureRenderers, WinterDrawsEachFlakeShape)
{
    UseText();
    // Empty text, so every pixel that differs from the content is snow.
    gen.Creation->Text1.Text.clear();
    gen.Creation->Text1.TextLength = 0;
    using TPixels = std::set<std::pair<int, int>>;
    // Offsets of each shape from the flake's spot (10, 8), most of them rising above it, as
    // negative y.
    const TPixels shapes[6] = {
        {{0, 0}},
        {{0, -3}, {0, -2}, {0, -1}, {-1, -2}, {1, -2}},
        {{-1, -3}, {0, -2}, {1, -1}, {-1, -1}, {1, -3}},
        {{0, -3}, {1, -3}, {2, -3}, {3, -3}, {4, -3}, {2, -5}, {2, -4}, {2, -2}, {2, -1}},
        {{0, -3},
         {1, -3},
         {2, -3},
         {3, -3},
         {4, -3},
         {2, -5},
         {2, -4},
         {2, -2},
         {2, -1},
         {0, -5},
         {4, -5},
         {0, -1},
         {4, -1}},
        {{0, -4},
         {1, -4},
         {5, -4},
         {6, -4},
         {3, -7},
         {3, -6},
         {3, -2},
         {3, -1},
         {1, -6},
         {2, -5},
         {1, -2},
         {2, -3},
         {4, -5},
         {5, -5},
         {4, -3},
         {5, -2}},
    };
    for (uint32_t shape = 0; shape < 6; ++shape) {
        // Five draws a flake: the first flake is scripted, and the other five take a delay of 15
        // so they stay off the display while frame 1 is checked.
        std::deque<uint32_t> script{10, shape, 0, 3, 99}; // x, shape, no delay, speed 4, grey 254
        for (int i = 0; i < 5; ++i)
            script.insert(script.end(), {0, 0, 15, 0, 0});
        gen.Random = std::make_unique<TScriptedRandom>(script);
        ASSERT_EQ(Run(eefWinter, {{"Duration", 1}}), ercSuccess);
        ASSERT_GE(gen.Frames.size(), 2u);
        // Frame 1 is the second frame, where the comment above puts the flake at y = 8.
        const TBitmap24 content = Content(), frame = FrameBitmap(1);
        TPixels drawn;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (frame.Pixel(x, y) != content.Pixel(x, y)) {
                    // Each pixel that differs must be the flake's grey, and its offset from (10,
                    // 8) is recorded.
                    EXPECT_EQ(frame.Pixel(x, y), 0xFEFEFEu);
                    drawn.insert({x - 10, y - 8});
                }
        EXPECT_EQ(drawn, shapes[shape]) << shape;
    }
}

TEST_F(PictureRenderers, WinterEndsWithTheFrameAfterTheLastFlakeLeaves)
{
    UseText();
    std::deque<uint32_t> script;
    for (int i = 0; i < 6; ++i)
        script.insert(script.end(), {uint32_t(i), 0, 0, 3, 0}); // single pixels, 4 a frame
    gen.Random = std::make_unique<TScriptedRandom>(script);
    ASSERT_EQ(Run(eefWinter, {{"Duration", 1}}), ercSuccess);
    EXPECT_EQ(gen.Frames.size(), 5u); // y = 4, 8, 12, 16 and 20, where it has left

    // A module type without a row in the board table counts no boards: the content alone.
    TSizeHelper unknown = size;
    // A board type with no row in the board table is used while the pixel size stays 32 x 16.
    unknown.BoardType = 200;
    gen.SetDisplayGeometry(&unknown);
    // Even with a longer duration, only the content frame is made.
    ASSERT_EQ(Run(eefWinter, {{"Duration", 3}}), ercSuccess);
    ASSERT_EQ(gen.Frames.size(), 1u);
    EXPECT_EQ(FrameBitmap(0), Content());
}

TEST_F(PictureRenderers, RandomDisappearEndsBlackAndGrowsBackWhenShown)
{
    UsePicture(PatternColor);
    // A threshold of 20 with the fixed source gives 20 frames, as the counting test below works
    // out.
    ASSERT_EQ(Run(eefRandomDisappear, {{"Show", 1}, {"Treshold", 20}}), ercSuccess);
    const std::vector<TFrm> vanishing = gen.Frames;
    ASSERT_EQ(vanishing.size(), 20u); // the content and 19 steps
    EXPECT_EQ(FrameBitmap(0), Content());
    // The first frame shows the whole content for 500 ms.
    EXPECT_EQ(vanishing[0].Time, 500u);
    EXPECT_TRUE(AllBlack(FrameBitmap(vanishing.size() - 1)));
    // Blackout finishes only on the last step, so the frame before it still has lit pixels.
    EXPECT_FALSE(AllBlack(FrameBitmap(vanishing.size() - 2)));
    // A pixel once black stays black.
    const auto black = [](const TFrm &f, size_t i) {
        // A pixel is three bytes; it counts as black only when all three are 0.
        return (f.Pixels[i] | f.Pixels[i + 1] | f.Pixels[i + 2]) == 0;
    };
    for (size_t n = 1; n < vanishing.size(); ++n)
        for (size_t i = 0; i < vanishing[n].Pixels.size(); i += 3) {
            if (black(vanishing[n - 1], i)) {
                ASSERT_TRUE(black(vanishing[n], i)) << n;
            }
        }

    // A new fixed source starts the draws over, so the Show 0 run makes the same frames in reverse
    // order, holding the whole content at the end for 500 ms.
    gen.Random = std::make_unique<TFixedRandom>();
    ASSERT_EQ(Run(eefRandomDisappear, {{"Show", 0}, {"Treshold", 20}}), ercSuccess);
    ASSERT_EQ(gen.Frames.size(), vanishing.size());
    for (size_t n = 0; n < vanishing.size(); ++n)
        EXPECT_EQ(gen.Frames[n].Pixels, vanishing[vanishing.size() - 1 - n].Pixels) << n;
    EXPECT_EQ(gen.Frames.back().Time, 500u);

    // Threshold 1: every counter is 0, still one step to black.
    ASSERT_EQ(Run(eefRandomDisappear, {{"Show", 1}, {"Treshold", 1}}), ercSuccess);
    ASSERT_EQ(gen.Frames.size(), 2u);
    EXPECT_TRUE(AllBlack(FrameBitmap(1)));
}

// Each pixel goes black at the step its counter names: the counters are drawn in pixel order and
// every step lowers the counters above 0, then blacks out the pixels at 0, as the frames are
// checked against here step by step.
TEST_F(PictureRenderers, RandomDisappearBlacksEachPixelOutAtItsCounter)
{
    UsePicture(PatternColor);
    for (const int32_t threshold : {1, 2, 7, 60, 300}) {
        SCOPED_TRACE(threshold);
        // The generator and the local copy at the next step share a seed, so the counters worked
        // out here match the generator's draws.
        gen.Random = std::make_unique<TFixedRandom>(uint32_t(threshold));
        ASSERT_EQ(Run(eefRandomDisappear, {{"Show", 1}, {"Treshold", threshold}}), ercSuccess);
        TFixedRandom draws{uint32_t(threshold)};
        std::vector<uint32_t> counters(size_t(W) * H);
        // One draw a pixel, in the same order as the frame's pixels.
        for (uint32_t &c : counters)
            c = draws.Below(uint32_t(threshold));
        const uint32_t last = *std::max_element(counters.begin(), counters.end());
        // One frame a step up to the highest counter, and at least one step, plus the content
        // frame.
        ASSERT_EQ(gen.Frames.size(), size_t(std::max(last, 1u)) + 1);
        TBitmap24 expected = Content();
        EXPECT_EQ(FrameBitmap(0), expected);
        // Each step lowers a counter then blacks out any pixel at 0; a pixel that starts at 2
        // turns black in frame 2, and one that starts at 0 turns black in frame 1.
        for (size_t n = 1; n < gen.Frames.size(); ++n) {
            for (size_t i = 0; i < counters.size(); ++i) {
                if (counters[i] > 0)
                    --counters[i];
                if (counters[i] == 0)
                    std::fill_n(expected.Bits() + i * 3, 3, 0);
            }
            ASSERT_EQ(FrameBitmap(n), expected) << n;
            // Every step after the content lasts the shortest frame time.
            EXPECT_EQ(gen.Frames[n].Time, GlobalDefs::MinFrameTime);
        }
    }
}

TEST_F(PictureRenderers, MosaicFillsBlocksWithTheMeanOfTheirSampledPixels)
{
    UsePicture(PatternColor);
    // The mean is taken per channel with integer division, so it rounds down like the expected
    // frames.
    const auto mean = [](std::initializer_list<std::pair<int, int>> points) {
        uint32_t sum[3] = {0, 0, 0};
        for (auto [x, y] : points)
            for (int c = 0; c < 3; ++c)
                sum[c] += (PatternColor(x, y) >> (8 * c)) & 0xFF;
        const uint32_t n = uint32_t(points.size());
        return (sum[0] / n) | ((sum[1] / n) << 8) | ((sum[2] / n) << 16);
    };
    ASSERT_EQ(Run(eefMosaic, {{"Show", 1}}), ercSuccess);
    ASSERT_EQ(gen.Frames.size(), 5u);
    // Frame 0 uses blocks of 2: the block covering columns 4 and 5, rows 6 and 7, is filled with
    // the mean of those four pixels.
    const TBitmap24 twos = FrameBitmap(0);
    EXPECT_EQ(gen.Frames[0].Time, 150u);
    for (int y : {6, 7})
        for (int x : {4, 5})
            EXPECT_EQ(twos.Pixel(x, y), mean({{4, 6}, {5, 6}, {4, 7}, {5, 7}}));
    // Blocks of 3 sampled every 2nd pixel; the last column of blocks holds only column 30.
    const TBitmap24 threes = FrameBitmap(1);
    EXPECT_EQ(threes.Pixel(1, 1), mean({{0, 0}, {2, 0}, {0, 2}, {2, 2}}));
    // The block at columns 30 to 32 is cut off at column 31 and samples only column 30, at rows 3
    // and 5 of rows 3 to 5.
    EXPECT_EQ(threes.Pixel(31, 4), mean({{30, 3}, {30, 5}}));
    // The last frame's blocks of 10 sample every 5th pixel.
    EXPECT_EQ(FrameBitmap(4).Pixel(9, 9), mean({{0, 0}, {5, 0}, {0, 5}, {5, 5}}));

    // The Show 1 frames are kept to compare with the Show 0 run in reverse.
    const std::vector<TFrm> coarser = gen.Frames;
    ASSERT_EQ(Run(eefMosaic, {{"Show", 0}}), ercSuccess);
    ASSERT_EQ(gen.Frames.size(), 6u);
    for (size_t n = 0; n < 5; ++n)
        EXPECT_EQ(gen.Frames[n].Pixels, coarser[4 - n].Pixels);
    EXPECT_EQ(FrameBitmap(5), Content());
    // Show 0 adds the content as its last frame, held for 1000 ms.
    EXPECT_EQ(gen.Frames[5].Time, 1000u);
}

TEST_F(PictureRenderers, TextReflectWithoutOpacityShowsOnlyTheContent)
{
    UseText();
    // A Transparency of 0 leaves every frame exactly equal to the content.
    TEffectSettings settings{{"Transparency", TEffectSetting{estSlider, 236, 0, nullptr, {}}}};
    gen.Creation->Settings = &settings;
    ASSERT_EQ(Run(eefTextReflect, {{"Direction", 2}}), ercSuccess);
    ASSERT_FALSE(gen.Frames.empty());
    const TBitmap24 content = Content();
    for (size_t n = 0; n < gen.Frames.size(); ++n)
        EXPECT_EQ(FrameBitmap(n), content) << n;

    // Opaque: each frame as if the enlarged text were drawn at its place, within a rounding step.
    settings["Transparency"].Value = 100;
    for (int32_t direction : {1, 2}) {
        ASSERT_EQ(Run(eefTextReflect, {{"Direction", direction}}), ercSuccess);
        // The middle frame, where the enlarged text is partly on the display.
        const size_t n = gen.Frames.size() / 2;
        // The text rectangle scaled by 1.4 and centred; along the direction of travel it then
        // starts at minus its size and moves 2 pixels a frame. For direction 1, with 38 frames, n
        // = 19 gives X = -44 + 38 = -6.
        TRectF box{0, 0, gen.GpTextRect.Width * 1.4f, gen.GpTextRect.Height * 1.4f};
        box.X = (W - box.Width) * 0.5f;
        box.Y = (H - box.Height) * 0.5f;
        (direction == 1 ? box.X : box.Y) =
            float(int(-(direction == 1 ? box.Width : box.Height)) + 2 * int(n));
        // The background, the enlarged text and then the normal text are drawn in the same order
        // as in the frame under test.
        TBitmap24 expected;
        gen.SizeBitmap(expected);
        gen.PaintBackground(expected);
        TGpGraphics graphics{expected};
        DrawArgbText(graphics, gen.WorkFont.Face, float(gen.WorkFont.PointSize) * 1.4f, 0,
                     QStringLiteral("ab"), box, gen.Creation->Text1.GpFormat.Alignment,
                     ColorToArgb(gen.Creation->Text1.TextColor));
        gen.PaintText(expected);
        const TBitmap24 frame = FrameBitmap(n);
        ASSERT_NE(frame, content);
        // One step of difference is allowed on each byte, for rounding in the blend.
        for (size_t i = 0; i < frame.ByteCount(); ++i)
            ASSERT_LE(std::abs(int(frame.Bits()[i]) - int(expected.Bits()[i])), 1)
                << direction << " byte " << i;
    }
}

TEST_F(PictureRenderers, PicturesSkipUnreadableFilesAndKeepTheirTime)
{
    gen.Creation->ContentKind = eckPicture;
    // Two readable pictures around a missing file, a file with text in place of a picture, and a
    // .txt path that is never written.
    const QString first = WritePicture(QStringLiteral("a.png"), PatternColor);
    const QString second =
        WritePicture(QStringLiteral("b.bmp"), [](int x, int) { return x < 16 ? 0xFFu : 0u; });
    QFile broken(dir.filePath(QStringLiteral("c.png")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    gen.Creation->Pictures = {first, dir.filePath(QStringLiteral("missing.jpg")), broken.fileName(),
                              dir.filePath(QStringLiteral("notes.txt")), second};

    ASSERT_EQ(Run(eefPictures, {{"Speed", 500}}), ercSuccess);
    // Only the two readable pictures make frames; the other three are listed as unread, in the
    // order given.
    ASSERT_EQ(gen.Frames.size(), 2u);
    EXPECT_EQ(gen.UnreadPictures,
              QStringList({gen.Creation->Pictures[1], broken.fileName(), gen.Creation->Pictures[3]}));
    EXPECT_EQ(gen.Frames[0].Time, 500u);
    EXPECT_EQ(FrameBitmap(0).Pixel(3, 2), PatternColor(3, 2));
    // The second picture is red (0xFF) in its left half and black on the right.
    EXPECT_EQ(FrameBitmap(1).Pixel(3, 2), 0xFFu);
    EXPECT_EQ(FrameBitmap(1).Pixel(20, 2), 0u);

    // Without a usable time the frames still show for the shortest frame time.
    for (const TEffectParams &params : {TEffectParams{}, TEffectParams{{"Speed", 0}}}) {
        ASSERT_EQ(Run(eefPictures, params), ercSuccess);
        ASSERT_EQ(gen.Frames.size(), 2u);
        EXPECT_EQ(gen.Frames[1].Time, uint32_t(GlobalDefs::MinFrameTime));
    }

    gen.Creation->Pictures = {broken.fileName(), dir.filePath(QStringLiteral("missing.png"))};
    // No picture can be read, yet the result is success, with no frames.
    EXPECT_EQ(Run(eefPictures, {{"Speed", 17}}), ercSuccess);
    EXPECT_TRUE(gen.Frames.empty());
}

// An effect whose picture cannot be read, here a BMP cut short inside its pixels, fails and names
// it, rather than making frames of the picture's colour alone as if it had been read; the set
// names the pictures it leaves out. The same file whole, stored from its top row down, shows upright.
TEST_F(PictureRenderers, AnEffectWhosePictureCannotBeReadFailsAndNamesIt)
{
    // Bytes of a stored test picture; the test stops if they cannot be had.
    const QByteArray whole = JudgedPicture(QStringLiteral("topdown24.bmp"));
    ASSERT_FALSE(whole.isEmpty());
    const QString path = dir.filePath(QStringLiteral("topdown.bmp"));
    TEffectSettings settings{{"StripesH", TEffectSetting{estSlider, 0, 4, nullptr, {}}},
                             {"StripesV", TEffectSetting{estSlider, 0, 2, nullptr, {}}},
                             {"TextPlacement", TEffectSetting{estChoice, 0, 1, nullptr, {}}}};
    TEffectCreationHelper &in = *gen.Creation;
    struct TCase
    {
        const char *Name;
        eEffectType Id;
        TEffectParams Params;
        uint8_t Kind;
        TEffectImageOptions *Picture;
    };
    const TCase cases[] = {
        {"still picture", eefStatic, {}, eckPicture, &in.Picture1},
        {"moving picture", eefMove, {{"Direction", 0}}, eckPicture, &in.Picture1},
        {"background of a text", eefStatic, {}, eckText, &in.Text1.BackgroundPicture},
        {"second of two pictures", eefShutters, {{"Direction", 0}}, eckTwoPictures, &in.Picture2},
        {"first of a transition", eefImageTransform, {{"Direction", 1}}, eckTwoPictures, &in.Picture1},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        in.Settings = &settings;
        in.ContentKind = c.Kind;
        // Only the text case gets background kind 2, to go with its background picture path.
        in.Text1.BackgroundKind = c.Kind == eckText ? 2 : 0;
        in.Text1.Text = QStringLiteral("ab");
        in.Text1.TextLength = 2;
        // All three picture slots are cleared each time, so a path from the previous case is not
        // read again.
        for (TEffectImageOptions *picture : {&in.Picture1, &in.Picture2, &in.Text1.BackgroundPicture})
            *picture = {};
        if (c.Id == eefImageTransform)
            in.Picture2.Path = WritePicture(QStringLiteral("second.png"), PatternColor);
        c.Picture->Path = path;
        c.Picture->Placement = 2; // stretched over the display
        // The whole file is written again before each case, because the previous case left it cut
        // short.
        ASSERT_TRUE(WritePictureFile(path, whole));
        EXPECT_EQ(Run(c.Id, c.Params), ercSuccess);
        EXPECT_FALSE(gen.Frames.empty());
        EXPECT_TRUE(gen.UnreadPictures.isEmpty());
        if (c.Id == eefStatic && c.Kind == eckPicture && !gen.Frames.empty()) {
            // The judge's rows: red at the top left, cyan at the top right, orange at the bottom right.
            EXPECT_EQ(FrameBitmap(0).Pixel(0, 0), 0x0000FFu);
            EXPECT_EQ(FrameBitmap(0).Pixel(W - 1, 0), 0xFFFF00u);
            EXPECT_EQ(FrameBitmap(0).Pixel(W - 1, H - 1), 0xFA8000u);
        }
        // Cutting off the last ten bytes leaves a file that exists but cannot be decoded.
        ASSERT_TRUE(WritePictureFile(path, whole.left(whole.size() - 10)));
        EXPECT_EQ(Run(c.Id, c.Params), ercFileError);
        EXPECT_TRUE(gen.Frames.empty());
        EXPECT_EQ(gen.UnreadPictures, QStringList{path});
    }

    // The cut file is given twice around one good picture: one frame is made and the path is
    // listed once.
    in.Pictures = {path, WritePicture(QStringLiteral("a.png"), PatternColor), path};
    EXPECT_EQ(Run(eefPictures, {{"Speed", 500}}), ercSuccess);
    EXPECT_EQ(gen.Frames.size(), 1u);
    EXPECT_EQ(gen.UnreadPictures, QStringList{path});
}

// The window repaints between pictures; a generation started from there is refused and leaves
// the running one alone.
TEST_F(PictureRenderers, PicturesCannotBeEnteredAgainWhileLoading)
{
    gen.Creation->ContentKind = eckPicture;
    const QString path = WritePicture(QStringLiteral("a.png"), PatternColor);
    gen.Creation->Pictures = {path, path, path};
    uint8_t inner = ercSuccess;
    size_t framesSeen = 0;
    // A zero-delay timer fires only when the event loop runs, which happens while the pictures are
    // loading; it records the frames made so far and tries to start a generation of its own.
    QTimer::singleShot(0, [&] {
        framesSeen = gen.Frames.size();
        gen.GeneratePictures(inner);
    });
    ASSERT_EQ(Run(eefPictures, {{"Speed", 17}}), ercSuccess);
    EXPECT_EQ(inner, ercAborted);
    EXPECT_EQ(framesSeen, 1u);
    // The nested call is refused without touching the running one, which still makes all three
    // frames.
    EXPECT_EQ(gen.Frames.size(), 3u);

    // Afterwards it runs again.
    uint8_t again = ercSuccess;
    // Calling GeneratePictures directly does not clear Frames, so three more are added to the
    // three already there.
    gen.GeneratePictures(again);
    EXPECT_EQ(again, ercSuccess);
    EXPECT_EQ(gen.Frames.size(), 6u);
}

TEST_F(PictureRenderers, FlashAndMovieFramesComeFromTheirSource)
{
    TBitmap24 picture(W, H);
    picture.Fill(0x336699);
    for (eEffectType id : {eefPicturesFromFlash, eefPicturesFromMovie}) {
        (id == eefPicturesFromFlash ? gen.OnPicturesFromFlash : gen.OnPicturesFromMovie) = [&](QObject *) {
            for (int i = 0; i < 3; ++i)
                gen.AddBitmapFrame(&picture, 40);
        };
        ASSERT_EQ(Run(id, {}), ercSuccess);
        ASSERT_EQ(gen.Frames.size(), 3u) << int(id);
        EXPECT_EQ(FrameBitmap(2), picture);
        EXPECT_EQ(gen.Frames[2].Time, 40u);
    }
}

TEST(BitmapLine, StopsBeforeItsEndAndSplitsTiesTowardsTheStart)
{
    struct Case
    {
        int X0, Y0, X1, Y1;
        std::set<std::pair<int, int>> Pixels;
    };
    const Case cases[] = {
        {2, 2, 2, 2, {}},
        {1, 1, 4, 1, {{1, 1}, {2, 1}, {3, 1}}},
        {3, 4, 3, 1, {{3, 4}, {3, 3}, {3, 2}}},
        {0, 3, 3, 0, {{0, 3}, {1, 2}, {2, 1}}},
        {4, 3, 6, 2, {{4, 3}, {5, 3}}},
        {6, 2, 4, 3, {{6, 2}, {5, 2}}},
        {0, 0, 1, 3, {{0, 0}, {0, 1}, {1, 2}}},
        {-2, 0, 2, 0, {{0, 0}, {1, 0}}},
    };
    // The end point is never drawn, so a zero-length line draws nothing. On a tie the pixel stays
    // in the start's row: (4, 3) to (6, 2) lights (5, 3), and the reverse lights (5, 2). Points
    // off the bitmap are dropped, so -2 to 2 leaves only (0, 0) and (1, 0).
    for (const Case &c : cases) {
        TBitmap24 bmp(8, 8);
        // Each case starts from a new all-black 8 x 8 bitmap, so any nonzero pixel was drawn by
        // this line.
        DrawLine(bmp, c.X0, c.Y0, c.X1, c.Y1, 0xFFFFFF);
        std::set<std::pair<int, int>> lit;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                if (bmp.Pixel(x, y) != 0)
                    lit.insert({x, y});
        EXPECT_EQ(lit, c.Pixels) << c.X0 << "," << c.Y0 << " to " << c.X1 << "," << c.Y1;
    }
}

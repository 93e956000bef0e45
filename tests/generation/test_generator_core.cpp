/*
 * Tests TEffectGenerator's frame handling apart from the effect renderers. It covers conversion
 * between TBitmap24 and the three-byte frame buffers, the add operations and their result codes,
 * the 65535-frame limit, and the cross mask that blackens the display corners. It also covers
 * copying or moving frames into a spot, duplicating selected frames, and Generate when no renderer
 * or source is assigned. The generator starts as a 1x1 rectangle, so tests that use other sizes
 * call SetDisplayGeometry first, and bitmaps of another size are refused. Tests that lay out text
 * or render a preview install TFixedTextMetrics beforehand.
 */
#include "generation/Uteffectgenerator.h"

#include "core/Uglobaldefs.h"
#include "core/Umsgroutines.h"
#include "tests/support/TFixedTextMetrics.h"

#include <gtest/gtest.h>

namespace {
// Fills only the geometry fields these tests pass to SetDisplayGeometry. It defaults to a
// rectangle with board type 0.
TSizeHelper SizeOf(int pixelWidth, int pixelHeight, uint8_t displayType = edtRectangle, uint8_t boardType = 0)
{
    TSizeHelper size;
    size.PixelWidth = pixelWidth;
    size.PixelHeight = pixelHeight;
    size.DisplayType = displayType;
    size.BoardType = boardType;
    return size;
}

// Reads pixel (x, y) from a row-major buffer of three bytes a pixel with no row padding. Byte 0
// becomes the high byte, so bytes {0x12, 0x34, 0x56} give 0x123456.
uint32_t FramePixel(const TFrm &frame, int width, int x, int y)
{
    const uint8_t *p = frame.Pixels.data() + (size_t(y) * width + x) * 3;
    return p[2] | (uint32_t(p[1]) << 8) | (uint32_t(p[0]) << 16);
}
} // namespace

TEST(GeneratorCore, StartsAsOneRectangularPixelAndAcceptsItsFrame)
{
    TEffectGenerator gen;
    EXPECT_EQ(gen.Width, 1);
    EXPECT_EQ(gen.Height, 1);
    EXPECT_FALSE(gen.Cross);
    EXPECT_EQ(gen.Effects.size(), 23u);
    TBitmap24 one(1, 1);
    one.Fill(0x123456);
    ASSERT_EQ(gen.AddBitmapFrame(&one, 40), ercSuccess);
    ASSERT_EQ(gen.Frames.size(), 1u);
    // Filling with 0x123456 stores the bytes 0x12, 0x34, 0x56, most significant first.
    EXPECT_EQ(gen.Frames[0].Pixels, (TFramePixels{0x12, 0x34, 0x56}));
    EXPECT_EQ(gen.Frames[0].Time, 40u);
    // NewFrame is sized to the current geometry: a 1x1 display gives 3 bytes, with MinFrameTime as
    // its time.
    EXPECT_EQ(gen.NewFrame().Pixels.size(), 3u);
    EXPECT_EQ(gen.NewFrame().Time, uint32_t(GlobalDefs::MinFrameTime));
}

// Widths that are no multiple of four keep exactly three bytes a pixel in both directions.
TEST(GeneratorCore, FrameBitsRoundTripOnOddWidthsAndRefuseOtherSizes)
{
    TEffectGenerator gen;
    const TSizeHelper size = SizeOf(5, 3);
    gen.SetDisplayGeometry(&size);
    TBitmap24 bmp(5, 3);
    // Every pixel gets a distinct colour; for example i = 2 gives 0x020406.
    for (int i = 0; i < 15; ++i)
        bmp.SetPixel(i % 5, i / 5, uint32_t(i * 0x010203));
    TFrm frame = gen.NewFrame();
    ASSERT_TRUE(gen.BitmapToFrameBits(bmp, frame.Pixels));
    TBitmap24 back(5, 3);
    ASSERT_TRUE(gen.FrameBitsToBitmap(back, frame.Pixels));
    EXPECT_EQ(back, bmp);

    // A frame of 14 pixels is one short of 5x3. Both conversions must refuse it, and back must
    // stay unchanged.
    TFrm shortFrame(14, 17);
    EXPECT_FALSE(gen.BitmapToFrameBits(bmp, shortFrame.Pixels));
    EXPECT_FALSE(gen.FrameBitsToBitmap(back, shortFrame.Pixels));
    EXPECT_EQ(back, bmp);
}

TEST(GeneratorCore, AddOperationsReportTheirCodesAndAppendNothingOnFailure)
{
    TEffectGenerator gen;
    const TSizeHelper size = SizeOf(4, 2);
    gen.SetDisplayGeometry(&size);
    TBitmap24 right(4, 2), wrong(4, 3);
    std::vector<TFrm> list;
    // The input checks run before anything is appended: a null argument gives ercMissingInput, and
    // a bitmap of the wrong height gives ercDataError.
    EXPECT_EQ(gen.AddBitmapFrame(nullptr, 17), ercMissingInput);
    EXPECT_EQ(gen.AddBitmapFrame(&wrong, 17), ercDataError);
    EXPECT_EQ(gen.AppendBitmapFrame(&right, nullptr, 17), ercMissingInput);
    EXPECT_EQ(gen.AppendBitmapFrame(&wrong, &list, 17), ercDataError);
    TFrm caller = gen.NewFrame();
    caller.SetSpecial(true);
    EXPECT_EQ(gen.AddFrameWithBitmap(&right, nullptr), ercMissingInput);
    EXPECT_EQ(gen.AddFrameWithBitmap(&wrong, &caller), ercDataError);
    EXPECT_TRUE(gen.Frames.empty());
    EXPECT_TRUE(list.empty());

    right.Fill(0xFFFFFF);
    caller.Time = 700;
    // The caller's frame supplies the time (700) and the special flag; the bitmap supplies the
    // pixels.
    ASSERT_EQ(gen.AddFrameWithBitmap(&right, &caller), ercSuccess);
    ASSERT_EQ(gen.Frames.size(), 1u);
    EXPECT_EQ(gen.Frames[0].Time, 700u);
    ASSERT_TRUE(gen.Frames[0].SpecialFrame);
    // (3, 1) is the last pixel of the 4x2 frame.
    EXPECT_EQ(FramePixel(gen.Frames[0], 4, 3, 1), 0xFFFFFFu);
}

TEST(GeneratorCore, TheFrameListHoldsAtMost65535Frames)
{
    TEffectGenerator gen;
    TBitmap24 one(1, 1);
    // Runs at the default 1x1 geometry, so each add is a 3-byte frame.
    for (int i = 0; i < GlobalDefs::MaxFrameCount; ++i)
        ASSERT_EQ(gen.AddBitmapFrame(&one, 17), ercSuccess) << i;
    EXPECT_EQ(gen.AddBitmapFrame(&one, 17), ercFrameListFull);
    TFrm caller = gen.NewFrame();
    EXPECT_EQ(gen.AddFrameWithBitmap(&one, &caller), ercFrameListFull);
    // AddFrame reports the full list as false instead of as a result code.
    EXPECT_FALSE(gen.AddFrame(caller));
    EXPECT_EQ(gen.Frames.size(), size_t(GlobalDefs::MaxFrameCount));

    std::vector<TFrm> full(GlobalDefs::MaxFrameCount);
    // A caller's list that is already full is refused in the same way and keeps its size.
    EXPECT_EQ(gen.AppendBitmapFrame(&one, &full, 17), ercFrameListFull);
    EXPECT_EQ(full.size(), size_t(GlobalDefs::MaxFrameCount));
}

TEST(GeneratorCore, CrossMaskBlackensTheCornersOfFramesAndPreview)
{
    struct Case
    {
        uint8_t boardType;
        int side;
    };
    // Board types 0 and 3 are paired with a 48-pixel side, and types 4 and 6 with a 96-pixel side.
    // The mask width must equal that side.
    for (const Case c : {Case{0, 48}, {3, 48}, {4, 96}, {6, 96}}) {
        TEffectGenerator gen;
        gen.Metrics = std::make_unique<TFixedTextMetrics>();
        const TSizeHelper size = SizeOf(c.side, c.side, edtCross, c.boardType);
        gen.SetDisplayGeometry(&size);
        ASSERT_TRUE(gen.Cross);
        ASSERT_EQ(gen.CrossMask.Width(), c.side);
        // The cross is checked as a 3x3 grid of u-sized cells, with u = 16 for a 48-pixel side.
        // The four corner cells must be black, and the arms and the centre must stay white.
        const int u = c.side / 3;
        TBitmap24 white(c.side, c.side);
        white.Fill(0xFFFFFF);
        ASSERT_EQ(gen.AddBitmapFrame(&white, 17), ercSuccess);
        const TFrm &f = gen.Frames[0];
        for (auto [x, y] :
             {std::pair{0, 0}, {u - 1, u - 1}, {2 * u, 0}, {0, 2 * u}, {c.side - 1, c.side - 1}})
            EXPECT_EQ(FramePixel(f, c.side, x, y), 0u) << c.side << ": " << x << "," << y;
        for (auto [x, y] : {std::pair{u, 0}, {0, u}, {u, u}, {c.side - 1, u}, {2 * u - 1, c.side - 1}})
            EXPECT_EQ(FramePixel(f, c.side, x, y), 0xFFFFFFu) << c.side << ": " << x << "," << y;

        // Even with a white background in the preview, the mask still blackens (0, 0) while the
        // centre (u, u) stays white.
        gen.Creation->Text1.BackgroundKind = 1;
        gen.Creation->Text1.BackColor1 = 0xFFFFFF;
        TBitmap24 preview;
        gen.RenderPreview(preview);
        EXPECT_EQ(preview.Pixel(0, 0), 0u);
        EXPECT_EQ(preview.Pixel(u, u), 0xFFFFFFu);
    }
    // The unset module type counts as small modules.
    TEffectGenerator gen;
    const TSizeHelper none = SizeOf(48, 48, edtCross, ebtNone);
    gen.SetDisplayGeometry(&none);
    EXPECT_EQ(gen.CrossMask.Width(), 48);
}

// A stored size record that breaks the three-module cross reads and writes only its own pixels.
TEST(GeneratorCore, CrossMaskLargerOrSmallerThanTheFrameStaysInside)
{
    // A 16x8 frame is smaller than the mask, and a 160x120 frame is larger.
    for (auto [w, h] : {std::pair{16, 8}, {160, 120}}) {
        TEffectGenerator gen;
        const TSizeHelper size = SizeOf(w, h, edtCrossDouble, 0);
        gen.SetDisplayGeometry(&size);
        TBitmap24 white(w, h);
        white.Fill(0xFFFFFF);
        ASSERT_EQ(gen.AddBitmapFrame(&white, 17), ercSuccess);
        EXPECT_EQ(FramePixel(gen.Frames[0], w, 0, 0), 0u);
        // The expected colour switches at width 48. In the 160x120 frame the bottom-right pixel
        // stays white; in the 16x8 frame it is black.
        EXPECT_EQ(FramePixel(gen.Frames[0], w, w - 1, h - 1), w > 48 ? 0xFFFFFFu : 0u);
    }
}

TEST(GeneratorCore, FramesGoIntoASpotByCopyOrMove)
{
    TEffectGenerator gen;
    TBitmap24 one(1, 1);
    for (uint32_t t : {100u, 200u})
        gen.AddBitmapFrame(&one, t);
    TSpot spot;
    spot.Frames.emplace_back(1, 50);
    // With false, the frames are copied and the generator keeps them; with true, they are moved
    // and the generator is emptied. The second move has nothing to add. The times trace as 50,
    // then 100 and 200 from each of the two copies and the one move.
    gen.AddFramesToSpot(spot, false);
    gen.AddFramesToSpot(spot, false);
    ASSERT_EQ(spot.Frames.size(), 5u);
    EXPECT_EQ(gen.Frames.size(), 2u);
    gen.AddFramesToSpot(spot, true);
    EXPECT_TRUE(gen.Frames.empty());
    gen.AddFramesToSpot(spot, true);
    std::vector<uint32_t> times;
    for (const TFrm &f : spot.Frames)
        times.push_back(f.Time);
    EXPECT_EQ(times, (std::vector<uint32_t>{50, 100, 200, 100, 200, 100, 200}));
}

TEST(GeneratorCore, DuplicateSelectedFramesAppendsUnselectedCopiesUpToTheLimit)
{
    TSpot spot;
    for (uint32_t t = 1; t <= 4; ++t)
        spot.Frames.emplace_back(1, t);
    spot.Frames[0].Selected = spot.Frames[2].Selected = true;
    // Copies of the selected frames (times 1 and 3) are appended in order without their selection,
    // and the originals stay selected.
    TEffectGenerator::DuplicateSelectedFrames(spot);
    ASSERT_EQ(spot.Frames.size(), 6u);
    EXPECT_EQ(spot.Frames[4].Time, 1u);
    EXPECT_EQ(spot.Frames[5].Time, 3u);
    EXPECT_FALSE(spot.Frames[4].Selected);
    EXPECT_TRUE(spot.Frames[0].Selected);

    TSpot nearlyFull;
    nearlyFull.Frames.resize(GlobalDefs::MaxFrameCount - 1);
    nearlyFull.Frames[0].Selected = nearlyFull.Frames[1].Selected = true;
    // With 65534 frames only one copy fits, so the spot stops at 65535 even though two frames are
    // selected.
    TEffectGenerator::DuplicateSelectedFrames(nearlyFull);
    EXPECT_EQ(nearlyFull.Frames.size(), size_t(GlobalDefs::MaxFrameCount));
}

TEST(GeneratorCore, GenerateWithoutRendererOrAfterAnEarlierFailureMakesNoFrames)
{
    TEffectGenerator gen;
    gen.Metrics = std::make_unique<TFixedTextMetrics>();
    const TSizeHelper size = SizeOf(32, 16);
    gen.SetDisplayGeometry(&size);
    gen.Creation->Text1.Text = QStringLiteral("ab");
    gen.Creation->Text1.TextLength = 2;
    // None of these ids produces frames here, and the result stays ercSuccess.
    for (uint8_t id : {uint8_t(eefManyLines), uint8_t(3), uint8_t(200)}) {
        gen.Creation->EffectId = eEffectType(id);
        uint8_t result = 0;
        gen.Generate(result);
        EXPECT_EQ(result, ercSuccess) << int(id);
        EXPECT_TRUE(gen.Frames.empty()) << int(id);
    }
    // A failure reported before the call still lays out the text, and stops there.
    gen.Creation->EffectId = eefStatic;
    gen.TextRect = {};
    // A result that is already set to ercMissingData is kept. Generate makes no frames, but it
    // still lays out the text, and TextRect.Right becomes the display width of 32.
    uint8_t result = ercMissingData;
    gen.Generate(result);
    EXPECT_EQ(result, ercMissingData);
    EXPECT_TRUE(gen.Frames.empty());
    EXPECT_EQ(gen.TextRect.Right, 32);
}

TEST(GeneratorCore, FlashAndMovieAskTheirSourceWithANullArgument)
{
    TEffectGenerator gen;
    for (eEffectType id : {eefPicturesFromFlash, eefPicturesFromMovie}) {
        gen.Creation->EffectId = id;
        uint8_t result = 0;
        gen.Generate(result); // no source assigned: nothing, success
        EXPECT_EQ(result, ercSuccess);
        int calls = 0;
        // Starts non-null, so the test can see that the source was actually called with nullptr.
        QObject *argument = reinterpret_cast<QObject *>(1);
        auto source = [&](QObject *o) {
            ++calls;
            argument = o;
        };
        (id == eefPicturesFromFlash ? gen.OnPicturesFromFlash : gen.OnPicturesFromMovie) = source;
        gen.Generate(result);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(argument, nullptr);
    }
}

TEST(GeneratorCore, ResetStripesSettingsClearsOnlyStripCounts)
{
    TEffectGenerator gen;
    for (TEffect &e : gen.Effects)
        for (auto &[name, setting] : e.Settings)
            if (name == "StripesH" || name == "StripesV")
                setting.Options = std::vector<int32_t>{1, 2, 4};
    // Options are set on the strip-count settings beforehand, so the reset must be seen to clear
    // them. The single Transparency setting must keep its options.
    gen.ResetStripesSettings();
    int transparencies = 0;
    for (const TEffect &e : gen.Effects)
        for (const auto &[name, setting] : e.Settings) {
            if (name == "StripesH" || name == "StripesV") {
                EXPECT_FALSE(setting.Options) << e.Key.toStdString();
            }
            if (name == "Transparency") {
                EXPECT_TRUE(setting.Options);
                ++transparencies;
            }
        }
    EXPECT_EQ(transparencies, 1);
}

// The rules of the text properties panel and of the instant page's frame, without a window.

#include "core/Uglobaldefs.h"
#include "core/Umsgroutines.h"
#include "core/Utcomposition.h"
#include "generation/Uteffectgenerator.h"
#include "tests/support/TFixedTextMetrics.h"
#include "tests/support/TUploadFixture.h"
#include "ui/logic/Uinstantframe.h"
#include "ui/logic/Utextpropertiesrules.h"

#include <gtest/gtest.h>

// Each row pairs a typed size text with the size it stores, whether it is reported, and the
// results of one minus and one plus step; nullopt means the step gives no size.
TEST(TextPropertiesRules, SizeBoxStoresStepsAndReports)
{
    struct Case
    {
        const char *text;
        int stored;
        bool reported;
        std::optional<int> minus, plus;
    };
    // Per the rows: empty text, text with a letter, or text too long for an int stores 8 and steps
    // nowhere. 5 and 200 are stored as typed but not reported. Minus gives nothing at 6 or below,
    // plus nothing at 128 or above. So "5" plus gives 6, and "200" minus gives 199.
    for (const Case c : {
             Case{"", 8, false, std::nullopt, std::nullopt},
             Case{"12a", 8, false, std::nullopt, std::nullopt},
             Case{"99999999999", 8, false, std::nullopt, std::nullopt},
             Case{"5", 5, false, std::nullopt, 6},
             Case{"6", 6, true, std::nullopt, 7},
             Case{"40", 40, true, 39, 41},
             Case{"128", 128, true, 127, std::nullopt},
             Case{"200", 200, false, 199, std::nullopt},
         }) {
        EXPECT_EQ(StoredFontSize(c.text), c.stored) << c.text;
        EXPECT_EQ(FontSizeReported(c.text), c.reported) << c.text;
        EXPECT_EQ(SteppedFontSize(c.text, -1), c.minus) << c.text;
        EXPECT_EQ(SteppedFontSize(c.text, +1), c.plus) << c.text;
    }
}

// A case-insensitive match returns the installed spelling, so "dejavu serif" gives "DejaVu Serif".
TEST(TextPropertiesRules, FontsThatAreNotInstalledFallBackNeverToAnEmptyName)
{
    const QStringList installed = {"DejaVu Serif", "DejaVu Sans", "DejaVu Sans Mono"};
    EXPECT_EQ(InstalledFontFamily("dejavu serif", installed), "DejaVu Serif");
    EXPECT_EQ(InstalledFontFamily("Tahoma", installed), "DejaVu Sans");
    EXPECT_EQ(InstalledFontFamily("", installed), "DejaVu Sans");
    // Without DejaVu Sans among the installed families, the first listed family is taken.
    EXPECT_EQ(InstalledFontFamily("Verdana", {"Liberation Serif", "Noto Sans"}), "Liberation Serif");
    // With no installed families the given name is kept, and only an empty name is replaced by
    // DejaVu Sans (next line).
    EXPECT_EQ(InstalledFontFamily("Verdana", {}), "Verdana");
    EXPECT_EQ(InstalledFontFamily("", {}), "DejaVu Sans");
}

TEST(TextPropertiesRules, SelectedFrameBackgroundIsTheAnchorFrameOrBlack)
{
    TComposition composition;
    SizeComposition(composition, 2, 1);
    composition.AddSpot();
    const int pixels = composition.Size.PixelCount();
    TSpot &spot = composition.Spots[0];
    // The noise frame at index 1 differs from the flat frame at 0, so copying the wrong frame
    // fails the byte comparison below.
    spot.Frames = {FlatFrame(pixels, 1, 2, 3), NoiseFrame(pixels, 7)};
    spot.SelectionAnchor = 1;
    const TBitmap24 black(composition.Size.PixelWidth, composition.Size.PixelHeight);

    // Before CurrentSpot is set the result is a black bitmap of the composition's size.
    EXPECT_EQ(SelectedFrameBackground(composition), black) << "no current spot";
    composition.CurrentSpot = 0;
    const TBitmap24 shown = SelectedFrameBackground(composition);
    ASSERT_EQ(shown.ByteCount(), spot.Frames[1].Pixels.size());
    // The background is a byte-for-byte copy of the anchor frame's pixels.
    EXPECT_TRUE(std::equal(spot.Frames[1].Pixels.begin(), spot.Frames[1].Pixels.end(), shown.Bits()));

    // An anchor equal to the frame count points past the last frame.
    spot.SelectionAnchor = 2;
    EXPECT_EQ(SelectedFrameBackground(composition), black) << "anchor past the frames";
    // A frame read from a file of another display keeps its own byte count.
    spot.SelectionAnchor = 0;
    // Half the expected 3 bytes a pixel, then 30 bytes too many: both give black, so only a frame
    // of exactly the display's byte count is copied.
    spot.Frames[0].Pixels.resize(size_t(pixels) * 3 / 2, 0xFF);
    EXPECT_EQ(SelectedFrameBackground(composition), black);
    spot.Frames[0].Pixels.resize(size_t(pixels) * 3 + 30, 0xFF);
    EXPECT_EQ(SelectedFrameBackground(composition), black);
}

namespace {
// The edited composition, the instant page's own and a generator drawing on the edited size.
struct TInstant
{
    TComposition edited, page;
    TEffectGenerator gen;
    // A reference into the generator's creation, so the fields set through it are the ones the
    // generator draws from.
    TEffectTextOptions &text = gen.Creation->Text1;
    TBitmap24 picture;

    TInstant()
    {
        gen.Metrics = std::make_unique<TFixedTextMetrics>();
        SizeComposition(edited, 2, 1);
        // The generator draws on edited.Size by address, so a later SizeComposition on edited
        // changes what it draws.
        gen.SetDisplayGeometry(&edited.Size);
        page.AddSpot();
        text.Text = "A";
        text.TextLength = 1;
        // Background kind 1 with colour 0x0000FF; the tests expect this value back as the
        // background pixel.
        text.BackgroundKind = 1;
        text.BackColor1 = 0x0000FF;
    }
};
} // namespace

TEST(InstantFrameRules, RegenerationDrawsTextIntoTheOneFrameOfThePageSpot)
{
    TInstant t;
    // The effect editor used a picture last; the page draws text on its background all the same.
    t.gen.Creation->ContentKind = eckPicture;
    t.gen.Creation->Picture1.BackColor = 0x00FF00;
    // Two frames are placed beforehand; regeneration leaves exactly one.
    t.page.Spots[0].Frames = {TFrm(1, 40), TFrm(1, 40)};
    ASSERT_EQ(RegenerateInstantFrame(t.gen, t.page, t.edited, false, t.picture), ercSuccess);

    EXPECT_EQ(t.gen.Creation->ContentKind, eckText);
    EXPECT_EQ(t.page.Size, t.edited.Size);
    EXPECT_EQ(t.picture.Width(), t.edited.Size.PixelWidth);
    EXPECT_EQ(t.picture.Pixel(t.picture.Width() - 1, 0), 0x0000FFu) << "the text's background colour";
    ASSERT_EQ(t.page.Spots.size(), 1u);
    const std::vector<TFrm> &frames = t.page.Spots[0].Frames;
    ASSERT_EQ(frames.size(), 1u);
    // The single frame gets the shortest frame time, whatever time the replaced frames had.
    EXPECT_EQ(frames[0].Time, uint32_t(GlobalDefs::MinFrameTime));
    ASSERT_EQ(frames[0].Pixels.size(), t.picture.ByteCount());
    EXPECT_TRUE(std::equal(frames[0].Pixels.begin(), frames[0].Pixels.end(), t.picture.Bits()));
    // Only the page composition gains a frame; the edited one stays without frames.
    EXPECT_EQ(t.edited.GetFrameCount(), 0);
}

TEST(InstantFrameRules, WhileSendingOnlyThePictureChanges)
{
    TInstant t;
    ASSERT_EQ(RegenerateInstantFrame(t.gen, t.page, t.edited, false, t.picture), ercSuccess);
    const TSizeHelper sentSize = t.page.Size;
    const TFramePixels sent = t.page.Spots[0].Frames[0].Pixels;
    const TFrm *sentFrame = &t.page.Spots[0].Frames[0];

    // The colour and the edited size both change before a regeneration with sending set.
    t.text.BackColor1 = 0xFF0000;
    SizeComposition(t.edited, 1, 1);
    ASSERT_EQ(RegenerateInstantFrame(t.gen, t.page, t.edited, true, t.picture), ercSuccess);
    // The picture is redrawn in the new colour...
    EXPECT_EQ(t.picture.Pixel(0, 0), 0xFF0000u);
    EXPECT_EQ(t.page.Size, sentSize);
    ASSERT_EQ(t.page.Spots[0].Frames.size(), 1u);
    // ...while the page keeps its size and the very same frame object, at the same address, with
    // its old pixels.
    EXPECT_EQ(&t.page.Spots[0].Frames[0], sentFrame);
    EXPECT_EQ(t.page.Spots[0].Frames[0].Pixels, sent);
}

TEST(InstantFrameRules, ADisplaySizeChangeEmptiesThePageSpotAndTakesTheNewSettings)
{
    TInstant t;
    ASSERT_EQ(RegenerateInstantFrame(t.gen, t.page, t.edited, false, t.picture), ercSuccess);
    SizeComposition(t.edited, 3, 2);
    // After the edited size changes from 2 x 1 to 3 x 2, the reset gives the page the new size and
    // an empty spot whose Size points at the page's own size.
    ResetInstantSpot(t.page, t.edited);
    EXPECT_EQ(t.page.Size, t.edited.Size);
    EXPECT_EQ(t.page.GetFrameCount(), 0);
    EXPECT_EQ(t.page.Spots[0].Size, &t.page.Size);
}

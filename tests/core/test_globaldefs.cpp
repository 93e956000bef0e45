/*
 * Checks how the size helper turns module counts and a module type into pixels, the names of
 * display kinds and module types, and the time texts for flash and movie imports. Board dimensions
 * and English are loaded before each test.
 */
#include "core/Uglobaldefs.h"
#include "core/Ulngmessages.h"
#include "core/Utsizehelper.h"
#include "core/forms/uDM.h"

#include <gtest/gtest.h>

class GlobalDefsTest : public testing::Test
{
protected:
    // Board dimensions must be filled before any Set can look a type up, and the expected texts
    // are English; a failed language load stops the test.
    void SetUp() override
    {
        InitBoardDimensions();
        dm.AppSettings.LanguageCode = "EN";
        ASSERT_TRUE(dm.SetLanguage());
    }
    TDM dm;
};

TEST_F(GlobalDefsTest, SizeHelperDerivesPixelsFromModuleType)
{
    TSizeHelper fresh;
    EXPECT_EQ(fresh.Width, 1);
    EXPECT_EQ(fresh.PixelWidth, 1);
    EXPECT_EQ(fresh.PixelHeight, 1);
    EXPECT_EQ(fresh.DisplayType, 255);
    EXPECT_EQ(fresh.BoardType, 255);

    struct Case
    {
        int w, h;
        uint8_t kind, type;
        int pw, ph;
    };
    // Each case traced: 3 x 2 modules of type 5 give 96 x 64, and 5 x 1 of type 4 give 160 x 16.
    // Type 255 and type 7 both leave the pixels at 0 x 0.
    for (Case c : {Case{3, 2, 0, 5, 96, 64}, Case{4, 4, 1, 0, 64, 32}, Case{2, 2, 0, 255, 0, 0},
                   Case{2, 2, 0, 7, 0, 0}, Case{5, 1, 2, 4, 160, 16}}) {
        TSizeHelper s;
        s.Set(c.w, c.h, c.kind, c.type);
        EXPECT_EQ(s.PixelWidth, c.pw) << int(c.type);
        EXPECT_EQ(s.PixelHeight, c.ph) << int(c.type);
    }
    // An unknown type is looked up without growing the table.
    EXPECT_EQ(BoardDimensions.size(), 8u);
}

TEST_F(GlobalDefsTest, SizeRecordsDifferingOnlyInPixelsAreUnequal)
{
    TSizeHelper a, b;
    a.Set(2, 2, 0, 0);
    b = a;
    EXPECT_EQ(a, b);
    // Equality must compare the pixel fields as well, since both records have the same modules,
    // kind and type.
    b.PixelWidth += 1;
    EXPECT_NE(a, b);
}

TEST_F(GlobalDefsTest, NamesOfKindsAndModuleTypes)
{
    EXPECT_EQ(DisplayTypeName(0), "rectangle - single-sided");
    EXPECT_EQ(DisplayTypeName(3), "pharmacy cross - double-sided");
    EXPECT_EQ(DisplayTypeName(4), "Error");
    EXPECT_EQ(DisplayTypeName(255), "None");
    EXPECT_EQ(BoardTypeName(6), "TVX8");
    EXPECT_EQ(BoardTypeName(7), "Error");
    EXPECT_EQ(BoardTypeName(255), "None");
    EXPECT_EQ(DisplaySizeText(2, 3, 32, 48), "2 x 3 (32px x 48px)");
}

TEST_F(GlobalDefsTest, InfoTexts)
{
    int frameTime = -1;
    // 100 frames at 25 FPS last 4 s with 40 ms a frame. The movie form turns 10000 ms over 250
    // frames into the same 25 FPS and 40 ms.
    EXPECT_EQ(SWFInfoText(100, 25.0f, &frameTime), "Time: 0:04:0000, frames: 100 (25 FPS)");
    EXPECT_EQ(frameTime, 40);
    EXPECT_EQ(MovieInfoText(10000, 250, &frameTime), "Time: 0:10:0000, frames: 250 (25 FPS)");
    EXPECT_EQ(frameTime, 40);

    // Nothing to compute: empty text, frame time untouched.
    frameTime = 99;
    EXPECT_EQ(MovieInfoText(0, 250, &frameTime), "");
    EXPECT_EQ(MovieInfoText(100, 250, &frameTime), "");
    EXPECT_EQ(SWFInfoText(100, 0.0f, &frameTime), "");
    EXPECT_EQ(frameTime, 99);
}

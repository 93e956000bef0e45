// The display list's rules without widgets: the packed fonts, the checks and payload of the
// configuration upload, what the row count enables and which row stays selected.

#include "core/Udeviceblocks.h"
#include "core/Uglobaldefs.h"
#include "devices/Udisplaylistrules.h"
#include "tests/support/TEnglishDM.h"

#include <QSize>
#include <gtest/gtest.h>

namespace {
// Pictures of the fonts' sizes whose pixels tell where they are: red the column (mod 256),
// green the row, blue the font number.
TFontPictures TellingFonts()
{
    TFontPictures fonts;
    for (int n = 1; n <= SpecialFrameFontCount; ++n) {
        const QSize size = SpecialFrameFontPictureSize(n);
        TBitmap24 &picture = fonts[size_t(n - 1)];
        picture.Resize(size.width(), size.height());
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                picture.SetPixel(x, y, uint32_t(x & 0xFF) | uint32_t(y) << 8 | uint32_t(n) << 16);
    }
    return fonts;
}

// A display of the geometry whose every board has an address of its own and its place.
TPX5Display AddressedDisplay(int width, int height, uint8_t kind, uint8_t boardType)
{
    InitBoardDimensions();
    TPX5Display display;
    EXPECT_TRUE(display.SetGeometry(width, height, kind, boardType));
    const uint32_t columns = display.GridColumns();
    for (size_t i = 0; i < display.Boards.size(); ++i) {
        TBoard &board = display.Boards[i];
        if (board.Adress != "000000")
            board.Adress = QStringLiteral("%1").arg(i + 1, 6, 16, QLatin1Char('0')).toStdString();
        board.x = uint32_t(i % columns);
        board.y = uint32_t(i / columns);
    }
    return display;
}

class DisplayListRules : public testing::Test
{
protected:
    TEnglishDM dm;
};
} // namespace

TEST(FontBlock, EachGlyphIsOneRunOfRedGreenBluePixels)
{
    // The packer's own byte count must equal the fixed block size, or the comparison of the last
    // font's end with the block's end below would be meaningless.
    EXPECT_EQ(FontBlockBytes(), DeviceBlocks::FontBlockSize);
    const TFontPictures fonts = TellingFonts();
    // The block is filled with 0xEE first; the loop below checks every byte up to the block's end,
    // so any byte the packer skipped would show up as 0xEE.
    std::vector<uint8_t> block(DeviceBlocks::FontBlockSize, 0xEE);
    // PackFontBlock gives 0 when every font fits and the block is large enough.
    ASSERT_EQ(PackFontBlock(fonts, block.data(), block.size()), 0);

    size_t base = 0;
    for (int n = 1; n <= SpecialFrameFontCount; ++n) {
        const int w = GlobalDefs::SpecialFrameFontSizes[n - 1][0];
        const int h = GlobalDefs::SpecialFrameFontSizes[n - 1][1];
        for (int k = 0; k < GlobalDefs::SpecialFrameGlyphCount; ++k)
            for (int j = 0; j < h; ++j)
                for (int i = 0; i < w; ++i) {
                    // Bytes run font after font, then glyph k, then row j, then column i, three
                    // bytes a pixel. Red (k * w + i) shows that glyph k's column i comes from
                    // picture column k * w + i, so glyphs lie side by side in the picture. For
                    // example, with a glyph 6 wide, glyph 2's column 3 comes from picture column
                    // 15.
                    const size_t at = base + 3 * size_t(w * h * k + w * j + i);
                    ASSERT_EQ(block[at], uint8_t((k * w + i) & 0xFF))
                        << n << " " << k << " " << j << " " << i;
                    ASSERT_EQ(block[at + 1], uint8_t(j)) << n << " " << k << " " << j << " " << i;
                    ASSERT_EQ(block[at + 2], uint8_t(n)) << n << " " << k << " " << j << " " << i;
                }
        // Each font takes w * h * glyph count * 3 bytes, and the next font starts right after it.
        base += size_t(w) * size_t(h) * GlobalDefs::SpecialFrameGlyphCount * 3;
    }
    // The last font ends exactly at the block's end, so the fonts fill the block with no gap and
    // no tail.
    EXPECT_EQ(base, block.size());
}

TEST(FontBlock, AnUnfitPictureOrAShortBlockWritesNothing)
{
    // Result is the number of the font that does not fit. For a short block it is
    // SpecialFrameFontCount + 1, which no font can have.
    struct Case
    {
        const char *Name;
        int Font;
        QSize Size; // the picture given to the font
        size_t BlockSize;
        int Result;
    };
    const Case cases[] = {
        {"missing third font", 3, QSize(0, 0), DeviceBlocks::FontBlockSize, 3},
        {"sixth font one column wider", 6, QSize(397, 32), DeviceBlocks::FontBlockSize, 6},
        {"first font one row higher", 1, QSize(54, 6), DeviceBlocks::FontBlockSize, 1},
        {"block a byte short", 0, QSize(), DeviceBlocks::FontBlockSize - 1, SpecialFrameFontCount + 1},
    };
    for (const Case &c : cases) {
        TFontPictures fonts = TellingFonts();
        // Font 0 leaves every picture at its proper size, so only the block size can cause the
        // refusal.
        if (c.Font > 0)
            fonts[size_t(c.Font - 1)].Resize(c.Size.width(), c.Size.height());
        std::vector<uint8_t> block(DeviceBlocks::FontBlockSize, 0xEE);
        EXPECT_EQ(PackFontBlock(fonts, block.data(), c.BlockSize), c.Result) << c.Name;
        // The block is compared whole, so even the fonts before the bad one must stay unwritten.
        // In the sixth-font case, fonts 1 to 5 fit, yet none of them is written.
        EXPECT_EQ(block, std::vector<uint8_t>(DeviceBlocks::FontBlockSize, 0xEE)) << c.Name;
    }
}

// Each case breaks one rule, or two for the last one. OpenAddressing is expected only with the
// address refusal.
TEST_F(DisplayListRules, ConfigUploadRefusesInTheOrderOfItsChecks)
{
    struct Case
    {
        const char *Name;
        TPX5Display Display;
        const char *Refusal;
        bool OpenAddressing;
    };
    // A default-built display has no kind set, so it is refused by the first check, before its
    // boards are looked at.
    TPX5Display noKind;
    TPX5Display noBoards = AddressedDisplay(1, 1, edtRectangle, ebtTVX16);
    noBoards.Boards.clear();
    TPX5Display shortAddress = AddressedDisplay(2, 1, edtRectangle, ebtTVX16);
    // Five hex digits where six are needed.
    shortAddress.Boards[3].Adress = "12345";
    TPX5Display notHex = AddressedDisplay(2, 1, edtRectangle, ebtTVX16);
    notHex.Boards[1].Adress = "12345G";
    // Seventeen boards on port 1: the block holds sixteen a port.
    TPX5Display crowded = AddressedDisplay(17, 1, edtRectangle, ebtTVX30);
    // The copy is still crowded on port 1 and now also has an empty address. The address refusal
    // is the one given, so addresses are checked before the per-port count.
    TPX5Display crowdedAndShort = crowded;
    crowdedAndShort.Boards[0].Adress.clear();
    const Case cases[] = {
        {"no kind", noKind, "Incorrect type of the edited display", false},
        {"no boards", noBoards, "No modules!", false},
        {"short address", shortAddress, "No addresses or incorrect module addresses!", true},
        {"address not hexadecimal", notHex, "No addresses or incorrect module addresses!", true},
        {"seventeen boards on a port", crowded, "Too many addresses on port 1 (17:1)", false},
        {"addresses before ports", crowdedAndShort, "No addresses or incorrect module addresses!", true},
    };
    for (const Case &c : cases) {
        const TConfigUpload upload = BuildConfigUpload(c.Display, TellingFonts());
        EXPECT_FALSE(upload.Ready()) << c.Name;
        EXPECT_EQ(upload.Refusal, c.Refusal) << c.Name;
        EXPECT_EQ(upload.OpenAddressing, c.OpenAddressing) << c.Name;
        // A refusal always leaves the payload empty.
        EXPECT_TRUE(upload.Payload.empty()) << c.Name;
    }
}

TEST_F(DisplayListRules, ConfigUploadCarriesTheBlockAndTheFonts)
{
    // A cross keeps its many corner positions on the last port; they hold no board.
    for (const TPX5Display &display :
         {AddressedDisplay(2, 1, edtRectangleDouble, ebtTVX16), AddressedDisplay(3, 3, edtCross, ebtTVX10)}) {
        const TConfigUpload upload = BuildConfigUpload(display, TellingFonts());
        ASSERT_TRUE(upload.Ready()) << upload.Refusal.toStdString();
        // The first 709 bytes of the payload equal the display's own config block, and the font
        // bytes follow from offset 709.
        ASSERT_EQ(upload.Payload.size(), 77551u);
        std::vector<uint8_t> block;
        ASSERT_EQ(display.BuildConfigBlock(block), ercSuccess);
        EXPECT_TRUE(std::equal(block.begin(), block.begin() + 709, upload.Payload.begin()));
        // Font 1's first glyph, then font 2's, each from its top-left pixel.
        EXPECT_EQ(upload.Payload[709], 0);
        // Byte 709 + 2 is the blue of font 1's first pixel, which is 1. Byte 709 + 810 + 2 holds
        // font 2's number, so font 1 takes 810 bytes of the payload.
        EXPECT_EQ(upload.Payload[709 + 2], 1);
        EXPECT_EQ(upload.Payload[709 + 810 + 2], 2);
    }

    TFontPictures fonts = TellingFonts();
    // Index 2 is the third font, which the refusal names TVX_3.bmp. A cleared picture refuses the
    // upload without opening addressing.
    fonts[2].Clear();
    const TConfigUpload upload = BuildConfigUpload(AddressedDisplay(1, 1, edtRectangle, ebtTVX16), fonts);
    EXPECT_EQ(upload.Refusal,
              "The font picture TVX_3.bmp is missing or damaged: the configuration was not sent");
    EXPECT_FALSE(upload.OpenAddressing);
    EXPECT_TRUE(upload.Payload.empty());
}

TEST(DisplayListRulesWithoutLanguage, RowCountEnablesAndSelectionSurvivesByIndex)
{
    // Actions in free work even on an empty list; those in needRow need at least one row.
    const char *free[] = {"acFindDevices", "acCreator", "acAdd", "acImport", "acHelp", "acCancel"};
    const char *needRow[] = {"acDelete",      "acDuplicate", "acDisplayData", "acSize",   "acAddress",
                             "acBrightness",  "acExport",    "acDownload",    "acUpload", "acErase",
                             "acSetDateTime", "acIPSet",     "acReset"};
    for (const char *name : free) {
        EXPECT_TRUE(DisplayListActionEnabled(name, 0)) << name;
        EXPECT_TRUE(DisplayListActionEnabled(name, 2)) << name;
    }
    for (const char *name : needRow) {
        EXPECT_FALSE(DisplayListActionEnabled(name, 0)) << name;
        EXPECT_TRUE(DisplayListActionEnabled(name, 1)) << name;
    }

    struct Case
    {
        // Previous is the row selected before the refresh and Rows the row count after it. Chosen
        // is a row to prefer, with -1 for none. Selected is the expected row, with -1 when the
        // list is empty.
        int Previous, Rows, Chosen, Selected;
    };
    // Nothing selected, kept, the last row deleted, the list emptied; a row added is chosen over
    // the one selected before, a chosen row past the end is not.
    for (const Case c : {Case{-1, 3, -1, 0}, Case{0, 2, -1, 0}, Case{1, 3, -1, 1}, Case{2, 2, -1, 1},
                         Case{0, 0, -1, -1}, Case{0, 3, 2, 2}, Case{-1, 3, 1, 1}, Case{1, 2, 2, 1}})
        EXPECT_EQ(RowAfterRefresh(c.Previous, c.Rows, c.Chosen), c.Selected)
            << c.Previous << " of " << c.Rows << ", " << c.Chosen << " chosen";
}

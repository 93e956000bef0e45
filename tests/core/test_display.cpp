/*
 * Checks how TPX5Display lays out its board grid: the defaults of a new display, the grid and
 * default ports SetGeometry builds for each kind and module type, what survives a resize or a
 * change of kind, the sizes it refuses, and the address completeness check with the row colour
 * that follows from it. PortPicture draws a display as one string of port digits per grid row, so
 * a whole layout can be compared at once.
 */
#include "core/Uglobaldefs.h"
#include "core/Utpx5display.h"
#include "core/forms/uDM.h"

#include <gtest/gtest.h>

namespace {
class DisplayTest : public testing::Test
{
protected:
    void SetUp() override { InitBoardDimensions(); }

    // The ports of the grid drawn row by row, one digit a board.
    static std::vector<std::string> PortPicture(const TPX5Display &d)
    {
        // One string per board row. A two-sided grid puts both sides in each row, GridColumns
        // boards wide, so the list index divided by the columns gives the row.
        std::vector<std::string> rows(d.BoardsDown);
        for (size_t i = 0; i < d.Boards.size(); ++i)
            rows[i / d.GridColumns()] += char('0' + d.Boards[i].Port);
        return rows;
    }
};

struct TAddressingCase
{
    uint8_t kind, moduleType;
    int width, height;
    std::vector<std::string> ports;
};
} // namespace

TEST_F(DisplayTest, NewDisplayHasTheDefaults)
{
    TDM dm;
    dm.AppSettings.LanguageCode = "EN";
    ASSERT_TRUE(dm.SetLanguage());
    const TPX5Display d;
    EXPECT_EQ(d.Name, "Display");
    EXPECT_EQ(d.IP, "192.168.0.11");
    EXPECT_EQ(d.Port, 2101u);
    EXPECT_EQ(d.DisplayType, 255);
    EXPECT_EQ(d.BoardType, 255);
    EXPECT_EQ(d.Width, 1);
    EXPECT_EQ(d.Height, 1);
    // A new display has no grid and no boards until SetGeometry, though Width and Height already
    // read 1.
    EXPECT_EQ(d.BoardsAcross, 0u);
    EXPECT_EQ(d.BoardsDown, 0u);
    EXPECT_EQ(d.PixelWidth, 0);
    EXPECT_TRUE(d.Boards.empty());
    EXPECT_TRUE(d.BrightnessForAllDays);
    for (const auto &day : d.Brightness)
        for (uint8_t b : day)
            EXPECT_EQ(b, 10);
    EXPECT_EQ(std::vector<int>({d.Bright_xA, d.Bright_xB, d.Bright_yA, d.Bright_yB}),
              std::vector<int>({0, 100, 0, 100}));
    EXPECT_FALSE(d.Checked);
}

TEST_F(DisplayTest, SetGeometrySizesTheGrid)
{
    TPX5Display one;
    // 4 x 2 modules of type 0 give 4 x 2 boards of 16 x 8 pixels each, all of them default boards.
    ASSERT_TRUE(one.SetGeometry(4, 2, 0, 0));
    EXPECT_EQ(one.BoardsAcross, 4u);
    EXPECT_EQ(one.BoardsDown, 2u);
    EXPECT_EQ(one.PixelWidth, 64);
    EXPECT_EQ(one.PixelHeight, 16);
    ASSERT_EQ(one.Boards.size(), 8u);
    for (const TBoard &b : one.Boards)
        EXPECT_EQ(b, TBoard{});

    TPX5Display two;
    // Two-sided, module type 4, 2 x 1 modules: 16 boards, each side 4 across and 2 down, the first
    // side on port 0 and the second on port 4.
    ASSERT_TRUE(two.SetGeometry(2, 1, 1, 4));
    EXPECT_EQ(two.Boards.size(), 16u);
    EXPECT_EQ(PortPicture(two), (std::vector<std::string>{"00004444", "00004444"}));
}

TEST_F(DisplayTest, DefaultAddressingOfEveryKind)
{
    // Kind 0 puts every board on port 0, and kind 1 puts its second side on port 4. The crosses,
    // kinds 2 and 3, mark their corners with port 7, and larger module types spread the arms over
    // more ports.
    const std::vector<TAddressingCase> cases = {
        {0, 0, 3, 2, {"000", "000"}},
        {1, 0, 2, 1, {"0044"}},
        {2, 2, 3, 3, {"707", "707", "000", "000", "707", "707"}},
        {3, 0, 3, 6, {"707747", "707747", "000444", "000444", "707747", "707747"}},
        {2,
         4,
         3,
         6,
         {"770077", "770077", "770077", "770077", "001111", "001111", "001111", "001111", "772277", "772277",
          "772277", "772277"}},
        {3,
         6,
         3,
         3,
         {"770077774477", "770077774477", "770077774477", "770077774477", "001111445555", "001111445555",
          "001111445555", "001111445555", "772277776677", "772277776677", "772277776677", "772277776677"}},
    };
    for (const TAddressingCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << " module " << int(c.moduleType));
        TPX5Display d;
        ASSERT_TRUE(d.SetGeometry(c.width, c.height, c.kind, c.moduleType));
        EXPECT_EQ(PortPicture(d), c.ports);
        for (size_t i = 0; i < d.Boards.size(); ++i) {
            const TBoard &b = d.Boards[i];
            if (IsCross(c.kind)) {
                // Cross boards take their grid position as x and y.
                EXPECT_EQ(b.x, i % d.GridColumns());
                EXPECT_EQ(b.y, i / d.GridColumns());
            }
            // Only the corners of a cross are on port 7, and they hold no board.
            EXPECT_EQ(b.Adress == "000000", b.Port == 7);
        }
    }
}

TEST_F(DisplayTest, ResizingCarriesTheOverlapOfRectangles)
{
    TPX5Display d;
    ASSERT_TRUE(d.SetGeometry(2, 1, 0, 0));
    d.Boards[0] = {"000001", 1, 0, 0};
    d.Boards[1] = {"000002", 2, 1, 0};
    // Growing from 2 to 3 across keeps the two boards that overlap the old grid and adds one
    // default board.
    ASSERT_TRUE(d.SetGeometry(3, 1, 0, 0));
    ASSERT_EQ(d.Boards.size(), 3u);
    EXPECT_EQ(d.Boards[0], (TBoard{"000001", 1, 0, 0}));
    EXPECT_EQ(d.Boards[1], (TBoard{"000002", 2, 1, 0}));
    EXPECT_EQ(d.Boards[2], TBoard{});

    // A two-sided rectangle keeps both sides' overlap.
    TPX5Display two;
    ASSERT_TRUE(two.SetGeometry(2, 1, 1, 0));
    two.Boards[0].Adress = "0000A0";
    two.Boards[2].Adress = "0000B0";
    // From 2 x 1 to 1 x 2, one row of four becomes two rows of two. The second side's board at
    // column 0 moves from index 2 to index 1 and keeps its port 4.
    ASSERT_TRUE(two.SetGeometry(1, 2, 1, 0));
    EXPECT_EQ(two.Boards.size(), 4u);
    EXPECT_EQ(two.Boards[0].Adress, "0000A0");
    EXPECT_EQ(two.Boards[1].Adress, "0000B0");
    EXPECT_EQ(two.Boards[1].Port, 4);
}

TEST_F(DisplayTest, ChangingTheKindOfARectangleStaysInsideTheOldList)
{
    TPX5Display d;
    ASSERT_TRUE(d.SetGeometry(2, 1, 0, 0));
    d.Boards[1].Adress = "000002";
    // One-sided to two-sided: the old list has no second side to carry.
    ASSERT_TRUE(d.SetGeometry(2, 1, 1, 0));
    ASSERT_EQ(d.Boards.size(), 4u);
    EXPECT_EQ(d.Boards[1].Adress, "000002");
    EXPECT_TRUE(d.Boards[2].Adress.empty());
    EXPECT_TRUE(d.Boards[3].Adress.empty());
    // And back: the first side is carried, not the start of the second.
    d.Boards[2].Adress = "000003";
    ASSERT_TRUE(d.SetGeometry(2, 1, 0, 0));
    ASSERT_EQ(d.Boards.size(), 2u);
    EXPECT_EQ(d.Boards[1].Adress, "000002");
}

TEST_F(DisplayTest, ImpossibleSizesAreRefusedAndZeroKeepsTheGrid)
{
    TPX5Display d;
    ASSERT_TRUE(d.SetGeometry(2, 1, 0, 0));
    const std::vector<TBoard> before = d.Boards;
    // Negative sizes and sizes of 256 and up are refused by both calls.
    for (auto [w, h] : {std::pair{-1, 1}, {1, -5}, {1000, 1}, {256, 1}, {1, 256}}) {
        EXPECT_FALSE(d.SetSize(w, h)) << w << " x " << h;
        EXPECT_FALSE(d.SetGeometry(w, h, 1, 0)) << w << " x " << h;
    }
    // Module type 6 is 4 boards down: 64 modules are 256 boards.
    EXPECT_FALSE(d.SetGeometry(1, 64, 0, 6));
    // After the refusals, width, kind, module type and boards are as they were.
    EXPECT_EQ(d.Width, 2);
    EXPECT_EQ(d.DisplayType, 0);
    EXPECT_EQ(d.BoardType, 0);
    EXPECT_EQ(d.Boards, before);

    // A zero width is accepted and stored, but the grid keeps its 2 boards across and 32 pixels;
    // the height of 3 does not grow it either.
    ASSERT_TRUE(d.SetSize(0, 3));
    EXPECT_EQ(d.Width, 0);
    EXPECT_EQ(d.Height, 3);
    EXPECT_EQ(d.BoardsAcross, 2u);
    EXPECT_EQ(d.PixelWidth, 32);
    EXPECT_EQ(d.Boards, before);
}

TEST_F(DisplayTest, CompletenessGeometryAndRowColour)
{
    TPX5Display d;
    // A display with no boards counts as incomplete and is drawn red.
    EXPECT_FALSE(d.AddressesComplete());
    EXPECT_EQ(DisplayRowFontColor(d), QColor(Qt::red));
    ASSERT_TRUE(d.SetGeometry(1, 1, 1, 0));
    EXPECT_TRUE(d.HasGeometry(1, 1, 1, 0));
    EXPECT_FALSE(d.HasGeometry(1, 1, 0, 0));
    d.Boards[0].Adress = "0A0B0C";
    // Five hex digits leave the addresses incomplete.
    d.Boards[1].Adress = "0A0B0";
    EXPECT_FALSE(d.AddressesComplete());
    EXPECT_EQ(DisplayRowFontColor(d), QColor(Qt::red));
    // 000000 counts as a complete address.
    d.Boards[1].Adress = "000000";
    EXPECT_TRUE(d.AddressesComplete());
    // Complete and two-sided gives navy.
    EXPECT_EQ(DisplayRowFontColor(d), QColor(0, 0, 128));
    d.SetDisplayType(0);
    // The same addresses on a one-sided display give black, and an unset module type gives red
    // again.
    EXPECT_EQ(DisplayRowFontColor(d), QColor(Qt::black));
    d.BoardType = 255;
    EXPECT_EQ(DisplayRowFontColor(d), QColor(Qt::red));
}

// The addressing grid without widgets: module fill, port rules, checks and clipboard text.

#include "core/Uglobaldefs.h"
#include "devices/Uaddressgrid.h"
#include "tests/support/TEnglishDM.h"

#include <gtest/gtest.h>
#include <map>
#include <utility>

namespace {

using TCellTexts = std::map<std::pair<int, int>, QString>;

// Builds a display of the given size, kind and board type. The geometry result is checked with
// EXPECT_TRUE, so a geometry that SetGeometry refuses fails the test that asked for it, and the
// test does not go on with a display of unexpected size.
TPX5Display MakeDisplay(int width, int height, uint8_t kind, uint8_t boardType)
{
    InitBoardDimensions();
    TPX5Display display;
    EXPECT_TRUE(display.SetGeometry(width, height, kind, boardType));
    return display;
}

// Loads a fresh grid from such a display. The cell layout, corners and default ports the tests
// expect all come from this Load.
TAddressGrid Grid(int width, int height, uint8_t kind, uint8_t boardType)
{
    TAddressGrid grid;
    grid.Load(MakeDisplay(width, height, kind, boardType));
    return grid;
}

// Every cell with a text, the corners of a cross included.
TCellTexts Texts(const TAddressGrid &grid)
{
    // Keys are (column, row), both from 1. Cells whose text is empty are left out, so a case's
    // expected map lists only the cells that hold a text.
    TCellTexts texts;
    for (int c = 1; c <= grid.Columns(); ++c)
        for (int r = 1; r <= grid.Rows(); ++r)
            if (!grid.Text(c, r).isEmpty())
                texts[{c, r}] = grid.Text(c, r);
    return texts;
}

// Ports are read row by row, so index (r - 1) * Columns + (c - 1) holds cell c:r. On an 8 x 1
// grid, index 4 is column 5.
std::vector<uint8_t> Ports(const TAddressGrid &grid)
{
    std::vector<uint8_t> ports;
    for (int r = 1; r <= grid.Rows(); ++r)
        for (int c = 1; c <= grid.Columns(); ++c)
            ports.push_back(grid.Port(c, r));
    return ports;
}

// Feeds the text one key at a time through Type, with the same shown port on every key, as a user
// typing into the cell would.
void TypeText(TAddressGrid &grid, int column, int row, const QString &text, int port = TAddressGrid::NoPort)
{
    for (QChar ch : text)
        grid.Type(column, row, ch, port);
}

// Every position addressed, so that only what a test changes can fail the checks.
void AddressAll(TAddressGrid &grid)
{
    // Each cell gets "1", a two-digit column and a three-digit row, so column 2, row 3 gives
    // "102003". The leading 1 keeps every address complete and unique. Cells that IsEmptyCell
    // reports, such as the corners of a cross, are skipped. NoPort leaves the loaded ports in
    // place.
    for (int c = 1; c <= grid.Columns(); ++c)
        for (int r = 1; r <= grid.Rows(); ++r)
            if (!grid.IsEmptyCell(c, r))
                grid.Commit(c, r, QStringLiteral("1%1%2").arg(c, 2, 10, QChar('0')).arg(r, 3, 10, QChar('0')),
                            TAddressGrid::NoPort);
}

// The rectangle is left, top, right, bottom, all inclusive and counted from 1. It covers the whole
// grid.
TCellRect All(const TAddressGrid &grid)
{
    return {1, 1, grid.Columns(), grid.Rows()};
}

// The tests that compare user-visible messages run under this fixture. Its TEnglishDM member lives
// for the whole test, and the expected strings are in English.
class AddressGridTest : public testing::Test
{
protected:
    TEnglishDM dm;
};

} // namespace

TEST(ModuleAddresses, ComplementAndDerivedAddress)
{
    // The complement subtracts each hex digit from F: 1 gives E and 6 gives 9. Lower-case input is
    // accepted, as "0a" becomes "F5".
    EXPECT_EQ(ComplementAddress("123456"), "EDCBA9");
    EXPECT_EQ(ComplementAddress("00FF0a"), "FF00F5");
    EXPECT_EQ(DerivedAddress("123456"), "D25156");
    EXPECT_EQ(DerivedAddress("000001"), "0F1111");
    // An input that is not exactly six hex digits gives an empty string from both functions.
    for (const char *notAnAddress : {"", "12345", "1234567", "12345G"}) {
        EXPECT_EQ(ComplementAddress(notAnAddress), "") << notAnAddress;
        EXPECT_EQ(DerivedAddress(notAnAddress), "") << notAnAddress;
    }
    // Five digits do not count as complete, and neither do the all-zero or all-F values.
    EXPECT_TRUE(IsCompleteAddress("0000A1"));
    for (const char *incomplete : {"00000", "000000", "FFFFFF"})
        EXPECT_FALSE(IsCompleteAddress(incomplete)) << incomplete;
}

TEST_F(AddressGridTest, TypingTheFirstAddressFillsTheModule)
{
    struct TCase
    {
        const char *Name;
        int Width, Height;
        uint8_t BoardType;
        TCellTexts Before;
        int Column, Row;
        const char *Typed;
        TCellTexts After;
    };
    // Each case starts from the Before texts, types one address and compares every non-empty cell
    // afterwards. In the first case, one TVX10 module is 2 x 4 cells. The second row holds the
    // complement of the first, and column 2 starts from the derived address. The other cases show
    // that typing in any cell but the module's first, any cell already filled, or a reserved
    // address fills nothing more.
    const TCase cases[] = {
        {"two by four boards",
         1,
         1,
         ebtTVX10,
         {},
         1,
         1,
         "123456",
         {{{1, 1}, "123456"},
          {{1, 2}, "EDCBA9"},
          {{2, 1}, "D25156"},
          {{2, 2}, "2DAEA9"},
          {{1, 3}, "879B9C"},
          {{1, 4}, "786463"},
          {{2, 3}, "876D6E"},
          {{2, 4}, "789291"}}},
        {"even column", 2, 1, ebtTVX10, {}, 2, 1, "123456", {{{2, 1}, "123456"}}},
        {"fourth row", 1, 2, ebtTVX8, {}, 1, 4, "123456", {{{1, 4}, "123456"}}},
        {"one occupied cell of the seven",
         1,
         1,
         ebtTVX10,
         {{{2, 4}, "AAAAAA"}},
         1,
         1,
         "123456",
         {{{1, 1}, "123456"}, {{2, 4}, "AAAAAA"}}},
        {"reserved address", 1, 1, ebtTVX10, {}, 1, 1, "000000", {{{1, 1}, "000000"}}},
        {"one across two down, first row",
         1,
         1,
         ebtTVX20,
         {},
         1,
         1,
         "123456",
         {{{1, 1}, "123456"}, {{1, 2}, "EDCBA9"}}},
        {"one across two down, second row", 1, 2, ebtTVX16, {}, 1, 2, "123456", {{{1, 2}, "123456"}}},
        {"second row already given",
         1,
         1,
         ebtTVX20,
         {{{1, 2}, "ABCDEF"}},
         1,
         1,
         "123456",
         {{{1, 1}, "123456"}, {{1, 2}, "ABCDEF"}}},
        {"two by two boards", 1, 1, ebtTVX12, {}, 2, 1, "FFFFFE", {{{2, 1}, "FFFFFE"}, {{2, 2}, "000001"}}},
        {"one board a module", 2, 2, ebtTVX30, {}, 1, 1, "123456", {{{1, 1}, "123456"}}},
    };
    // A new grid for every case keeps the commits of one case from reaching the next.
    for (const TCase &c : cases) {
        TAddressGrid grid = Grid(c.Width, c.Height, edtRectangle, c.BoardType);
        // Before texts go in through Commit and not through typing, so they do not start a fill of
        // their own.
        for (const auto &[cell, text] : c.Before)
            grid.Commit(cell.first, cell.second, text, TAddressGrid::NoPort);
        TypeText(grid, c.Column, c.Row, QString::fromLatin1(c.Typed));
        EXPECT_EQ(Texts(grid), c.After) << c.Name;
    }
}

TEST_F(AddressGridTest, TypingStopsAtSixCharactersAndTakesOnlyHexDigits)
{
    TAddressGrid grid = Grid(1, 1, edtRectangle, ebtTVX30);
    // 'g' and '-' are dropped and 'a' is taken as 'A', which leaves "12A".
    TypeText(grid, 1, 1, "12g-a");
    EXPECT_EQ(grid.Text(1, 1), "12A");
    // Only three of the five keys fit, so the text stops at six characters.
    TypeText(grid, 1, 1, "bcdef");
    EXPECT_EQ(grid.Text(1, 1), "12ABCD");
    // Backspace removes the last character and returns true when it changed the cell.
    EXPECT_TRUE(grid.Backspace(1, 1));
    EXPECT_EQ(grid.Text(1, 1), "12ABC");
}

TEST_F(AddressGridTest, CompletedAddressTakesTheShownPortOnItsFaceOnly)
{
    struct TCase
    {
        const char *Name;
        uint8_t Kind;
        uint8_t BoardType;
        int Column;
        const char *Typed;
        int ShownPort;
        uint8_t Expected;
    };
    // Two-sided rectangles of 2 x 1 modules: columns 1 and 2 in front, 3 and 4 at the back.
    const TCase cases[] = {
        {"front face, front port", edtRectangleDouble, ebtTVX30, 1, "123456", 2, 2},
        {"front face, back port", edtRectangleDouble, ebtTVX30, 1, "123456", 5, 0},
        {"back face, back port", edtRectangleDouble, ebtTVX30, 3, "123456", 5, 5},
        {"back face, front port", edtRectangleDouble, ebtTVX30, 3, "123456", 0, 4},
        {"no port shown", edtRectangle, ebtTVX30, 1, "123456", TAddressGrid::NoPort, 0},
        {"reserved address", edtRectangle, ebtTVX30, 1, "FFFFFF", 3, 0},
        {"incomplete address", edtRectangle, ebtTVX30, 1, "12345", 3, 0},
        {"cross", edtCross, ebtTVX20, 2, "123456", 3, 0},
    };
    // Both the typing path and the editor's Commit path are checked, with the same shown port,
    // against the same expected port.
    for (const TCase &c : cases) {
        // A cross needs a 3 x 3 size for column 2 to fall outside a corner. A rectangle of 2 x 1
        // gives the four columns that the cases address.
        const int width = IsCross(c.Kind) ? 3 : 2;
        TAddressGrid grid = Grid(width, IsCross(c.Kind) ? 3 : 1, c.Kind, c.BoardType);
        TypeText(grid, c.Column, 1, QString::fromLatin1(c.Typed), c.ShownPort);
        EXPECT_EQ(grid.Port(c.Column, 1), c.Expected) << c.Name;
        // A complete address committed by the cell editor follows the same rules.
        if (IsCompleteAddress(c.Typed)) {
            // A new grid is built so the result of the typing run above cannot carry over into the
            // editor run.
            TAddressGrid edited = Grid(width, IsCross(c.Kind) ? 3 : 1, c.Kind, c.BoardType);
            edited.Commit(c.Column, 1, QString::fromLatin1(c.Typed), c.ShownPort);
            EXPECT_EQ(edited.Port(c.Column, 1), c.Expected) << c.Name << " (editor)";
        }
    }
}

TEST_F(AddressGridTest, FilledBoardsTakeTheFirstBoardsPortWhenAPortIsShown)
{
    TAddressGrid grid = Grid(1, 1, edtRectangle, ebtTVX10);
    // A shown port given while typing reaches all 8 cells that the fill writes, not only the
    // first.
    TypeText(grid, 1, 1, "123456", 6);
    EXPECT_EQ(Ports(grid), std::vector<uint8_t>(8, 6));

    // Cell 2:2 is given port 3 first. Typing with NoPort fills its text but leaves that port
    // alone.
    TAddressGrid unshown = Grid(1, 1, edtRectangle, ebtTVX10);
    unshown.SetAreaPort({2, 2, 2, 2}, 3);
    TypeText(unshown, 1, 1, "123456");
    EXPECT_EQ(unshown.Port(2, 2), 3) << "without a shown port the filled boards keep theirs";
}

TEST_F(AddressGridTest, AreaPortReachesOnlyItsFaceAndNoCornerOfACross)
{
    // Boards across 4: the back face is columns 5 to 8.
    TAddressGrid twoSided = Grid(4, 1, edtRectangleDouble, ebtTVX30);
    // Port 5 is taken only by columns 5 to 8. The front face keeps 0.
    twoSided.SetAreaPort(All(twoSided), 5);
    EXPECT_EQ(Ports(twoSided), (std::vector<uint8_t>{0, 0, 0, 0, 5, 5, 5, 5}));
    // The rectangle spans both faces, yet port 1 changes only columns 2 to 4. Columns 5 to 7 keep
    // 5.
    twoSided.SetAreaPort({2, 1, 7, 1}, 1);
    EXPECT_EQ(Ports(twoSided), (std::vector<uint8_t>{0, 1, 1, 1, 5, 5, 5, 5}));

    TAddressGrid cross = Grid(3, 6, edtCross, ebtTVX12);
    cross.SetAreaPort(All(cross), 2);
    // Corners report port 7 after the area change, while every board cell reads the new port 2.
    for (int c = 1; c <= cross.Columns(); ++c)
        for (int r = 1; r <= cross.Rows(); ++r)
            EXPECT_EQ(cross.Port(c, r), cross.IsEmptyCell(c, r) ? 7 : 2) << c << ":" << r;
}

TEST_F(AddressGridTest, CornersOfACrossHoldNoBoard)
{
    // Corner 1:1 holds no board, but 2:1 does. The asserts below depend on both facts.
    TAddressGrid cross = Grid(3, 3, edtCross, ebtTVX20); // 3 x 6 boards
    ASSERT_TRUE(cross.IsEmptyCell(1, 1));
    ASSERT_FALSE(cross.IsEmptyCell(2, 1));
    // Typing, committing and Backspace in a corner all leave it unchanged, and Backspace reports
    // false.
    TypeText(cross, 1, 1, "12");
    cross.Commit(1, 2, "ABCDEF", 2);
    EXPECT_FALSE(cross.Backspace(1, 1));
    // After Clear, a corner and a cleared board cell both read "000000". A corner's status text is
    // empty, and ports appear counted from 1, so port 0 shows as "port: 1".
    cross.Clear(All(cross));
    EXPECT_EQ(cross.Text(1, 1), "000000");
    EXPECT_EQ(cross.Text(1, 2), "000000");
    EXPECT_EQ(cross.StatusText(1, 1), "");
    EXPECT_EQ(cross.StatusText(2, 1), "Address: 2:1, port: 1, module: 2:1");
}

TEST_F(AddressGridTest, ValidationCountsSixteenBoardsOnEveryPort)
{
    struct TCase
    {
        const char *Name;
        int Width, Height;
        uint8_t Kind;
        uint8_t BoardType;
        uint8_t Port; // given to every board; 255 keeps the default addressing
        bool Passes;
        QString Failure;
        int Column, Row;
    };
    // Boards are counted in column order. In a 6 x 3 grid, columns 1 to 5 hold 15 boards and 6:1
    // is the sixteenth, so the failure points at 6:2. Port 0 shows as port 1 and port 7 as port 8.
    // A 4 x 4 grid holds exactly 16 boards and passes.
    const TCase cases[] = {
        {"seventeenth board on port 1", 6, 3, edtRectangle, ebtTVX30, 0, false,
         "Too many addresses on port 1 (6:2)", 6, 2},
        {"seventeenth board on port 8", 6, 3, edtRectangle, ebtTVX30, 7, false,
         "Too many addresses on port 8 (6:2)", 6, 2},
        {"sixteen boards", 4, 4, edtRectangle, ebtTVX30, 7, true, "", 0, 0},
        // Thirty-two corners on port 8 hold no board.
        {"cross of large modules", 3, 3, edtCross, ebtTVX10, 255, true, "", 0, 0},
    };
    // Every cell is addressed first, so the only possible failure is the port count.
    for (const TCase &c : cases) {
        TAddressGrid grid = Grid(c.Width, c.Height, c.Kind, c.BoardType);
        AddressAll(grid);
        // 255 skips SetAreaPort, which leaves the loaded ports in place.
        if (c.Port != 255)
            grid.SetAreaPort(All(grid), c.Port);
        const TAddressCheck check = grid.Validate();
        EXPECT_EQ(check.Passed, c.Passes) << c.Name;
        EXPECT_EQ(check.Failure, c.Failure) << c.Name;
        EXPECT_EQ(check.Column, c.Column) << c.Name;
        EXPECT_EQ(check.Row, c.Row) << c.Name;
        EXPECT_EQ(check.MissingWarning, "") << c.Name;
    }
}

TEST_F(AddressGridTest, MissingAddressesWarnInColumnOrderWithoutFailing)
{
    TAddressGrid grid = Grid(3, 2, edtRectangle, ebtTVX30);
    AddressAll(grid);
    // The five-digit "00000" is incomplete. Validation still passes and reports the single cell in
    // the singular form.
    grid.Commit(2, 1, "00000", TAddressGrid::NoPort);
    TAddressCheck check = grid.Validate();
    EXPECT_TRUE(check.Passed);
    EXPECT_EQ(check.MissingWarning, "Fill in the cell 2:1");

    grid.Clear(All(grid));
    // FFFFFF counts as missing too, so all six cells are listed. They appear in column order,
    // three to a line, with CRLF after each line.
    grid.Commit(3, 2, "FFFFFF", TAddressGrid::NoPort);
    check = grid.Validate();
    EXPECT_TRUE(check.Passed);
    EXPECT_EQ(check.MissingWarning, "Fill in the cells:\r\n1:1 1:2 2:1\r\n2:2 3:1 3:2\r\n");
}

TEST_F(AddressGridTest, CopyAndPasteCarryAddressesAndPorts)
{
    TAddressGrid grid = Grid(4, 3, edtRectangle, ebtTVX30);
    // Cell 1:1 gets port 3 later through SetAreaPort. The copy shows the port at the time of
    // copying.
    grid.Commit(1, 1, "123456", TAddressGrid::NoPort);
    grid.Commit(2, 1, "ABCDEF", 1);
    grid.Commit(1, 2, "12", 7);
    grid.SetAreaPort({1, 1, 1, 1}, 3);
    const QString copied = grid.CopyText({1, 1, 2, 2});
    // Each item is the address followed by two port digits. Items are separated by tabs and each
    // row ends with CRLF. An empty cell copies as "00".
    EXPECT_EQ(copied, "12345603\tABCDEF01\r\n1207\t00\r\n");
    EXPECT_EQ(grid.CopyText({2, 1, 2, 1}), "ABCDEF01");

    QString error;
    // Pasting the copied block at 3:2 reproduces it in 3:2 to 4:3, ports included.
    ASSERT_TRUE(grid.Paste(3, 2, copied, error));
    EXPECT_EQ(grid.CopyText({3, 2, 4, 3}), copied);
    // Beyond the grid, lower case, an empty item.
    ASSERT_TRUE(grid.Paste(4, 1, "abcdef02\t11111100\r\n\t", error));
    // The first item is upper-cased and takes port 2. The second item falls past column 4 and is
    // dropped. The empty items on the second line are accepted.
    EXPECT_EQ(grid.Text(4, 1), "ABCDEF");
    EXPECT_EQ(grid.Port(4, 1), 2);

    TAddressGrid cross = Grid(3, 3, edtCross, ebtTVX20);
    // On a cross, the corner item is ignored and keeps "000000" with port 7. Cell 2:1 takes the
    // address but keeps its shape's port 0 instead of 3.
    ASSERT_TRUE(cross.Paste(1, 1, "11111103\t22222203", error));
    EXPECT_EQ(cross.Text(1, 1), "000000") << "a corner holds no board";
    EXPECT_EQ(cross.Port(1, 1), 7);
    EXPECT_EQ(cross.Text(2, 1), "222222");
    EXPECT_EQ(cross.Port(2, 1), 0) << "a cross keeps the ports of its shape";
}

TEST_F(AddressGridTest, PasteOfAnyBadItemChangesNothing)
{
    // The bad items are a nine-character item, a port of 08 (07 pastes in the test above), a
    // non-hex address, a non-hex port, and a sign in the port.
    for (const char *bad : {"123456700", "12345608", "12G45600", "1234560G", "123456+7"}) {
        TAddressGrid grid = Grid(3, 1, edtRectangle, ebtTVX30);
        grid.Commit(3, 1, "ABCDEF", TAddressGrid::NoPort);
        const TCellTexts before = Texts(grid);
        QString error;
        // The good first item is not applied either, so Paste is all or nothing. The error message
        // quotes the bad item.
        EXPECT_FALSE(grid.Paste(1, 1, QStringLiteral("11111101\t") + bad, error)) << bad;
        EXPECT_EQ(error,
                  QStringLiteral("The pasted text is not a list of module addresses and ports: ") + bad);
        EXPECT_EQ(Texts(grid), before) << bad;
        EXPECT_EQ(Ports(grid), std::vector<uint8_t>(3, 0)) << bad;
    }
}

TEST_F(AddressGridTest, StoreWritesEveryCellAtItsPosition)
{
    TPX5Display display = MakeDisplay(1, 1, edtRectangleDouble, ebtTVX20); // 2 x 2 cells
    // The stored board carries 9, 9 as its last two fields. Load still shows it at 1:1, and Store
    // rewrites those fields to 0, 0.
    display.Boards.resize(1);
    display.Boards[0] = {"ABCDEF", 1, 9, 9};
    TAddressGrid grid;
    grid.Load(display);
    EXPECT_EQ(grid.Text(1, 1), "ABCDEF");
    EXPECT_EQ(grid.Text(2, 2), "");
    // Column 2 is the back face here, and the committed port 5 is kept there.
    grid.Commit(2, 2, "123456", 5);
    grid.Store(display);
    ASSERT_EQ(display.Boards.size(), 4u);
    // Store writes all four cells, the empty ones as well. Cell 2:2 lands at index 3 with the
    // fields 1, 1.
    EXPECT_EQ(display.Boards[0], (TBoard{"ABCDEF", 1, 0, 0}));
    EXPECT_EQ(display.Boards[1], (TBoard{"", 0, 1, 0}));
    EXPECT_EQ(display.Boards[3], (TBoard{"123456", 5, 1, 1}));
}

TEST_F(AddressGridTest, ModuleOutlinesFollowTheModuleType)
{
    struct TCase
    {
        uint8_t BoardType;
        int Column, Row;
        bool Left, Top;
    };
    const TCase cases[] = {
        {ebtTVX25, 2, 2, true, true},  {ebtTVX20, 2, 2, true, false}, {ebtTVX16, 2, 3, true, true},
        {ebtTVX12, 2, 3, false, true}, {ebtTVX12, 3, 2, true, false}, {ebtTVX10, 3, 5, true, true},
        {ebtTVX8, 1, 3, true, false},  {ebtTVX8, 2, 1, false, true},
    };
    for (const TCase &c : cases) {
        // Left and Top report whether the cell begins a module on that side. On a one-faced
        // rectangle, FaceDivider is never set.
        const TCellEdges edges = Grid(2, 2, edtRectangle, c.BoardType).Edges(c.Column, c.Row);
        EXPECT_EQ(edges.Left, c.Left) << int(c.BoardType) << " " << c.Column << ":" << c.Row;
        EXPECT_EQ(edges.Top, c.Top) << int(c.BoardType) << " " << c.Column << ":" << c.Row;
        EXPECT_FALSE(edges.FaceDivider);
    }
    // With four boards to a face, column 4 ends the front face and carries the divider. Column 5
    // does not.
    const TAddressGrid twoSided = Grid(2, 1, edtRectangleDouble, ebtTVX12); // 4 boards a face
    EXPECT_TRUE(twoSided.Edges(4, 1).FaceDivider);
    EXPECT_FALSE(twoSided.Edges(5, 1).FaceDivider);
}

TEST_F(AddressGridTest, StatusNamesCellPortAndModule)
{
    TAddressGrid grid = Grid(2, 2, edtRectangle, ebtTVX10); // 4 x 8 boards
    // The module here is 2 columns by 4 rows, so 3:5 lies in module 2:2 and 2:4 in module 1:1.
    // Port 1 shows as "port: 2". A cell outside the grid gives an empty status.
    grid.SetAreaPort({3, 5, 3, 5}, 1);
    EXPECT_EQ(grid.StatusText(3, 5), "Address: 3:5, port: 2, module: 2:2");
    EXPECT_EQ(grid.StatusText(2, 4), "Address: 2:4, port: 1, module: 1:1");
    // Column 5 lies past the 4 columns of this grid.
    EXPECT_EQ(grid.StatusText(5, 1), "");
}

/*
 * Checks the byte blocks sent to a display: the configuration block that TPX5Display builds from
 * its grid, boards and brightness and parses back, the schedule block that TComposition builds
 * from its spots and mode, and the name header of a spot. The tests compare exact bytes at fixed
 * offsets and require everything around them to be zero. The refusal tests pass in a one-byte
 * block or a prepared display, and check that a failing build or parse leaves it as it was. Round
 * trips build a block, resize it to DisplayConfigBlockSize and parse it into a fresh display.
 */
#include "core/Udeviceblocks.h"
#include "core/Uglobaldefs.h"
#include "core/Utcomposition.h"
#include "core/Utpx5display.h"

#include <gtest/gtest.h>

using namespace DeviceBlocks;

namespace {
class DeviceBlocksTest : public testing::Test
{
protected:
    // Runs InitBoardDimensions before each test, as every test in these files does before it calls
    // SetGeometry.
    void SetUp() override { InitBoardDimensions(); }
};

// Copies count bytes starting at from; the caller keeps from + count within the block.
std::vector<uint8_t> Bytes(const std::vector<uint8_t> &block, size_t from, size_t count)
{
    return std::vector<uint8_t>(block.begin() + from, block.begin() + from + count);
}

// True when every byte in [from, to) is zero; an empty range gives true.
bool AllZero(const std::vector<uint8_t> &block, size_t from, size_t to)
{
    return std::all_of(block.begin() + from, block.begin() + to, [](uint8_t b) { return b == 0; });
}

// Formats value as six upper-case hex digits with leading zeros, the form a board address takes:
// 0x111 gives 000111. The seventh char holds the terminator.
std::string Hex(unsigned value)
{
    char text[7];
    std::snprintf(text, sizeof text, "%06X", value);
    return text;
}

// The display parts that the configuration block carries.
void ExpectSameContent(const TPX5Display &a, const TPX5Display &b)
{
    // Name, IP and Checked are not compared; the round trip checks on its own that parsing keeps
    // Name.
    EXPECT_EQ(a.Width, b.Width);
    EXPECT_EQ(a.Height, b.Height);
    EXPECT_EQ(a.DisplayType, b.DisplayType);
    EXPECT_EQ(a.BoardType, b.BoardType);
    EXPECT_EQ(a.Boards, b.Boards);
    EXPECT_EQ(a.Brightness, b.Brightness);
    EXPECT_EQ(a.BrightnessForAllDays, b.BrightnessForAllDays);
    EXPECT_EQ(a.Bright_xA, b.Bright_xA);
    EXPECT_EQ(a.Bright_yB, b.Bright_yB);
}

// One kind and module type with a size in modules, for the round trip table.
struct TKindCase
{
    uint8_t kind, moduleType;
    int width, height;
};
} // namespace

TEST_F(DeviceBlocksTest, ConfigBlockOfTheWorkedExample)
{
    TPX5Display d;
    // Kind 0 with module type 0 at 2 x 1 gives two boards in one row.
    ASSERT_TRUE(d.SetGeometry(2, 1, 0, 0));
    d.Boards[0] = {"0A0B0C", 0, 0, 0};
    d.Boards[1] = {"", 1, 1, 0};
    d.Brightness[6][23] = 255;
    d.BrightnessForAllDays = false;
    d.Bright_xA = 5;
    std::vector<uint8_t> block;
    ASSERT_EQ(d.BuildConfigBlock(block), ercSuccess);
    ASSERT_EQ(block.size(), 77551u);
    // Bytes 0 to 3 hold boards down (1), boards across (2), module type and kind. Port 0's first
    // slot follows, with board 0's address read as hex pairs: 0A 0B 0C gives 10, 11, 12.
    EXPECT_EQ(Bytes(block, 0, 7), (std::vector<uint8_t>{1, 2, 0, 0, 10, 11, 12}));
    // Each port has 16 slots of 3 bytes, so port 1 starts at 4 + 48 = 52; board 1 is there, and
    // its empty address is written as zeros.
    EXPECT_EQ(Bytes(block, 52, 3), (std::vector<uint8_t>{0, 0, 0}));
    // The cell table starts after 8 ports, at 4 + 8 * 48 = 388, one byte a cell in row order,
    // holding port + 1: 1 for board 0 on port 0, 2 for board 1 on port 1, and 0 where there is no
    // board.
    EXPECT_EQ(Bytes(block, 388, 3), (std::vector<uint8_t>{1, 2, 0}));
    // Brightness follows at 388 + 128 = 516, as 7 days of 24 hours; 10 is the default level.
    EXPECT_EQ(block[516], 10);
    EXPECT_EQ(block[516 + 24 * 6 + 23], 255);
    // At 516 + 168 = 684 come BrightnessForAllDays as 0, then Bright_xA 5, then Bright_xB,
    // Bright_yA and Bright_yB with their defaults 100, 0, 100.
    EXPECT_EQ(Bytes(block, 684, 5), (std::vector<uint8_t>{0, 5, 100, 0, 100}));
    EXPECT_TRUE(AllZero(block, 7, 52));
    // Everything from byte 689 to the end of the 77551-byte block is zero.
    EXPECT_TRUE(AllZero(block, 689, block.size()));
}

TEST_F(DeviceBlocksTest, PortSlotsFillInOrderAndClampAtTheLast)
{
    TPX5Display d;
    // 6 x 3 gives 18 boards, all on port 2, with addresses 000100 to 000111.
    ASSERT_TRUE(d.SetGeometry(6, 3, 0, 0));
    for (size_t i = 0; i < d.Boards.size(); ++i)
        d.Boards[i] = {Hex(0x100 + unsigned(i)), 2, uint32_t(i % 6), uint32_t(i / 6)};
    std::vector<uint8_t> block;
    ASSERT_EQ(d.BuildConfigBlock(block), ercSuccess);
    // Port 2's slots start at 4 + 2 * 48 = 100 and take boards 0, 1 and 2 in list order.
    EXPECT_EQ(Bytes(block, 100, 9), (std::vector<uint8_t>{0, 1, 0, 0, 1, 1, 0, 1, 2}));
    // Boards 16 and 17 of the port overwrite its slot 15; the next port's slots stay empty.
    EXPECT_EQ(Bytes(block, 100 + 45, 3), (std::vector<uint8_t>{0, 1, 17}));
    // The slots of ports 3 to 7, from 148 up to the cell table at 388, stay empty.
    EXPECT_TRUE(AllZero(block, 148, 388));
}

TEST_F(DeviceBlocksTest, SecondSideCellsLieBelowTheFirstSide)
{
    TPX5Display d;
    // Kind 1 at 1 x 1 gives one board per side, and board 1 is on port 4 by default.
    ASSERT_TRUE(d.SetGeometry(1, 1, 1, 0));
    d.Boards[1].x = 1; // second side, row 0
    std::vector<uint8_t> block;
    ASSERT_EQ(d.BuildConfigBlock(block), ercSuccess);
    // Cell 0 is the first side's board on port 0, stored as 1. The second side's board at column 1
    // of the wide grid becomes cell 1, the row below, stored as 4 + 1 = 5.
    EXPECT_EQ(Bytes(block, 388, 3), (std::vector<uint8_t>{1, 5, 0}));
}

TEST_F(DeviceBlocksTest, BuilderRefusesBoardsItCannotWrite)
{
    // Ports of 8 and up, x of 128 and up and y of 64 and up are out of range. An address that is
    // not exactly six hex digits is a data error, and so is one with a sign.
    const std::vector<std::pair<TBoard, eResultCode>> cases = {
        {{"", 8, 0, 0}, ercRangeExceeded},   {{"", 255, 0, 0}, ercRangeExceeded},
        {{"", 0, 128, 0}, ercRangeExceeded}, {{"", 0, 0, 64}, ercRangeExceeded},
        {{"0G0000", 0, 0, 0}, ercDataError}, {{"12345", 0, 0, 0}, ercDataError},
        {{"+12345", 0, 0, 0}, ercDataError}, {{"1234567", 0, 0, 0}, ercDataError},
    };
    for (const auto &[board, code] : cases) {
        SCOPED_TRACE(board.Adress + " port " + std::to_string(board.Port));
        TPX5Display d;
        ASSERT_TRUE(d.SetGeometry(2, 1, 0, 0));
        d.Boards[1] = board;
        // A one-byte block shows that a refused build writes nothing into the output.
        std::vector<uint8_t> block{42};
        EXPECT_EQ(d.BuildConfigBlock(block), code);
        EXPECT_EQ(block, std::vector<uint8_t>{42});
    }
}

TEST_F(DeviceBlocksTest, BuildThenParseReproducesTheDisplay)
{
    // Width and height are in modules; the cases cover kinds 0 to 3, several module types, and
    // module type 255 with kind 0.
    const std::vector<TKindCase> cases = {
        {0, 0, 4, 2}, {0, 6, 2, 2}, {1, 3, 2, 2}, {1, 4, 2, 2}, {2, 2, 3, 3},
        {2, 4, 3, 6}, {2, 5, 3, 3}, {3, 0, 3, 6}, {3, 6, 3, 3}, {0, 255, 1, 1},
    };
    for (const TKindCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << " module " << int(c.moduleType));
        TPX5Display d;
        ASSERT_TRUE(d.SetGeometry(c.width, c.height, c.kind, c.moduleType));
        const uint32_t columns = d.GridColumns();
        for (size_t i = 0; i < d.Boards.size(); ++i) {
            TBoard &b = d.Boards[i];
            // Crosses keep the ports and positions SetGeometry gave them. Other kinds get 16
            // boards per port in list order, and positions from the list index over the grid's
            // columns.
            if (!IsCross(c.kind)) {
                b.Port = uint8_t(i / 16);
                b.x = uint32_t(i % columns);
                b.y = uint32_t(i / columns);
            }
            // Only empty addresses are filled, so cross corners keep the 000000 that SetGeometry
            // gives them.
            if (b.Adress.empty())
                b.Adress = Hex(0xA0B000 + unsigned(i));
        }
        d.Brightness[3][7] = 255;
        d.Bright_yA = 33;
        d.BrightnessForAllDays = false;

        std::vector<uint8_t> block;
        ASSERT_EQ(d.BuildConfigBlock(block), ercSuccess);
        // The parser takes a block of DisplayConfigBlockSize bytes, so the built block is resized
        // to that.
        block.resize(DisplayConfigBlockSize);
        TPX5Display read;
        // Name is not in the block, so parsing must leave it as it was.
        read.Name = "kept";
        ASSERT_EQ(read.ParseConfigBlock(block), ercSuccess);
        EXPECT_EQ(read.Name, "kept");

        // The second side comes back as (column, BoardsDown + row), except on two-sided
        // crosses of large modules, which are addressed by default.
        TPX5Display expected = d;
        if (IsDoubleSided(c.kind) && !(c.kind == 3 && c.moduleType >= 4))
            for (TBoard &b : expected.Boards)
                if (b.x >= d.BoardsAcross) {
                    // For example, with 3 boards across and 2 down, a second-side board at x 4, y
                    // 1 is expected back at x 1, y 3.
                    b.x -= d.BoardsAcross;
                    b.y += d.BoardsDown;
                }
        ExpectSameContent(read, expected);
    }
}

TEST_F(DeviceBlocksTest, ParserRefusesBadBlocksAndKeepsTheDisplay)
{
    TPX5Display source;
    ASSERT_TRUE(source.SetGeometry(2, 1, 0, 0));
    source.Boards[0] = {"000001", 0, 0, 0};
    source.Boards[1] = {"000002", 1, 1, 0};
    std::vector<uint8_t> good;
    ASSERT_EQ(source.BuildConfigBlock(good), ercSuccess);
    // Each case starts from a copy of this padded good block and damages it in one way.
    good.resize(DisplayConfigBlockSize);

    struct TCase
    {
        const char *what;
        std::function<void(std::vector<uint8_t> &)> damage;
        eResultCode code;
    };
    // Byte 0 is boards down, 1 boards across, 2 module type, 3 kind, and the cells from 388 hold
    // port + 1. 9 x 16 = 144 cells pass the 128 the table holds, and 17 cells on port 0 pass a
    // port's 16 slots.
    const std::vector<TCase> cases = {
        {"short block", [](auto &b) { b.resize(708); }, ercLengthMismatch},
        {"empty block", [](auto &b) { b.clear(); }, ercLengthMismatch},
        {"unknown module type", [](auto &b) { b[2] = 7; }, ercDataError},
        {"unknown kind", [](auto &b) { b[3] = 4; }, ercDataError},
        {"fewer boards down than a module has", [](auto &b) { b[2] = 4; }, ercDataError},
        {"zero boards down", [](auto &b) { b[0] = 0; }, ercDataError},
        {"empty cell", [](auto &b) { b[389] = 0; }, ercDataError},
        {"port 8", [](auto &b) { b[389] = 9; }, ercDataError},
        {"more than 128 cells", [](auto &b) { b[0] = 9, b[1] = 16; }, ercRangeExceeded},
        {"17 boards on a port", [](auto &b) { b[1] = 17, std::fill_n(b.begin() + 388, 17, 1); },
         ercRangeExceeded},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> block = good;
        c.damage(block);
        TPX5Display d;
        // The target has a different grid and an address of its own, so a partly applied parse
        // would show in the comparison.
        ASSERT_TRUE(d.SetGeometry(3, 1, 0, 0));
        d.Boards[2].Adress = "ABCDEF";
        const TPX5Display before = d;
        EXPECT_EQ(d.ParseConfigBlock(block), c.code);
        ExpectSameContent(d, before);
    }
}

namespace {
// Composition tests on a display set up as 4 x 2 modules of type 6, kind 0.
class ScheduleTest : public DeviceBlocksTest
{
protected:
    void SetUp() override
    {
        DeviceBlocksTest::SetUp();
        compo.SetDisplaySettings(4, 2, 0, 6); // 128 x 64 pixels
    }
    // Adds one spot for each tuple of frame count, repeat count, day, hour and minute.
    void AddSpots(std::initializer_list<std::tuple<int, int, int, int, int>> spots)
    {
        for (auto [frames, repeats, day, hour, minute] : spots) {
            compo.AddSpot();
            TSpot &s = compo.Spots.back();
            s.Frames.resize(frames);
            s.RepeatCount = uint16_t(repeats);
            s.Day = uint8_t(day);
            s.Hour = uint8_t(hour);
            s.Minute = uint8_t(minute);
        }
    }
    TComposition compo;
};
} // namespace

TEST_F(ScheduleTest, ModeTableOfEachMode)
{
    // Three spots with 3, 1 and 258 frames, repeat counts 300, 2 and 1, on days 0, 2 and 0.
    AddSpots({{3, 300, 0, 7, 30}, {1, 2, 2, 8, 15}, {258, 1, 0, 23, 59}});
    struct TCase
    {
        uint8_t mode;
        std::vector<std::pair<size_t, std::vector<uint8_t>>> table; // offset, bytes
    };
    // The tables start at 1029. Automatic mode holds each repeat count in two big-endian bytes
    // (300 is 1, 44), and daily mode holds hour and minute. Weekly mode gives each day 1024 bytes,
    // so day 2 starts at 1029 + 2048, and a spot not on a day holds zeros there. The manual modes
    // leave the table empty.
    const std::vector<TCase> cases = {
        {ecmAutomatic, {{1029, {1, 44, 0, 2, 0, 1}}}},
        {ecmDaily, {{1029, {7, 30, 8, 15, 23, 59}}}},
        {ecmWeekly, {{1029, {7, 30, 0, 0, 23, 59}}, {1029 + 2048, {0, 0, 8, 15, 0, 0}}}},
        {ecmManual1, {}},
        {ecmManual2, {}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(int(c.mode));
        compo.AssignMode(c.mode);
        std::vector<uint8_t> block;
        ASSERT_EQ(compo.BuildScheduleBlock(block), ercSuccess);
        ASSERT_EQ(block.size(), ScheduleBlockSize);
        // Bytes 2 and 3 hold the spot count 3 and byte 4 the mode. From byte 5 each spot's frame
        // count takes two big-endian bytes: 0 3, then 0 1, then 1 2 for 258.
        EXPECT_EQ(Bytes(block, 0, 11), (std::vector<uint8_t>{8, 8, 0, 3, c.mode, 0, 3, 0, 1, 1, 2}));
        // The frame counts have room for 512 spots, so they end at 5 + 2 * 512 = 1029; the unused
        // entries stay zero.
        EXPECT_TRUE(AllZero(block, 11, 1029));
        size_t zeroFrom = 1029;
        for (const auto &[offset, bytes] : c.table) {
            EXPECT_TRUE(AllZero(block, zeroFrom, offset));
            EXPECT_EQ(Bytes(block, offset, bytes.size()), bytes);
            zeroFrom = offset + bytes.size();
        }
        EXPECT_TRUE(AllZero(block, zeroFrom, block.size()));
    }
}

TEST_F(ScheduleTest, SpotCountIsBigEndian)
{
    for (int i = 0; i < 300; ++i)
        compo.AddSpot();
    std::vector<uint8_t> block;
    ASSERT_EQ(compo.BuildScheduleBlock(block), ercSuccess);
    // 300 is 0x012C, stored as 1 then 44.
    EXPECT_EQ(Bytes(block, 2, 2), (std::vector<uint8_t>{1, 44}));
}

TEST_F(ScheduleTest, RefusesWhatTheBlockCannotHold)
{
    struct TCase
    {
        const char *what;
        std::function<void(TComposition &)> make;
        eResultCode code;
    };
    // The limits are 512 spots and 65535 frames a spot. Day 7 is tested in weekly mode, and 5 is
    // not a mode.
    const std::vector<TCase> cases = {
        {"513 spots", [](TComposition &c) { c.Spots.resize(513); }, ercRangeExceeded},
        {"65536 frames", [](TComposition &c) { c.Spots.resize(1), c.Spots[0].Frames.resize(65536); },
         ercRangeExceeded},
        {"day 7", [](TComposition &c) { c.Spots.resize(1), c.Spots[0].Day = 7, c.AssignMode(ecmWeekly); },
         ercDataError},
        {"mode 5", [](TComposition &c) { c.AssignMode(5); }, ercDataError},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.what);
        TComposition compo;
        c.make(compo);
        // A one-byte block shows that a refused build leaves the output untouched.
        std::vector<uint8_t> block{42};
        EXPECT_EQ(compo.BuildScheduleBlock(block), c.code);
        EXPECT_EQ(block, std::vector<uint8_t>{42});
    }
    // At the limits the build succeeds, and the 65535 frames of spot 0 fill bytes 5 and 6.
    TComposition full;
    full.Spots.resize(512);
    full.Spots[0].Frames.resize(65535);
    std::vector<uint8_t> block;
    EXPECT_EQ(full.BuildScheduleBlock(block), ercSuccess);
    EXPECT_EQ(Bytes(block, 5, 2), (std::vector<uint8_t>{0xFF, 0xFF}));
}

TEST(SpotHeader, NameInTheDeviceCodePageThenNumber)
{
    TSpot spot;
    spot.Name = QString::fromUtf8("Zażółć € 日");
    spot.Number = 0x1234;
    std::vector<uint8_t> header;
    spot.BuildWireHeader(header);
    ASSERT_EQ(header.size(), SpotHeaderSize);
    // Each Polish letter and the euro sign take one byte of the device code page; a character with
    // no byte there becomes '?'.
    const std::vector<uint8_t> name = {'Z', 'a', 0xBF, 0xF3, 0xB3, 0xE6, ' ', 0x80, ' ', '?'};
    EXPECT_EQ(Bytes(header, 0, name.size()), name);
    // The name field is 68 bytes, padded with zeros after the name.
    EXPECT_TRUE(AllZero(header, name.size(), 68));
    // The number follows in two big-endian bytes.
    EXPECT_EQ(Bytes(header, 68, 2), (std::vector<uint8_t>{0x12, 0x34}));

    // The 70 characters are cut to the 68 bytes of the field.
    spot.Name = QString(70, QChar(0x0142)); // ł, one byte each
    spot.Number = -2;
    spot.BuildWireHeader(header);
    ASSERT_EQ(header.size(), SpotHeaderSize);
    EXPECT_EQ(Bytes(header, 0, 68), std::vector<uint8_t>(68, 0xB3));
    // -2 is written as its low 16 bits, FF FE.
    EXPECT_EQ(Bytes(header, 68, 2), (std::vector<uint8_t>{0xFF, 0xFE}));
}

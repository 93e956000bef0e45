/*
 * Packs the display configuration, the composition schedule and a spot header into the fixed byte
 * blocks the display controller takes, and reads a configuration block back into a display. The
 * configuration block holds the board counts and kinds, a per-port table of three-byte board
 * addresses, a position map of which port feeds each board cell, and the weekly brightness table.
 * ParseConfigBlock works on a copy of the display and assigns it only when every check passes, so
 * a bad block leaves the display unchanged.
 */
#include "core/Udeviceblocks.h"

#include "core/Uglobaldefs.h"
#include "core/Utcomposition.h"
#include "core/Utpx5display.h"
#include "core/Utspot.h"
#include "platform/Ucodepage.h"

#include <QtEndian>
#include <algorithm>

using namespace DeviceBlocks;

namespace {
constexpr size_t AddressTable = 4;
// Each port owns sixteen three-byte address slots, so consecutive ports lie 16 × 3 = 48 bytes
// apart.
constexpr size_t PortStride = 48;
// The map starts where the eight ports' address tables end: 4 + 8 × 48 = 388.
constexpr size_t PositionMap = 388;
// The map's 128 cells end here: 388 + 128 = 516. Seven days of 24 hourly bytes then run up to 684.
constexpr size_t BrightnessTable = 516;
constexpr size_t AllDaysFlag = 684;
constexpr size_t ModeTable = 1029;
// One day's block of the weekly table holds two bytes for each of up to 512 spots.
constexpr size_t DayBlockSize = 1024;

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // -1 marks a character that is not a digit, so the caller can reject the address.
    return -1;
}

// Writes the three byte values of a six-digit hexadecimal address; false for anything else.
bool WriteAddress(const std::string &address, uint8_t *slot)
{
    if (address.size() != 6)
        return false;
    for (size_t i = 0; i < 3; ++i) {
        const int high = HexDigit(address[2 * i]);
        const int low = HexDigit(address[2 * i + 1]);
        if (high < 0 || low < 0)
            return false;
        // The first pair of digits fills the first byte, so "0A1B2C" gives the bytes 0x0A, 0x1B
        // and 0x2C.
        slot[i] = uint8_t(high * 16 + low);
    }
    return true;
}

std::string ReadAddress(const uint8_t *slot)
{
    static const char digits[] = "0123456789ABCDEF";
    // Always writes uppercase digits, so an address that was given in lowercase reads back in
    // uppercase.
    std::string out(6, '0');
    for (size_t i = 0; i < 3; ++i) {
        out[2 * i] = digits[slot[i] >> 4];
        out[2 * i + 1] = digits[slot[i] & 0x0F];
    }
    return out;
}

size_t SlotOffset(uint8_t port, size_t slot)
{
    // For example, port 2, slot 5 gives 4 + 96 + 15 = 115.
    return AddressTable + PortStride * port + 3 * slot;
}

bool IsLargeModule(uint8_t boardType)
{
    return boardType == ebtTVX12 || boardType == ebtTVX10 || boardType == ebtTVX8;
}

// The second side of a two-sided cross of large modules has no cells of its own.
bool SecondSideHasNoCells(uint8_t displayType, uint8_t boardType)
{
    return displayType == edtCrossDouble && IsLargeModule(boardType);
}
} // namespace

eResultCode TPX5Display::BuildConfigBlock(std::vector<uint8_t> &out) const
{
    // The font room after the configuration part is left as zeros.
    std::vector<uint8_t> block(DisplayConfigBlockSize + FontBlockSize, 0);
    block[0] = uint8_t(BoardsDown);
    block[1] = uint8_t(BoardsAcross);
    block[2] = BoardType;
    block[3] = DisplayType;

    // Counts how many boards each port has had so far, which gives each board its address slot in
    // list order.
    std::array<size_t, GlobalDefs::OutputCount> count{};
    const bool twoSided = IsDoubleSided(DisplayType);
    const bool noSecondSideCells = SecondSideHasNoCells(DisplayType, BoardType);
    for (const TBoard &board : Boards) {
        if (board.Port >= GlobalDefs::OutputCount)
            return ercRangeExceeded;
        // A port's seventeenth and later boards all write into its last slot.
        const size_t slot = std::min(count[board.Port]++, SlotsPerPort - 1);
        if (!board.Adress.empty() && !WriteAddress(board.Adress, &block[SlotOffset(board.Port, slot)]))
            return ercDataError;

        const bool secondSide = board.x >= BoardsAcross;
        if (noSecondSideCells && secondSide)
            continue;
        // Both rules put the second side in the rows below the first side's.
        const uint64_t cell = twoSided && secondSide
                                  ? uint64_t(BoardsAcross) * (uint64_t(board.y) + BoardsDown - 1) + board.x
                                  : uint64_t(board.y) * BoardsAcross + board.x;
        // With 4 across and 2 down, a second-side board at x=5, y=0 lands at 4 × (0 + 2 − 1) + 5 =
        // 9, which is row 2, column 1 of the map.
        if (cell >= PositionCells)
            return ercRangeExceeded;
        // Ports are stored plus one, so a zero marks an empty cell; the parser refuses zero.
        block[PositionMap + cell] = board.Port + 1;
    }

    for (size_t day = 0; day < Brightness.size(); ++day)
        std::copy(Brightness[day].begin(), Brightness[day].end(), block.begin() + BrightnessTable + 24 * day);
    block[AllDaysFlag] = BrightnessForAllDays ? 1 : 0;
    block[AllDaysFlag + 1] = Bright_xA;
    block[AllDaysFlag + 2] = Bright_xB;
    block[AllDaysFlag + 3] = Bright_yA;
    block[AllDaysFlag + 4] = Bright_yB;
    // The swap means out changes only when the whole block was built.
    out.swap(block);
    return ercSuccess;
}

eResultCode TPX5Display::ParseConfigBlock(const std::vector<uint8_t> &block)
{
    // Only the configuration part is needed; the font room may be absent.
    if (block.size() < DisplayConfigBlockSize)
        return ercLengthMismatch;
    const uint8_t boardType = block[2];
    const uint8_t displayType = block[3];
    if ((boardType >= BoardTypeCount && boardType != ebtNone) ||
        (displayType > edtCrossDouble && displayType != edtNone))
        return ercDataError;

    TPX5Display display(*this);
    display.BoardType = boardType;
    display.DisplayType = displayType;
    display.Boards.clear();
    // With no module type the size stays 1 by 1.
    int width = 1;
    int height = 1;
    if (boardType != ebtNone) {
        const TBoardDimensions dims = BoardDimensionsOf(boardType);
        // The stored counts are boards, and dividing by the boards per module gives modules. For
        // example, 8 boards across with 2 per module gives a width of 4.
        width = block[1] / int(dims.BoardsAcross);
        height = block[0] / int(dims.BoardsDown);
    }
    // A count smaller than one module divides to zero and is refused.
    if (width == 0 || height == 0 || !display.SetSize(width, height))
        return ercDataError;

    const uint32_t a = display.BoardsAcross;
    const size_t n = size_t(a) * display.BoardsDown;
    if (SecondSideHasNoCells(displayType, boardType)) {
        // No cells are read here, so the boards keep the addressing that SetDefaultAddressing
        // gives them.
        display.SetDefaultAddressing();
    } else {
        const bool twoSided = IsDoubleSided(displayType);
        const size_t cells = twoSided ? 2 * n : n;
        if (cells > PositionCells)
            return ercRangeExceeded;
        for (size_t j = 0; j < cells; ++j) {
            // On two-sided displays the grid has 2a columns and the map the second side below.
            size_t entry = j;
            if (twoSided)
                entry = j < n ? (j / a) * a + j : ((j - n) / a) * a + (j - n) + a;
            const uint8_t value = block[PositionMap + j];
            if (value == 0 || value > GlobalDefs::OutputCount)
                return ercDataError;
            TBoard &board = display.Boards[entry];
            board.Port = value - 1;
            // x and y come from the map position j, not from the grid entry.
            board.x = uint32_t(j % a);
            board.y = uint32_t(j / a);
        }
    }

    std::array<size_t, GlobalDefs::OutputCount> count{};
    const uint8_t cornerPort = 7;
    for (TBoard &board : display.Boards) {
        // Slots are handed out in board order, which is the same order the builder counts in.
        size_t slot = count[board.Port]++;
        if (slot >= SlotsPerPort) {
            // The corners of a cross outnumber the slots; the builder writes them all to the last.
            if (!IsCross(displayType) || board.Port != cornerPort)
                return ercRangeExceeded;
            slot = SlotsPerPort - 1;
        }
        board.Adress = ReadAddress(&block[SlotOffset(board.Port, slot)]);
    }

    for (size_t day = 0; day < display.Brightness.size(); ++day)
        std::copy_n(block.begin() + BrightnessTable + 24 * day, 24, display.Brightness[day].begin());
    display.BrightnessForAllDays = block[AllDaysFlag] != 0;
    display.Bright_xA = block[AllDaysFlag + 1];
    display.Bright_xB = block[AllDaysFlag + 2];
    display.Bright_yA = block[AllDaysFlag + 3];
    display.Bright_yB = block[AllDaysFlag + 4];
    *this = std::move(display);
    return ercSuccess;
}

eResultCode TComposition::BuildScheduleBlock(std::vector<uint8_t> &out) const
{
    // Byte 0 holds the boards down and byte 1 the boards across. Bytes 2–3 hold the spot count
    // (big-endian) and byte 4 the mode. From byte 5 each spot's frame count takes two bytes, so
    // 512 spots end at 5 + 1024 = 1029, where the mode table starts.
    if (Spots.size() > MaxScheduleSpots)
        return ercRangeExceeded;
    if (Mode > ecmManual2)
        return ercDataError;
    std::vector<uint8_t> block(ScheduleBlockSize, 0);
    block[0] = uint8_t(Size.PixelHeight / GlobalDefs::BoardPixelHeight);
    block[1] = uint8_t(Size.PixelWidth / GlobalDefs::BoardPixelWidth);
    qToBigEndian<uint16_t>(uint16_t(Spots.size()), &block[2]);
    block[4] = Mode;
    for (size_t i = 0; i < Spots.size(); ++i) {
        const TSpot &spot = Spots[i];
        if (spot.Frames.size() > GlobalDefs::MaxFrameCount)
            return ercRangeExceeded;
        qToBigEndian<uint16_t>(uint16_t(spot.Frames.size()), &block[5 + 2 * i]);
        // Modes other than these three leave the mode table zero.
        switch (Mode) {
        case ecmAutomatic:
            qToBigEndian<uint16_t>(spot.RepeatCount, &block[ModeTable + 2 * i]);
            break;
        case ecmDaily:
            block[ModeTable + 2 * i] = spot.Hour;
            block[ModeTable + 2 * i + 1] = spot.Minute;
            break;
        case ecmWeekly:
            if (spot.Day > 6)
                return ercDataError;
            // Each weekday has its own 1024-byte part. For example, spot 3 on day 2 writes at 1029
            // + 2048 + 6 = 3083.
            block[ModeTable + DayBlockSize * spot.Day + 2 * i] = spot.Hour;
            block[ModeTable + DayBlockSize * spot.Day + 2 * i + 1] = spot.Minute;
            break;
        default:
            break;
        }
    }
    out.swap(block);
    return ercSuccess;
}

void TSpot::BuildWireHeader(std::vector<uint8_t> &out) const
{
    out.assign(SpotHeaderSize, 0);
    const QByteArray name = ToDeviceCodePage(Name);
    // The name is converted to the device code page, cut to 68 bytes and padded with zeros. The
    // spot number follows as 16 big-endian bits.
    std::copy_n(name.constData(), std::min<size_t>(SpotNameSize, size_t(name.size())), out.begin());
    qToBigEndian<uint16_t>(uint16_t(Number), &out[SpotNameSize]);
}

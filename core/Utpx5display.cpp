/*
 * Works out display geometry: it checks the module-count size against the limits, derives the
 * board grid from the module type's dimensions, carries boards over when the size changes, and
 * sets default port addressing for rectangles and crosses. SetGeometry stores the kind and module
 * type before calling SetSize, so the new grid is laid out from them. It then re-addresses the
 * boards when there were none before or when the kind is a cross. The corner tables are built from
 * lists of columns and rows.
 */
#include "core/Utpx5display.h"

#include "core/Uglobaldefs.h"
#include "core/Ulngmessages.h"

#include <algorithm>
#include <span>

namespace {
// Every combination of the given columns with the given rows, columns in the outer order.
template <size_t C, size_t R>
constexpr std::array<TCrossCell, C * R> Combine(const std::array<int, C> &columns,
                                                const std::array<int, R> &rows)
{
    std::array<TCrossCell, C * R> out{};
    size_t k = 0;
    for (int c : columns)
        for (int r : rows)
            out[k++] = {c, r};
    return out;
}

bool IsCorner(uint8_t boardType, uint32_t column, uint32_t row)
{
    // Grid positions count from 0, while the table cells count from 1.
    const TCrossCell cell{int(column) + 1, int(row) + 1};
    // Module types below ebtTVX12, and ebtNone, use the small table; all others use the large one.
    const bool small = boardType < ebtTVX12 || boardType == ebtNone;
    if (small)
        return std::find(CrossCornersSmall.begin(), CrossCornersSmall.end(), cell) != CrossCornersSmall.end();
    return std::find(CrossCornersLarge.begin(), CrossCornersLarge.end(), cell) != CrossCornersLarge.end();
}
} // namespace

// Four columns by four rows give the 16 corner cells.
const std::array<TCrossCell, 16> CrossCornersSmall =
    Combine(std::array<int, 4>{1, 3, 4, 6}, std::array<int, 4>{1, 2, 5, 6});
const std::array<TCrossCell, 64> CrossCornersLarge =
    Combine(std::array<int, 8>{1, 2, 5, 6, 7, 8, 11, 12}, std::array<int, 8>{1, 2, 3, 4, 9, 10, 11, 12});
const std::array<uint8_t, 9> CrossPortsSingle = {7, 0, 7, 0, 1, 1, 7, 2, 7};
const std::array<uint8_t, 18> CrossPortsDouble = {7, 0, 7, 7, 4, 7, 0, 1, 1, 4, 5, 5, 7, 2, 7, 7, 6, 7};

TPX5Display::TPX5Display() : Name(LngMessages[167])
{
    // Every hour of every day starts at brightness 10.
    for (auto &day : Brightness)
        day.fill(10);
    SetSize(1, 1);
}

bool TPX5Display::SizeAllowedFor(int width, int height, uint8_t boardType)
{
    if (width < 0 || height < 0 || width > MaxModules || height > MaxModules)
        return false;
    const TBoardDimensions dims = BoardDimensionsOf(boardType);
    // The products are 64-bit, so a large module count cannot wrap past the limit. With a module
    // type two boards across, a width of 128 gives 256 boards, which is refused.
    return uint64_t(dims.BoardsAcross) * uint32_t(width) <= MaxBoardsPerSide &&
           uint64_t(dims.BoardsDown) * uint32_t(height) <= MaxBoardsPerSide;
}

uint32_t TPX5Display::GridColumns() const
{
    return IsDoubleSided(DisplayType) ? 2 * BoardsAcross : BoardsAcross;
}

bool TPX5Display::SetSize(int width, int height)
{
    if (!SizeAllowed(width, height))
        return false;
    Width = width;
    Height = height;
    // A zero side stores only the size; the board counts, pixel sizes and grid keep their old
    // values.
    if (width == 0 || height == 0)
        return true;

    const uint32_t oldAcross = BoardsAcross;
    const uint32_t oldDown = BoardsDown;
    const TBoardDimensions dims = BoardDimensionsOf(BoardType);
    BoardsAcross = dims.BoardsAcross * uint32_t(width);
    BoardsDown = dims.BoardsDown * uint32_t(height);
    PixelWidth = int32_t(dims.PixelsAcross) * width;
    PixelHeight = int32_t(dims.PixelsDown) * height;

    const uint32_t columns = GridColumns();
    const size_t count = size_t(columns) * BoardsDown;
    // The first layout is a grid of default boards with nothing to carry.
    if (Boards.empty()) {
        Boards.resize(count);
        return true;
    }

    // The new grid starts with default boards; for a cross, nothing is carried over.
    std::vector<TBoard> grid(count);
    if (!IsCross(DisplayType)) {
        // The old list's layout follows from its length: the kind may have changed since it was
        // laid out, and a one-sided list has no second side to carry.
        const bool oldTwoSided = Boards.size() == size_t(2) * oldAcross * oldDown;
        const uint32_t oldColumns = oldTwoSided ? 2 * oldAcross : oldAcross;
        auto carry = [&](size_t from, size_t to) {
            if (from < Boards.size())
                grid[to] = std::move(Boards[from]);
        };
        // Only the overlap of the old and new sizes is carried: going from 4 x 2 boards to 2 x 3
        // keeps the top-left 2 x 2, drops the rest and leaves the new positions empty.
        const uint32_t rows = std::min(oldDown, BoardsDown);
        const uint32_t cols = std::min(oldAcross, BoardsAcross);
        for (uint32_t r = 0; r < rows; ++r)
            for (uint32_t c = 0; c < cols; ++c) {
                carry(c + size_t(r) * oldColumns, c + size_t(r) * columns);
                // The second side is carried only when the new kind is the two-sided rectangle and
                // the old list had two sides.
                if (DisplayType == edtRectangleDouble && oldTwoSided)
                    carry(oldAcross + c + size_t(r) * oldColumns, BoardsAcross + c + size_t(r) * columns);
            }
    }
    Boards = std::move(grid);
    return true;
}

bool TPX5Display::SetGeometry(int width, int height, uint8_t displayType, uint8_t boardType)
{
    if (!SizeAllowedFor(width, height, boardType))
        return false;
    // This is read before SetSize, which fills an empty list.
    const bool hadBoards = !Boards.empty();
    DisplayType = displayType;
    BoardType = boardType;
    // SetSize cannot refuse here, because the size was checked above against the new module type.
    SetSize(width, height);
    // Rectangles keep the addressing they carried over; a cross is always re-addressed.
    if (!hadBoards || IsCross(displayType))
        SetDefaultAddressing();
    return true;
}

void TPX5Display::SetDefaultAddressing()
{
    const uint32_t columns = GridColumns();
    if (columns == 0)
        return;
    if (DisplayType == edtRectangle || DisplayType == edtRectangleDouble) {
        // Only ports change: first-side columns get 0 and second-side columns 4. With BoardsAcross
        // 3 and 6 columns, index 4 is column 4, which gets port 4.
        for (size_t i = 0; i < Boards.size(); ++i)
            Boards[i].Port = i % columns >= BoardsAcross ? 4 : 0;
        return;
    }
    if (!IsCross(DisplayType))
        return;

    const TBoardDimensions dims = BoardDimensionsOf(BoardType);
    const std::span<const uint8_t> units = DisplayType == edtCross
                                               ? std::span<const uint8_t>(CrossPortsSingle)
                                               : std::span<const uint8_t>(CrossPortsDouble);
    for (size_t i = 0; i < Boards.size(); ++i) {
        TBoard &board = Boards[i];
        const uint32_t c = uint32_t(i % columns);
        const uint32_t r = uint32_t(i / columns);
        // Cut-out corners get the address "000000" and port 7, whatever the module type.
        if (IsCorner(BoardType, c, r)) {
            board.Adress = "000000";
            board.Port = 7;
        } else if (BoardType == ebtTVX12 || BoardType == ebtTVX10 || BoardType == ebtTVX8) {
            uint32_t unitRow = r / dims.BoardsDown;
            if (BoardType == ebtTVX12)
                unitRow /= 2;
            // The unit row is the board row divided by the module's boards down, halved for
            // ebtTVX12. The unit index then counts units row by row across the grid, the same
            // order the port tables use.
            const size_t unit = size_t(unitRow) * (columns / dims.BoardsAcross) + c / dims.BoardsAcross;
            // A cross of another shape than the tables' keeps the port of a position beyond them.
            if (unit < units.size())
                board.Port = units[unit];
        } else {
            // Other module types use port 0 for the first three columns and 4 beyond them.
            board.Port = c < 3 ? 0 : 4;
        }
        // Positions are set for every board of a cross, corners included.
        board.x = c;
        board.y = r;
    }
}

bool TPX5Display::AddressesComplete() const
{
    // An empty board list counts as incomplete, so such a display shows red in the lists.
    return !Boards.empty() &&
           std::all_of(Boards.begin(), Boards.end(), [](const TBoard &b) { return b.Adress.size() == 6; });
}

bool TPX5Display::HasGeometry(int width, int height, uint8_t displayType, uint8_t boardType) const
{
    return Width == width && Height == height && DisplayType == displayType && BoardType == boardType;
}

QColor DisplayRowFontColor(const TPX5Display &display)
{
    if (display.DisplayType == edtNone || display.BoardType == ebtNone || !display.AddressesComplete())
        return QColor(Qt::red);
    if (IsDoubleSided(display.DisplayType))
        return QColor(0, 0, 128);
    return QColor(Qt::black);
}

/*
 * Holds the addressing grid as a flat row-major vector of cells, each an address text and a port,
 * loaded from a display's board list and stored back into it. Typing and committing upper-case the
 * text. When an address is completed, they may set the cell's port and call FillModule, which
 * writes complement and derived addresses into the module's other cells that are still empty.
 * Clear, SetAreaPort, CopyText and Paste work on rectangles clipped to the grid, and the editing
 * calls skip the empty corner cells of a cross. Validate counts the boards on each port and lists
 * incomplete cells.
 */
#include "devices/Uaddressgrid.h"

#include "core/Uglobaldefs.h"
#include "core/Ulngmessages.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {
constexpr int MsgFillUpCell = 169;
constexpr int MsgTooManyOnPort = 188;
constexpr int MsgStatus = 241;
constexpr int MsgCompleteCells = 260;
constexpr int MsgBadPaste = 400;
// Port colours are clamped to this value, and pasted ports above it are refused.
constexpr uint8_t LastPort = GlobalDefs::OutputCount - 1;
// Ports 1 to 4 (0 to 3) drive the front face of a two-sided display, 5 to 8 the back face.
constexpr uint8_t FirstBackPort = 4;
// A pasted item is quoted in the message only so far.
constexpr int QuotedItemLength = 20;

bool IsHexDigit(QChar c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

bool IsHexText(const QString &text)
{
    return std::all_of(text.begin(), text.end(), IsHexDigit);
}

// The three bytes of a six-digit address; false for any other text.
bool AddressBytes(const QString &address, std::array<uint8_t, 3> &bytes)
{
    // Each pair of hex digits becomes one byte: "1A2B3C" gives 1A, 2B and 3C.
    if (address.size() != TAddressGrid::AddressLength || !IsHexText(address))
        return false;
    for (int i = 0; i < 3; ++i)
        bytes[size_t(i)] = uint8_t(address.mid(2 * i, 2).toUInt(nullptr, 16));
    return true;
}

QString Hex(unsigned value, int digits)
{
    // The value is zero-padded to the width and upper-cased; Hex(7, 2) gives "07".
    return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
}

uint8_t RotateLeft(uint8_t value, int bits)
{
    // Called only with 1 to 3 bits here; for example, 0x81 rotated by 1 gives 0x03.
    return uint8_t((value << bits) | (value >> (8 - bits)));
}

int CeilDiv(int value, uint32_t divisor)
{
    // A divisor of 0 gives 0 rather than dividing. Column 5 with 2 boards across gives (5 + 1) / 2
    // = 3.
    return divisor == 0 ? 0 : int((uint32_t(value) + divisor - 1) / divisor);
}

bool IsCorner(uint8_t boardType, int column, int row)
{
    const TCrossCell cell{column, row};
    // Board types ordered from ebtTVX12 on, except ebtNone, take the large corner table; all
    // others take the small one.
    if (boardType >= ebtTVX12 && boardType != ebtNone)
        return std::find(CrossCornersLarge.begin(), CrossCornersLarge.end(), cell) != CrossCornersLarge.end();
    return std::find(CrossCornersSmall.begin(), CrossCornersSmall.end(), cell) != CrossCornersSmall.end();
}

QString MissingCellsText(const QStringList &cells)
{
    if (cells.isEmpty())
        return QString();
    if (cells.size() == 1)
        return LngMessages[MsgFillUpCell] + QLatin1Char(' ') + cells.front();
    // Lines of about as many cells as there are lines.
    const int perLine = int(std::ceil(std::sqrt(double(cells.size()))));
    QString text = LngMessages[MsgCompleteCells];
    for (int i = 0; i < cells.size(); ++i)
        text += cells[i] + ((i + 1) % perLine == 0 ? QStringLiteral("\r\n") : QStringLiteral(" "));
    return text;
}

// Text returns a reference, so cells outside the grid need a string that outlives the call.
const QString NoText;
} // namespace

bool IsCompleteAddress(const QString &text)
{
    // The comparison is exact, so it relies on the text being upper case, as Load, Type, Commit,
    // Paste and FillModule leave it.
    return text.size() == TAddressGrid::AddressLength && text != QLatin1String("000000") &&
           text != QLatin1String("FFFFFF");
}

QString ComplementAddress(const QString &address)
{
    std::array<uint8_t, 3> b{};
    if (!AddressBytes(address, b))
        return QString();
    return Hex(255u - b[0], 2) + Hex(255u - b[1], 2) + Hex(255u - b[2], 2);
}

QString DerivedAddress(const QString &address)
{
    std::array<uint8_t, 3> b{};
    if (!AddressBytes(address, b))
        return QString();
    // The bytes are taken in reverse order. t holds each byte and its rotations by 1, 2 and 3
    // bits. e XORs all twelve values, and f XORs each value shifted left by its index, keeping the
    // low 16 bits. For "123456", e comes to D2.
    const std::array<uint8_t, 3> a = {b[2], b[1], b[0]};
    std::array<uint8_t, 12> t{};
    for (size_t i = 0; i < 3; ++i) {
        t[i] = a[i];
        t[i + 3] = RotateLeft(a[i], 1);
        t[i + 6] = RotateLeft(a[i], 2);
        t[i + 9] = RotateLeft(a[i], 3);
    }
    uint8_t e = 0;
    uint32_t f = 0;
    for (size_t k = 0; k < t.size(); ++k) {
        e ^= t[k];
        f ^= uint32_t(t[k]) << k;
    }
    return Hex(e, 2) + Hex(f & 0xFFFF, 4);
}

QColor PortColor(uint8_t port, bool selected)
{
    static const QColor cell[] = {{247, 165, 165}, {177, 249, 167}, {127, 181, 241}, {249, 184, 131},
                                  {205, 177, 233}, {158, 229, 236}, {255, 248, 157}, {223, 140, 225}};
    static const QColor chosen[] = {{161, 107, 107}, {115, 162, 109}, {83, 118, 157}, {162, 120, 85},
                                    {133, 115, 152}, {103, 149, 154}, {153, 149, 94}, {134, 84, 135}};
    // Ports above the last one take the last port's colour instead of reading past the tables.
    const uint8_t p = std::min(port, LastPort);
    return selected ? chosen[p] : cell[p];
}

void TAddressGrid::Load(const TPX5Display &display)
{
    m_displayType = display.DisplayType;
    m_boardType = display.BoardType;
    m_columns = int(display.GridColumns());
    m_rows = int(display.BoardsDown);
    // Every cell is reset first, so cells beyond a short board list start with no text and port 0;
    // extra boards are ignored.
    m_cells.assign(size_t(m_columns) * size_t(m_rows), TCell{});
    const size_t count = std::min(m_cells.size(), display.Boards.size());
    for (size_t i = 0; i < count; ++i) {
        // Typed addresses are upper case; the reserved values are then recognised in any case.
        m_cells[i].Text = QString::fromLatin1(display.Boards[i].Adress).toUpper();
        m_cells[i].Port = display.Boards[i].Port;
    }
}

void TAddressGrid::Store(TPX5Display &display) const
{
    // The list is grown with default boards or cut to the grid's size before each cell is written
    // into its board.
    display.Boards.resize(m_cells.size());
    for (int r = 1; r <= m_rows; ++r)
        for (int c = 1; c <= m_columns; ++c) {
            const TCell &cell = m_cells[Index(c, r)];
            TBoard &board = display.Boards[Index(c, r)];
            board.Adress = cell.Text.toLatin1().toStdString();
            board.Port = cell.Port;
            // Board positions are stored from 0, while the grid counts from 1.
            board.x = uint32_t(c - 1);
            board.y = uint32_t(r - 1);
        }
}

bool TAddressGrid::IsCrossDisplay() const
{
    return IsCross(m_displayType);
}

bool TAddressGrid::Contains(int column, int row) const
{
    return column >= 1 && row >= 1 && column <= m_columns && row <= m_rows;
}

bool TAddressGrid::IsEmptyCell(int column, int row) const
{
    return IsCrossDisplay() && Contains(column, row) && IsCorner(m_boardType, column, row);
}

const QString &TAddressGrid::Text(int column, int row) const
{
    return Contains(column, row) ? m_cells[Index(column, row)].Text : NoText;
}

uint8_t TAddressGrid::Port(int column, int row) const
{
    return Contains(column, row) ? m_cells[Index(column, row)].Port : 0;
}

TCellEdges TAddressGrid::Edges(int column, int row) const
{
    TCellEdges edges;
    const bool oddColumn = column % 2 == 1;
    const bool oddRow = row % 2 == 1;
    switch (m_boardType) {
    case ebtTVX30:
    case ebtTVX25:
        // Outlines on every cell for TVX30 and TVX25; modules two rows tall for TVX20 and TVX16;
        // two by two for TVX12; two wide and four tall for TVX10 and TVX8.
        edges.Left = edges.Top = true;
        break;
    case ebtTVX20:
    case ebtTVX16:
        edges.Left = true;
        edges.Top = oddRow;
        break;
    case ebtTVX12:
        edges.Left = oddColumn;
        edges.Top = oddRow;
        break;
    case ebtTVX10:
    case ebtTVX8:
        edges.Left = oddColumn;
        edges.Top = (row - 1) % 4 == 0;
        break;
    default:
        break;
    }
    // With 8 columns the divider runs along column 4's right edge; with 7 columns, along column
    // 3's.
    edges.FaceDivider = IsDoubleSided(m_displayType) && column == m_columns / 2;
    return edges;
}

bool TAddressGrid::PortFitsFace(int column, uint8_t port) const
{
    if (!IsDoubleSided(m_displayType))
        return true;
    // The left half is the front face: with 8 columns, columns 1 to 4 take ports 0 to 3, and
    // columns 5 to 8 take ports 4 to 7.
    const bool frontFace = column <= m_columns / 2;
    return (port < FirstBackPort) == frontFace;
}

int TAddressGrid::CompletionPort(int column, int currentPort) const
{
    // A cross is wired by its shape, and a face takes only its own ports.
    if (currentPort == NoPort || IsCrossDisplay() || !PortFitsFace(column, uint8_t(currentPort)))
        return NoPort;
    return currentPort;
}

bool TAddressGrid::Type(int column, int row, QChar character, int currentPort)
{
    if (!Contains(column, row) || IsEmptyCell(column, row) || !IsHexDigit(character))
        return false;
    TCell &cell = m_cells[Index(column, row)];
    // A full cell takes no more characters; Backspace must shorten it first.
    if (cell.Text.size() >= AddressLength)
        return false;
    cell.Text += character.toUpper();
    // Only a sixth character that makes a valid address fills the module; "000000" stays as it is,
    // with no port change and no fill.
    if (IsCompleteAddress(cell.Text)) {
        if (const int port = CompletionPort(column, currentPort); port != NoPort)
            cell.Port = uint8_t(port);
        FillModule(column, row, currentPort);
    }
    return true;
}

bool TAddressGrid::Backspace(int column, int row)
{
    if (!Contains(column, row) || IsEmptyCell(column, row) || Text(column, row).isEmpty())
        return false;
    // Removes the last character only; the port and any module cells already filled stay.
    m_cells[Index(column, row)].Text.chop(1);
    return true;
}

void TAddressGrid::Clear(const TCellRect &area)
{
    // The loops are clipped to the grid, so a default TCellRect (Right and Bottom -1) changes
    // nothing.
    for (int r = std::max(area.Top, 1); r <= std::min(area.Bottom, m_rows); ++r)
        for (int c = std::max(area.Left, 1); c <= std::min(area.Right, m_columns); ++c)
            if (!IsEmptyCell(c, r))
                m_cells[Index(c, r)].Text.clear();
}

void TAddressGrid::Commit(int column, int row, const QString &text, int currentPort)
{
    if (!Contains(column, row) || IsEmptyCell(column, row))
        return;
    TCell &cell = m_cells[Index(column, row)];
    // Text longer than six characters is cut to its first six.
    cell.Text = text.left(AddressLength).toUpper();
    if (const int port = CompletionPort(column, currentPort); port != NoPort)
        cell.Port = uint8_t(port);
    FillModule(column, row, currentPort);
}

void TAddressGrid::SetAreaPort(const TCellRect &area, uint8_t port)
{
    // The corners of a cross hold no board and keep the port that marks them.
    for (int r = std::max(area.Top, 1); r <= std::min(area.Bottom, m_rows); ++r)
        for (int c = std::max(area.Left, 1); c <= std::min(area.Right, m_columns); ++c)
            if (!IsEmptyCell(c, r) && PortFitsFace(c, port))
                m_cells[Index(c, r)].Port = port;
}

void TAddressGrid::FillModule(int column, int row, int currentPort)
{
    const int c = column;
    const int r = row;
    if (Text(c, r).size() != AddressLength)
        return;
    const uint8_t port = Port(c, r);
    // Only in-grid cells with empty text are written, so addresses the user already gave are never
    // overwritten.
    auto isFree = [this](int cc, int rr) { return Contains(cc, rr) && Text(cc, rr).isEmpty(); };
    auto set = [&](int cc, int rr, const QString &text) {
        TCell &cell = m_cells[Index(cc, rr)];
        cell.Text = text;
        // The copied port is the source cell's, possibly just set by CompletionPort; with NoPort
        // the filled cells keep their own ports.
        if (currentPort != NoPort)
            cell.Port = port;
    };
    switch (m_boardType) {
    case ebtTVX20:
    case ebtTVX16:
    case ebtTVX12:
        // The complement goes into the cell below only when the typed cell is in an odd row.
        if (r % 2 == 1 && isFree(c, r + 1))
            set(c, r + 1, ComplementAddress(Text(c, r)));
        break;
    case ebtTVX10:
    case ebtTVX8: {
        // The start cell must be in an odd column and in a row that is not a multiple of four. All
        // seven other cells of the two-wide, four-tall block from it must be free, or nothing is
        // filled.
        if (c % 2 == 0 || r % 4 == 0)
            break;
        const std::pair<int, int> targets[] = {{c, r + 1}, {c + 1, r},     {c + 1, r + 1}, {c, r + 2},
                                               {c, r + 3}, {c + 1, r + 2}, {c + 1, r + 3}};
        if (!std::all_of(std::begin(targets), std::end(targets),
                         [&](auto t) { return isFree(t.first, t.second); }))
            break;
        set(c, r + 1, ComplementAddress(Text(c, r)));
        set(c + 1, r, DerivedAddress(Text(c, r)));
        set(c + 1, r + 1, ComplementAddress(Text(c + 1, r)));
        set(c, r + 2, DerivedAddress(Text(c + 1, r)));
        set(c, r + 3, ComplementAddress(Text(c, r + 2)));
        set(c + 1, r + 2, DerivedAddress(Text(c, r + 2)));
        set(c + 1, r + 3, ComplementAddress(Text(c + 1, r + 2)));
        break;
    }
    default:
        break;
    }
}

QString TAddressGrid::CopyText(const TCellRect &area) const
{
    QStringList lines;
    for (int r = std::max(area.Top, 1); r <= std::min(area.Bottom, m_rows); ++r) {
        QStringList items;
        for (int c = std::max(area.Left, 1); c <= std::min(area.Right, m_columns); ++c)
            items << Text(c, r) + Hex(Port(c, r), 2);
        lines << items.join(QLatin1Char('\t'));
    }
    QString text = lines.join(QStringLiteral("\r\n"));
    // Only multi-line copies end with a line break; a single row has none.
    if (lines.size() > 1)
        text += QStringLiteral("\r\n");
    return text;
}

bool TAddressGrid::Paste(int left, int top, const QString &text, QString &error)
{
    struct TItem
    {
        int Column;
        int Row;
        QString Address;
        uint8_t Port;
    };
    std::vector<TItem> items;
    QString plain = text;
    // Dropping LF and splitting on CR handles both CRLF and lone CR line ends.
    plain.remove(QLatin1Char('\n'));
    const QStringList lines = plain.split(QLatin1Char('\r'));
    for (int j = 0; j < lines.size(); ++j) {
        const QStringList parts = lines[j].split(QLatin1Char('\t'));
        for (int i = 0; i < parts.size(); ++i) {
            const QString &item = parts[i];
            // Shorter items carry no address: an empty cell copies as its port alone.
            if (item.size() <= 2)
                continue;
            const QString address = item.left(item.size() - 2);
            const QString portText = item.right(2);
            const unsigned port = portText.toUInt(nullptr, 16);
            // Every item is checked before any cell changes, so one bad item leaves the grid
            // untouched.
            if (address.size() > AddressLength || !IsHexText(address) || !IsHexText(portText) ||
                port > LastPort) {
                error = FormatMessage(MsgBadPaste, item.left(QuotedItemLength).toUtf8().constData());
                return false;
            }
            items.push_back({left + i, top + j, address.toUpper(), uint8_t(port)});
        }
    }
    const bool cross = IsCrossDisplay();
    for (const TItem &item : items) {
        // Items outside the grid or on a cross corner are dropped without error.
        if (!Contains(item.Column, item.Row) || IsEmptyCell(item.Column, item.Row))
            continue;
        TCell &cell = m_cells[Index(item.Column, item.Row)];
        cell.Text = item.Address;
        // A cross keeps its ports, since it is wired by its shape.
        if (!cross)
            cell.Port = item.Port;
    }
    return true;
}

TAddressCheck TAddressGrid::Validate() const
{
    TAddressCheck check;
    std::array<int, 256> counts{};
    QStringList missing;
    // Columns are scanned left to right, each from top to bottom, so a failure names the first
    // cell in that order where a port's count goes over.
    for (int c = 1; c <= m_columns; ++c)
        for (int r = 1; r <= m_rows; ++r) {
            // A corner of a cross holds no board: it is neither missing nor wired.
            if (IsEmptyCell(c, r))
                continue;
            if (!IsCompleteAddress(Text(c, r)))
                missing << QStringLiteral("%1:%2").arg(c).arg(r);
            const uint8_t port = Port(c, r);
            // The controller has sixteen address slots on every port, the last one included.
            if (++counts[port] > BoardsPerPort) {
                check.Passed = false;
                check.Column = c;
                check.Row = r;
                // The port is shown counted from 1.
                check.Failure = FormatMessage(MsgTooManyOnPort, port + 1, QByteArray::number(c).constData(),
                                              QByteArray::number(r).constData());
                return check;
            }
        }
    check.MissingWarning = MissingCellsText(missing);
    return check;
}

QString TAddressGrid::StatusText(int column, int row) const
{
    if (!Contains(column, row) || IsEmptyCell(column, row))
        return QString();
    const TBoardDimensions module = BoardDimensionsOf(m_boardType);
    // The module is the cell's position divided by the module's size in boards, rounded up.
    return FormatMessage(MsgStatus, column, row, Port(column, row) + 1, CeilDiv(column, module.BoardsAcross),
                         CeilDiv(row, module.BoardsDown));
}

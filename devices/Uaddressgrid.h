#pragma once
// The addressing editor's grid without its widgets: one cell per board position of a display,
// holding the board's address text and controller port. It knows the cut-out corners of a cross,
// the port rules of the two faces, the automatic fill of a module's other boards from the first
// address typed, the clipboard text and the checks run before the addressing is taken.
// Cells are counted from 1, as the grid's headers number them.

#include "core/Utpx5display.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// A rectangle of cells, both corners included.
struct TCellRect
{
    int Left = 0;
    int Top = 0;
    int Right = -1;
    int Bottom = -1;
};

// Which module outlines a cell's left and top edges carry, and whether the line between the two
// faces of a two-sided display runs along its right edge.
struct TCellEdges
{
    bool Left = false;
    bool Top = false;
    bool FaceDivider = false;
};

// The outcome of the checks before the addressing is taken. A port with too many boards fails,
// with the message and the cell where the count went over; missing addresses only warn.
struct TAddressCheck
{
    bool Passed = true;
    int Column = 0;
    int Row = 0;
    QString Failure;
    QString MissingWarning; // empty when every address is given
};

class TAddressGrid
{
public:
    static constexpr int AddressLength = 6;
    static constexpr int NoPort = -1;
    static constexpr int BoardsPerPort = 16;

    // The cells of the display's boards, in board-list order row by row; positions beyond a short
    // board list start empty.
    void Load(const TPX5Display &display);
    // Writes every cell into the display's boards, the list sized to the grid.
    void Store(TPX5Display &display) const;

    int Columns() const { return m_columns; }
    int Rows() const { return m_rows; }
    bool IsCrossDisplay() const;
    bool Contains(int column, int row) const;
    // A position in a cut-out corner of a cross, where no board is.
    bool IsEmptyCell(int column, int row) const;
    const QString &Text(int column, int row) const;
    uint8_t Port(int column, int row) const;
    TCellEdges Edges(int column, int row) const;

    // A digit or a letter A to F typed on the cell; currentPort is the port last shown on the
    // display, or NoPort. The sixth character of a valid address gives the cell that port (not on
    // a cross, and only on its own face of a two-sided display) and fills in the module. False
    // when the cell took nothing.
    bool Type(int column, int row, QChar character, int currentPort);
    bool Backspace(int column, int row);
    // Empties the texts of the area's cells; ports stay.
    void Clear(const TCellRect &area);
    // The cell editor's text written into its cell, with the same port rule as typing.
    void Commit(int column, int row, const QString &text, int currentPort);
    // Gives the area's cells the port, each face of a two-sided display only its own ports.
    void SetAreaPort(const TCellRect &area, uint8_t port);

    // The area as tab-separated text, each cell its address and its port in two hex digits.
    QString CopyText(const TCellRect &area) const;
    // Pastes copied text with its first item at (left, top). Every item is checked first: false,
    // with the message in error and no cell changed, when any is not an address of at most six
    // hex digits followed by a port 00 to 07.
    bool Paste(int left, int top, const QString &text, QString &error);

    TAddressCheck Validate() const;
    // The status line for the cell under the mouse; empty off the data cells.
    QString StatusText(int column, int row) const;

private:
    size_t Index(int column, int row) const
    {
        return size_t(column - 1) + size_t(row - 1) * size_t(m_columns);
    }
    bool PortFitsFace(int column, uint8_t port) const;
    // The port that completing an address gives a cell, or NoPort.
    int CompletionPort(int column, int currentPort) const;
    void FillModule(int column, int row, int currentPort);

    struct TCell
    {
        QString Text;
        uint8_t Port = 0;
    };
    std::vector<TCell> m_cells;
    int m_columns = 0;
    int m_rows = 0;
    uint8_t m_displayType = 255;
    uint8_t m_boardType = 255;
};

// Six characters and not one of the reserved values 000000 and FFFFFF.
bool IsCompleteAddress(const QString &text);
// Each byte of a six-digit address replaced by 255 minus it ("123456" gives "EDCBA9"); the
// address of a module's board below a given one.
QString ComplementAddress(const QString &address);
// The address of a module's board beside a given one ("123456" gives "D25156"); empty for a text
// that is not six hex digits.
QString DerivedAddress(const QString &address);

// Colours of the eight ports (0 to 7) in the grid, the port buttons and the menu.
QColor PortColor(uint8_t port, bool selected = false);
inline const QColor EmptyCellColor{80, 80, 80};

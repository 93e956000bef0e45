#pragma once
// One display of the display list: name, address, size, kind, module type, the addressing of its
// boards, its brightness schedule and its ambient-light sensor curve.

#include "core/Umsgroutines.h"

#include <QColor>
#include <QString>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class QDomElement;
class TXmlElement;

// One addressable board of 16 x 8 pixels.
class TBoard
{
public:
    // Six hexadecimal digits; empty while not given; "000000" in a cut-out corner of a cross.
    std::string Adress;
    uint8_t Port = 0; // controller port 0 to 7; 7 in a corner
    uint32_t x = 0;   // position in boards, from 0
    uint32_t y = 0;

    // XML form (display list file): false, with the board unchanged, unless all four
    // attributes are there and valid.
    void SaveToXML(QDomElement &element) const;
    bool LoadFromXML(const TXmlElement &element);

    bool operator==(const TBoard &) const = default;
};

// Board positions (column, row, counted from 1) in the cut-out corners of a cross of 3 x 3 units.
using TCrossCell = std::pair<int, int>;
extern const std::array<TCrossCell, 16> CrossCornersSmall; // module types 0 to 3
extern const std::array<TCrossCell, 64> CrossCornersLarge; // module types 4 to 6
// Controller port of each unit of a cross, row by row; 7 marks a corner.
extern const std::array<uint8_t, 9> CrossPortsSingle;  // 3 x 3 units
extern const std::array<uint8_t, 18> CrossPortsDouble; // 3 rows of 6 units, second side right

class TPX5Display
{
public:
    // Sizes beyond these cannot come from the size dialog nor be described to a controller.
    static constexpr int MaxModules = 999;
    static constexpr uint32_t MaxBoardsPerSide = 255;

    int32_t Width = 0;
    int32_t Height = 0;
    uint32_t BoardsAcross = 0;
    uint32_t BoardsDown = 0;
    int32_t PixelWidth = 0;
    int32_t PixelHeight = 0;
    bool BrightnessForAllDays = true;
    // Day 0 (Monday) to 6, hour 0 to 23; 0 to 10, 255 for an hour without a fixed value.
    std::array<std::array<uint8_t, 24>, 7> Brightness;
    uint8_t Bright_xA = 0;
    uint8_t Bright_xB = 100;
    uint8_t Bright_yA = 0;
    uint8_t Bright_yB = 100;
    // Row by row; a row of a two-sided kind holds the first side's boards, then the second's.
    std::vector<TBoard> Boards;
    uint8_t DisplayType = 255;
    uint8_t BoardType = 255;
    QString Name;
    QString IP = QStringLiteral("192.168.0.11");
    uint32_t Port = 2101;
    bool Checked = false;

    TPX5Display();

    // Whether a size can be set with the current module type (see SetSize).
    bool SizeAllowed(int width, int height) const { return SizeAllowedFor(width, height, BoardType); }
    // Refuses (false, nothing changed) a negative size, more than MaxModules either way or a side
    // of more than MaxBoardsPerSide boards either way. A zero size is stored and changes nothing
    // else.
    bool SetSize(int width, int height);
    void SetDisplayType(uint8_t displayType) { DisplayType = displayType; }
    // False, nothing changed, when the size is refused for the new module type.
    bool SetGeometry(int width, int height, uint8_t displayType, uint8_t boardType);
    void SetDefaultAddressing();
    bool AddressesComplete() const;
    bool HasGeometry(int width, int height, uint8_t displayType, uint8_t boardType) const;
    // Grid columns: BoardsAcross, twice that for the two-sided kinds.
    uint32_t GridColumns() const;

    // The configuration block (device data blocks unit): ercSuccess, or the refusal with
    // nothing changed. BuildConfigBlock replaces out with the 709-byte block and the zero room
    // for the font block; it refuses a port above 7, a cell beyond the 128-cell position map
    // (ercRangeExceeded) and an address that is not six hexadecimal digits (ercDataError).
    // ParseConfigBlock changes the display only when the whole block is valid: it refuses a
    // block shorter than 709 bytes (ercLengthMismatch), an unknown kind or module type, a size
    // of zero modules, an empty or impossible port cell (ercDataError), a display of more than
    // 128 cells and more than 16 boards on a port (ercRangeExceeded); the corner positions of a
    // cross share the corner port's last slot, as the builder writes them.
    eResultCode BuildConfigBlock(std::vector<uint8_t> &out) const;
    eResultCode ParseConfigBlock(const std::vector<uint8_t> &block);
    // XML form (display list file); LoadFromXML is false for an element that does not read
    // whole, and the display is then to be dropped; fault, when given, names what did not read
    // (an attribute, "Boards", a board's element, "Brightness"), and boardCount the message to
    // show first when the element holds another number of boards than the display's grid.
    void SaveToXML(QDomElement &element) const;
    bool LoadFromXML(const TXmlElement &element, QString *fault = nullptr, QString *boardCount = nullptr);

private:
    static bool SizeAllowedFor(int width, int height, uint8_t boardType);
};

// Font colour of a display's row in the display lists: red while it cannot be sent (no kind, no
// module type or incomplete addressing), navy for the two-sided kinds, black otherwise.
QColor DisplayRowFontColor(const TPX5Display &display);

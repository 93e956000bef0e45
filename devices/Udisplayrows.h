#pragma once
// What the lists of displays show of a display: the texts of the six columns and the image of
// the row, a warning while the display cannot be sent anything yet.

#include "core/Utpx5display.h"

#include <QString>
#include <array>

namespace DisplayRow {
enum eColumn
{
    Name,
    Address,
    Port,
    Kind,
    Size,
    Module,
    ColumnCount
};
// Images of the small list.
inline constexpr int ImageDisplay = 0;
inline constexpr int ImageUnset = 38;
} // namespace DisplayRow

std::array<QString, DisplayRow::ColumnCount> DisplayRowTexts(const TPX5Display &display);
// The display as a question names it: its name, or without one its address and port.
QString DisplayTitle(const TPX5Display &display);
// ImageUnset while the kind or the module type is unset, else ImageDisplay.
int DisplayRowImage(const TPX5Display &display);

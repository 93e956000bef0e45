#pragma once
// The standard colours offered by colour boxes, with the messages that name them.

#include <QString>
#include <cstdint>
#include <vector>

struct TNamedColor
{
    uint32_t Color; // red + 256 * green + 65536 * blue
    int Message;
};

inline constexpr int OwnColorMessage = 2;
const std::vector<TNamedColor> &StandardColors();
QString ColorName(int message);

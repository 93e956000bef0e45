/*
 * Supplies the fixed list of standard colours, each paired with the language message that names
 * it, and turns a message number into its text.
 */
#include "core/Ucolornames.h"

#include "core/Ulngmessages.h"

const std::vector<TNamedColor> &StandardColors()
{
    // Built once, on the first call, and then shared by reference; callers get the entries in this
    // order.
    static const std::vector<TNamedColor> colors = {
        {0x000000, 3},  {0x000080, 4},  {0x008000, 5},  {0x008080, 6},  {0x800000, 7},
        {0x800080, 8},  {0x808000, 9},  {0x808080, 10}, {0xC0C0C0, 11}, {0x0000FF, 12},
        {0x00FF00, 13}, {0x00FFFF, 14}, {0xFF0000, 15}, {0xFF00FF, 16}, {0xFFFF00, 17},
        {0xFFFFFF, 18}, {0xC0DCC0, 19}, {0xF0CAA6, 20}, {0xF0FBFF, 21}, {0xA4A0A0, 22},
    };
    return colors;
}

QString ColorName(int message)
{
    // Any number outside the message table, a negative one included, gives an empty text instead
    // of an index.
    return message >= 0 && message < LngMessageCount ? LngMessages[message] : QString();
}

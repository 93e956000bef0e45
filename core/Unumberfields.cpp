/*
 * Checks dialog number fields as plain digit strings and range-checks frame times and repeat
 * counts. The checks return 0 or a message number and write their output only on success.
 */
#include "core/Unumberfields.h"

#include "core/Uglobaldefs.h"

namespace {
constexpr int MaxFrameTime = 65000;
constexpr int SpecialFrameTimeStep = 500;
} // namespace

bool ParseWholeNumber(const QString &text, int &value)
{
    // At most nine digits keeps 999999999 below INT_MAX, so toInt cannot overflow; signs and
    // spaces fail the digit loop.
    if (text.isEmpty() || text.size() > 9)
        return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    value = text.toInt();
    return true;
}

int CheckFrameTimeField(const QString &text, bool special, int &ms)
{
    int value = 0;
    if (!ParseWholeNumber(text, value))
        return 191;
    if (value < GlobalDefs::MinFrameTime || value > MaxFrameTime)
        return 192;
    // Special frames need whole multiples of 500: 1500 passes, 1750 gives 193.
    if (special && value % SpecialFrameTimeStep != 0)
        return 193;
    ms = value;
    return 0;
}

int CheckRepeatCountField(const QString &text, uint16_t &count)
{
    int value = 0;
    if (!ParseWholeNumber(text, value))
        return 191;
    // No lower bound is needed, because digits alone never give a negative number.
    if (value > 65535)
        return 340;
    count = uint16_t(value);
    return 0;
}

#include "core/Ulngmessages.h"

std::array<QString, LngMessageCount> LngMessages;

QString WeekDayNames(int day)
{
    if (day < 0 || day > 6)
        return QString();
    return LngMessages[48 + day];
}

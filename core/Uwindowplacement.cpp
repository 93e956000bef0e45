/*
 * Places a window frame beside another inside an area, working with QRect's inclusive right() and
 * bottom(), hence the +1 terms.
 */
#include "core/Uwindowplacement.h"

#include <algorithm>

QRect FrameBeside(const QRect &area, const QRect &opener, QSize frame)
{
    frame = frame.boundedTo(area.size());
    if (opener.isNull())
        return QRect(QPoint(area.right() - frame.width() + 1, area.top()), frame);
    const int roomRight = area.right() - opener.right();
    const int roomLeft = opener.left() - area.left();
    int left;
    // Example: area right edge 1919, opener from 1200 to 1599, frame 400 wide. That leaves 320 of
    // room on the right and 1200 on the left, so left becomes 800.
    if (roomRight >= frame.width())
        left = opener.right() + 1;
    else if (roomLeft >= frame.width())
        left = opener.left() - frame.width();
    else
        left = roomRight >= roomLeft ? area.right() - frame.width() + 1 : area.left();
    const int top = std::clamp(opener.top(), area.top(), area.bottom() - frame.height() + 1);
    return QRect(QPoint(left, top), frame);
}

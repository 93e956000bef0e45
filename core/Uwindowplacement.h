#pragma once
// Where a window that is read beside another one goes: next to it when there is room, against
// the far edge of the screen's free area otherwise, and always wholly inside that area.

#include <QRect>
#include <QSize>

// The frame of the window (title bar and border included) for a wanted frame size, beside the
// opener's frame: on its right when the window fits there, else on its left, else against the
// edge of the side with more room. The top follows the opener's. A frame larger than the area is
// cut to it; without an opener the window goes to the area's top right corner.
QRect FrameBeside(const QRect &area, const QRect &opener, QSize frame);

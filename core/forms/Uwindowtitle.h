#pragma once
// The window manager draws a window's caption in its title bar, beside its icon and buttons, and
// cuts it where the window is narrower than that: a window is made at least that wide.

class QWidget;

// The width with which the window's caption shows whole in its title bar: the caption in the
// bold face of the program's font, and room for the manager's icon and buttons.
int TitleBarWidth(const QWidget *window);
// Keeps the window, its caption set, at least as wide as the caption needs.
void FitWidthToTitle(QWidget *window);

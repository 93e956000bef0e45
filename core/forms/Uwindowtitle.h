#pragma once
// The window manager draws a window's caption in its title bar, beside its icon and buttons, and
// cuts it where the window is narrower than that: a window is made at least that wide.

class QMessageBox;
class QWidget;

// The width with which the window's caption shows whole in its title bar: the caption in the
// bold face of the program's font, and room for the manager's icon and buttons.
int TitleBarWidth(const QWidget *window);
// Keeps the window at least as wide as its caption needs.
void FitWidthToTitle(QWidget *window);
// A message box takes the size of its layout as it shows: the layout is given the room.
void FitWidthToTitle(QMessageBox *box);

#pragma once
// What an operator would find wrong with a window on a small screen, measured with each widget's
// own font: a caption, label, button, tab, group title or tile text that does not fit the room it
// is given; a window narrower than its title bar needs for its caption; a widget cut by its
// parent or lying outside its window; a part of a scroll area that no scrolling brings into
// view; a command hidden behind a toolbar's or a menu bar's overflow; a window, or its minimum
// size, larger than the screen's free area. Every page of every tab widget is looked at, and
// each tab widget shows its first page again afterwards.

#include <QRect>
#include <QStringList>

class QWidget;

// Each fault as "where: what". The window must be shown; available is the free area of its
// screen.
QStringList InspectLayout(QWidget *window, const QRect &available);

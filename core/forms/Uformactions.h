#pragma once
// Actions and the buttons that run them, named so the language changer finds both.

#include <QString>

#include <initializer_list>

class QAction;
class QHBoxLayout;
class QObject;
class QPushButton;
class QToolBar;
class QWidget;

// The object, named; for building a form's components in one expression.
template <typename T> T *Named(T *object, const char *name)
{
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

QAction *MakeAction(QObject *parent, const char *name, const QString &caption = QString());
// A push button that shows the action's caption, hint and enabled state and runs it.
// It is never a default button on its own: Enter goes where the form sends it.
QPushButton *MakeActionButton(QWidget *parent, const char *name, QAction *action);

struct TActionButton
{
    const char *Name;
    QAction *Action;
};
// A row of buttons at the right, one for each action, on a layout for the caller to place; the
// button of defaultAction, when given, is the one Enter presses.
QHBoxLayout *MakeButtonRow(QWidget *parent, std::initializer_list<TActionButton> buttons,
                           QAction *defaultAction = nullptr);
// A bottom panel: the right buttons as MakeButtonRow places them, the left ones before the gap.
QWidget *MakeButtonPanel(QWidget *parent, const char *name, std::initializer_list<TActionButton> left,
                         std::initializer_list<TActionButton> right, QAction *defaultAction = nullptr);

// Captions of the toolbar's buttons broken into two lines, the widest first, until the buttons
// fit the width or no caption of more than one word is left on one line; the actions' own texts
// (in menus) stay as they are. Each call starts again from the captions on one line.
void FitToolBarCaptions(QToolBar *bar, int width);

#pragma once
// Actions and the buttons that run them, named so the language changer finds both.

#include <QString>
#include <initializer_list>
#include <utility>

class QAction;
class QObject;
class QPushButton;
class QWidget;

QAction *MakeAction(QObject *parent, const char *name, const QString &caption = QString());
// A push button that shows the action's caption, hint and enabled state and runs it.
// It is never a default button on its own: Enter goes where the form sends it.
QPushButton *MakeActionButton(QWidget *parent, const char *name, QAction *action);

using TNamedAction = std::pair<const char *, QAction *>;
// A bottom row of action buttons (button name, action): some on the left, the rest on the right.
QWidget *MakeButtonPanel(QWidget *parent, const char *name, std::initializer_list<TNamedAction> left,
                         std::initializer_list<TNamedAction> right);

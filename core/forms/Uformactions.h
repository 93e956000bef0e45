#pragma once
// Actions and the buttons that show them, named so that the language changer finds them.

#include <QString>
#include <initializer_list>
#include <utility>

class QAction;
class QObject;
class QToolButton;
class QWidget;

QAction *MakeAction(QObject *parent, const char *name, const QString &caption = QString());
// A text button that follows its action's caption, enabled state and visibility.
QToolButton *MakeActionButton(QWidget *parent, const char *name, QAction *action);

using TNamedAction = std::pair<const char *, QAction *>;
// A bottom row of action buttons (button name, action): some on the left, the rest on the right.
QWidget *MakeButtonPanel(QWidget *parent, const char *name, std::initializer_list<TNamedAction> left,
                         std::initializer_list<TNamedAction> right);

#pragma once
// Actions and the buttons that show them, named so that the language changer finds them.

#include <QString>

class QAction;
class QObject;
class QToolButton;
class QWidget;

QAction *MakeAction(QObject *parent, const char *name, const QString &caption = QString());
// A text button that follows its action's caption, enabled state and visibility.
QToolButton *MakeActionButton(QWidget *parent, const char *name, QAction *action);

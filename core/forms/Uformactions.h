#pragma once
// Actions and the buttons that run them, named so the language changer finds both.

#include <QString>

class QAction;
class QObject;
class QPushButton;
class QWidget;

QAction *MakeAction(QObject *parent, const char *name, const QString &caption = QString());
// A push button that shows the action's caption, hint and enabled state and runs it.
// It is never a default button on its own: Enter goes where the form sends it.
QPushButton *MakeActionButton(QWidget *parent, const char *name, QAction *action);

#pragma once
// The program: the application object, which shows every exception that reaches the event loop,
// and the run of the data module and the main window.

#include <QApplication>
#include <QStringList>
#include <functional>

class TApplication : public QApplication
{
    Q_OBJECT
public:
    TApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

// Runs one delivery; an exception that escapes it is shown in an error box and the delivery
// counts as not handled, so the program goes on.
bool DeliverShowingExceptions(const std::function<bool()> &deliver);

// Creates the data module and the main window and runs the event loop until the window closes;
// an aborted start ends before any window is shown. Returns the exit code.
int RunProgram(const QStringList &arguments);

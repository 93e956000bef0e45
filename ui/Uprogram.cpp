#include "ui/Uprogram.h"

#include "core/Ulngmessages.h"
#include "core/Umsgroutines.h"
#include "core/forms/uDM.h"
#include "ui/FR_Main.h"

#include <QScreen>

#include <exception>
#include <memory>

namespace {
constexpr int MsgException = 27;
constexpr int ExitFailed = 1;
} // namespace

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QString::fromLatin1(Identity::ApplicationTitle));
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    return DeliverShowingExceptions([&] { return QApplication::notify(receiver, event); });
}

bool DeliverShowingExceptions(const std::function<bool()> &deliver)
{
    try {
        return deliver();
    } catch (const std::exception &e) {
        ShowErrorMessage(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        // Nothing to tell but that it happened.
        ShowErrorMessage(LngMessages[MsgException]);
    }
    return false;
}

int RunProgram(const QStringList &arguments)
{
    // The data module comes first and goes last: every window reaches the shared objects
    // through it, and destroying it writes the settings file.
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TfMain> mainWindow;
    const bool started = DeliverShowingExceptions([&] {
        dm = std::make_unique<TDM>();
        mainWindow = std::make_unique<TfMain>(arguments);
        return true;
    });
    if (!started || DM->StartAborted) {
        mainWindow.reset();
        // A data module that failed half-way must not write its settings either.
        if (dm)
            dm->StartAborted = true;
        return started ? 0 : ExitFailed;
    }
    // Centred, for when the operator restores it from maximized.
    if (const QScreen *screen = mainWindow->screen())
        mainWindow->move(screen->availableGeometry().center() - mainWindow->rect().center());
    mainWindow->showMaximized();
    const int result = QApplication::exec();
    mainWindow.reset();
    dm.reset();
    return result;
}

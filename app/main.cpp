#include "core/Ulngmessages.h"
#include "core/forms/TMessageBoxPresenter.h"
#include "core/forms/uDM.h"
#include "ui/FR_Main.h"

#include <QApplication>
#include <memory>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(Identity::ApplicationTitle));
    SetMessagePresenter(std::make_shared<TMessageBoxPresenter>());
    // The data module comes first and goes last: every window reaches the shared objects
    // through it, and destroying it writes the settings file.
    auto dm = std::make_unique<TDM>();
    dm->SetLanguage();
    int result = 0;
    {
        const QStringList args = QApplication::arguments();
        TfMain mainWindow(args.size() > 1 ? args[1] : QString());
        mainWindow.show();
        result = app.exec();
    }
    dm.reset();
    return result;
}

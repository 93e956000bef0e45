#include "core/Ulngmessages.h"
#include "core/forms/TMessageBoxPresenter.h"
#include "core/forms/uDM.h"
#include "ui/FR_Main.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(Identity::ApplicationTitle));
    SetMessagePresenter(std::make_shared<TMessageBoxPresenter>());
    TDM dm;
    dm.SetLanguage();
    const QStringList args = QApplication::arguments();
    TfMain mainWindow(args.size() > 1 ? args[1] : QString());
    mainWindow.show();
    return app.exec();
}

/*
 * Starts the application, installs the message-box and file-dialog presenters, then hands the
 * application's command-line arguments to RunProgram and returns its result.
 */
#include "core/forms/TFileDialogPresenter.h"
#include "core/forms/TMessageBoxPresenter.h"
#include "ui/Uprogram.h"

#include <memory>

int main(int argc, char *argv[])
{
    TApplication app(argc, argv);
    SetMessagePresenter(std::make_shared<TMessageBoxPresenter>());
    SetFileDialogPresenter(std::make_shared<TFileDialogPresenter>());
    return RunProgram(QApplication::arguments());
}

#include "core/forms/TMessageBoxPresenter.h"
#include "ui/Uprogram.h"

#include <memory>

int main(int argc, char *argv[])
{
    TApplication app(argc, argv);
    SetMessagePresenter(std::make_shared<TMessageBoxPresenter>());
    return RunProgram(QApplication::arguments());
}

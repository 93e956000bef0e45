#include "core/Ufiledialogs.h"

namespace {
class TNoFileDialogs : public IFileDialogPresenter
{
public:
    QString ChooseFile(const TFileDialogRequest &) override { return QString(); }
};

std::shared_ptr<IFileDialogPresenter> &Presenter()
{
    static std::shared_ptr<IFileDialogPresenter> presenter = std::make_shared<TNoFileDialogs>();
    return presenter;
}
} // namespace

std::shared_ptr<IFileDialogPresenter> SetFileDialogPresenter(std::shared_ptr<IFileDialogPresenter> presenter)
{
    auto previous = Presenter();
    Presenter() = presenter ? std::move(presenter) : std::make_shared<TNoFileDialogs>();
    return previous;
}

QString ChooseFile(const TFileDialogRequest &request)
{
    return Presenter()->ChooseFile(request);
}

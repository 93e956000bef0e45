/*
 * Holds the one installed file-dialog chooser that ChooseFile forwards to, with a fallback that
 * cancels every dialog. It also asks before an existing file is replaced.
 */
#include "core/Ufiledialogs.h"

#include "core/Ulngmessages.h"
#include "core/Umsgroutines.h"

#include <QFileInfo>

namespace {
constexpr int MsgReplaceFile = 385;

class TNoFileDialogs : public IFileDialogPresenter
{
public:
    QString ChooseFile(const TFileDialogRequest &) override { return QString(); }
};

std::shared_ptr<IFileDialogPresenter> &Presenter()
{
    // Created on first use, so dialogs cancel until a chooser is installed.
    static std::shared_ptr<IFileDialogPresenter> presenter = std::make_shared<TNoFileDialogs>();
    return presenter;
}
} // namespace

std::shared_ptr<IFileDialogPresenter> SetFileDialogPresenter(std::shared_ptr<IFileDialogPresenter> presenter)
{
    auto previous = Presenter();
    // A null chooser puts the cancelling one back, so Presenter() never holds null.
    Presenter() = presenter ? std::move(presenter) : std::make_shared<TNoFileDialogs>();
    return previous;
}

QString ChooseFile(const TFileDialogRequest &request)
{
    return Presenter()->ChooseFile(request);
}

bool MayWriteFile(const QString &fileName)
{
    if (!QFileInfo::exists(fileName))
        return true;
    // Only a Yes answer allows the write.
    return AskYesNo(FormatMessageTexts(MsgReplaceFile, {fileName}), eMessageKind::Warning) == eAnswer::Yes;
}

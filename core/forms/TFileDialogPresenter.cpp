#include "core/forms/TFileDialogPresenter.h"

#include "core/forms/Ufiledialogcolumns.h"
#include "core/forms/Utformtranslator.h"

#include <QApplication>
#include <QFileDialog>

QString TFileDialogPresenter::ChooseFile(const TFileDialogRequest &request)
{
    // A new dialog each time, so that it starts where the caller says.
    QFileDialog dialog(QApplication::activeWindow(), request.Title, request.Folder);
    dialog.setObjectName(request.Save ? QStringLiteral("SaveDialog") : QStringLiteral("OpenDialog"));
    dialog.setAcceptMode(request.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The caller asks about an existing file once the name has its final extension.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setDefaultSuffix(request.DefaultSuffix);
    dialog.setNameFilter(ConvertFileFilter(request.Filter));
    if (ExecFileDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().front();
}

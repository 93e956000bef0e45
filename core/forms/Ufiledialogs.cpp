/*
 * Builds a new modal file dialog for the program's data files. It returns the first chosen path,
 * or an empty string when the dialog is cancelled or nothing is chosen.
 */
#include "core/forms/Ufiledialogs.h"

#include "core/forms/Utformtranslator.h"
#include "core/forms/uDM.h"

#include <QFileDialog>

QString ChooseDataFile(QWidget *parent, bool save, const QString &suffix, const QString &filter,
                       const QString &title)
{
    QFileDialog dialog(parent);
    dialog.setObjectName(save ? QStringLiteral("SaveDialog") : QStringLiteral("OpenDialog"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(suffix);
    // When DM is null, the dialog keeps its default folder.
    if (DM)
        dialog.setDirectory(DM->DocumentsDir);
    dialog.setNameFilter(ConvertFileFilter(filter));
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().front();
}

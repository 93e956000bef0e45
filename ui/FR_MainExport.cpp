// The export of the composition's frames to bitmap files, all into one folder or a folder for
// each spot.

#include "ui/FR_Main.h"

#include "core/Ulngmessages.h"
#include "core/Umsgroutines.h"
#include "core/forms/uDM.h"
#include "ui/logic/Uframeexport.h"

#include <QAction>
#include <QProgressDialog>

namespace {
constexpr int MsgNoFrames = 42;
constexpr int MsgChooseFolder = 180;
constexpr int MsgSuccess = 306;
constexpr int MsgWriteFailed = 375;
constexpr int MsgFolderFailed = 376;
constexpr int MsgSkipped = 377;
constexpr int MsgExporting = 378;
} // namespace

void TfMain::acExportExecute(QAction *action)
{
    // Action data 1 exports a folder per spot; any other value, including no data (which toInt
    // reads as 0), exports everything into one folder.
    ExportFramesToFolders(action->data().toInt() == 1);
}

void TfMain::ExportFramesToFolders(bool bySpot)
{
    const TComposition &composition = DM->Composition;
    const int total = composition.GetFrameCount();
    if (total == 0) {
        ShowInfoMessage(LngMessages[MsgNoFrames]);
        return;
    }
    const QString folder = BrowseForFolder(QString(), LngMessages[MsgChooseFolder]);
    // An empty folder name means the browse was cancelled.
    if (folder.isEmpty())
        return;

    // The empty cancel text leaves out the Cancel button, and the window appears only if the
    // export lasts longer than 500 ms.
    QProgressDialog progress(LngMessages[MsgExporting], QString(), 0, total, this);
    progress.setObjectName(QStringLiteral("ExportProgress"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    // The callback ignores its second argument, the total; the dialog's range was already set from
    // GetFrameCount.
    const TFrameExportResult result = ::ExportFramesToFolders(
        composition, *DM->Generator, folder, bySpot, [&progress](int done, int) { progress.setValue(done); });
    // The progress window closes before any message box opens.
    progress.reset();

    // Texts are filled in as texts, so a '%' in a name is printed as it is.
    switch (result.Status) {
    case TFrameExportResult::FolderFailed:
        ShowErrorMessage(FormatMessageTexts(MsgFolderFailed, {result.FailedPath}) + QLatin1Char('\n') +
                         result.Reason);
        break;
    case TFrameExportResult::WriteFailed:
        ShowErrorMessage(FormatMessageTexts(MsgWriteFailed, {result.FailedPath}) + QLatin1Char('\n') +
                         result.Reason);
        break;
    case TFrameExportResult::Done:
        // A finished export that skipped frames warns with their count instead of reporting
        // success.
        if (result.Skipped > 0)
            ShowWarningMessage(FormatMessageTexts(MsgSkipped, {QString::number(result.Skipped)}));
        else
            ShowInfoMessage(LngMessages[MsgSuccess]);
        break;
    }
}

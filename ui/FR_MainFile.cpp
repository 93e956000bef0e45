// The composition file actions of the main window: new, open, merge, save, the AVI export, the
// question before closing and the composition settings.

#include "ui/FR_Main.h"

#include "core/Ufiledialogs.h"
#include "core/Uglobaldefs.h"
#include "core/Ulngmessages.h"
#include "core/Umsgroutines.h"
#include "core/forms/FR_CompoLoad.h"
#include "core/forms/FR_Question.h"
#include "core/forms/uDM.h"
#include "devices/forms/FR_DisplaysKindAndSize.h"
#include "generation/Uteffectgenerator.h"
#include "generation/Utexporttoavi.h"
#include "generation/forms/Utaviexportprompts.h"
#include "platform/TBusyCursor.h"
#include "ui/FR_CompoSetting.h"
#include "ui/FR_Preview.h"
#include "ui/FR_StandaloneSending.h"
#include "ui/logic/Ucompofileactions.h"
#include "ui/logic/Uframesstrip.h"
#include "ui/logic/Uspotlist.h"

#include <QAction>
#include <QProgressDialog>

namespace {
// Indices into LngMessages.
constexpr int MsgNoFrames = 42;
constexpr int MsgFileFilter = 158;
constexpr int MsgSaveFailed = 175;
constexpr int MsgReadFailed = 176;
constexpr int MsgCheckFailed = 177;
constexpr int MsgTooManySpots = 179;
constexpr int MsgSetParameters = 207;
constexpr int MsgOtherParameters = 209;
constexpr int MsgContentRemoved = 210;
constexpr int MsgMergedSize = 301;
constexpr int MsgSucceeded = 306;
constexpr int MsgFailed = 307;
constexpr int MsgCancel = 331;
constexpr int MsgExportingAvi = 386;
constexpr int MsgAviTitle = 387;
// The AVI dialog's filter is the same in every language.
const QString AviFilter = QStringLiteral("Pliki avi (*.avi)|*.avi");

// The question's explanation: the composition's size, kind and module, then the file's.
QString OtherParametersText(const TSizeHelper &ours, const TSizeHelper &file)
{
    // The UTF-8 copies are held in locals so that the pointers passed to FormatMessage stay valid
    // for the whole call.
    const QByteArray ourKind = DisplayTypeName(ours.DisplayType).toUtf8();
    const QByteArray ourModule = BoardTypeName(ours.BoardType).toUtf8();
    const QByteArray fileKind = DisplayTypeName(file.DisplayType).toUtf8();
    const QByteArray fileModule = BoardTypeName(file.BoardType).toUtf8();
    return FormatMessage(MsgOtherParameters, ours.PixelWidth, ours.PixelHeight, ourKind.constData(),
                         ourModule.constData(), file.PixelWidth, file.PixelHeight, fileKind.constData(),
                         fileModule.constData());
}

// A composition file dialog, titled as the action that shows it.
QString ChooseCompositionFile(const QAction *action, bool save)
{
    // The action text loses its '&' markers and a trailing ellipsis, so "&Open..." would title the
    // dialog "Open".
    QString title = action->text();
    title.remove(QLatin1Char('&'));
    if (title.endsWith(QStringLiteral("...")))
        title.chop(3);
    return ChooseFile({save, title, DM->DocumentsDir, LngMessages[MsgFileFilter],
                       QString::fromLatin1(Identity::ExtensionStem)});
}

// The frames strip stops repainting while a merge adds spots, also when the merge throws.
class TBusyFlag
{
public:
    // Sets the flag on construction and clears it on destruction, without restoring any earlier
    // value; copying is deleted so that one flag is cleared only once.
    explicit TBusyFlag(bool &flag) : m_flag(flag) { m_flag = true; }
    ~TBusyFlag() { m_flag = false; }
    TBusyFlag(const TBusyFlag &) = delete;
    TBusyFlag &operator=(const TBusyFlag &) = delete;

private:
    bool &m_flag;
};

// The AVI export's progress window, not yet shown.
std::unique_ptr<QProgressDialog> MakeAviProgress(QWidget *owner, int total)
{
    auto progress = std::make_unique<QProgressDialog>(LngMessages[MsgExportingAvi], LngMessages[MsgCancel], 0,
                                                      total, owner);
    progress->setObjectName(QStringLiteral("fAviProgress"));
    progress->setWindowTitle(QString::fromLatin1(Identity::ApplicationTitle));
    progress->setWindowModality(Qt::WindowModal);
    progress->setMinimumWidth(360);
    // Without auto-reset, reaching the maximum does not close the window; it stays open until its
    // owner destroys it.
    progress->setAutoReset(false);
    // Shown from the first frame, so that Cancel works from the start.
    progress->setMinimumDuration(0);
    return progress;
}
} // namespace

void TfMain::SetUpFileActions()
{
    SetActionHandler(acNew, &TfMain::acNewExecute);
    SetActionHandler(acOpen, &TfMain::acOpenExecute);
    SetActionHandler(acMergeCompo, &TfMain::acMergeCompoExecute);
    SetActionHandler(acSave, &TfMain::acSaveExecute);
    SetActionHandler(acSaveAs, &TfMain::acSaveAsExecute);
    SetActionHandler(acExportToAvi, &TfMain::acExportToAviExecute);
    SetActionHandler(acCompoSettings, &TfMain::acCompoSettingsExecute);
}

bool TfMain::QuerySaveChanges()
{
    // Returns MayDiscardComposition's answer. Its save step is SaveComposition, which becomes Save
    // As for a composition that has no file name.
    return MayDiscardComposition(DM->Composition, [this] { return SaveComposition(); });
}

void TfMain::acNewExecute()
{
    if (!QuerySaveChanges())
        return;
    {
        const TSpotChange change(*this);
        TComposition &composition = DM->Composition;
        RemoveAllSpots(composition);
        composition.AddSpot();
        // A later Save must not write the new composition over the file last opened.
        composition.FileName.clear();
        ForgetChanges(composition);
        FSpotDigits = 1;
        RefreshSpotList();
    }
    // The settings dialog follows at once; if the added spot is empty, there are no frames and
    // only one spot, so it asks no question first.
    acCompoSettingsExecute();
}

void TfMain::acOpenExecute()
{
    if (!QuerySaveChanges())
        return;
    // A file is chosen only after QuerySaveChanges lets the current composition go, and nothing
    // opens when the choice is cancelled.
    const QString fileName = ChooseCompositionFile(acOpen, false);
    if (!fileName.isEmpty())
        OpenCompositionFile(fileName);
}

bool TfMain::OpenCompositionFile(const QString &fileName)
{
    TComposition &composition = DM->Composition;
    TSizeHelper size;
    uint8_t mode = 0;
    // Only the header is read first; a bad header leaves the composition untouched.
    if (!TComposition::ReadFileHeader(fileName, size, mode)) {
        ShowErrorMessage(LngMessages[MsgCheckFailed]);
        return false;
    }
    if (!(size == composition.Size)) {
        if (!TfQuestion::Ask(LngMessages[MsgSetParameters], OtherParametersText(composition.Size, size)))
            return false;
        // Once the switch is accepted, the file's mode and display settings take effect, along
        // with generator geometry, panel height, cell width, saved config and a cleared standalone
        // preview, before any spot loads. A later failed load keeps these new settings.
        composition.SetMode(mode);
        composition.SetDisplaySettings(size.Width, size.Height, size.DisplayType, size.BoardType);
        DM->Generator->SetDisplayGeometry(&composition.Size);
        UpdateFramesPanelHeight();
        FCellWidth = FrameCellWidthFor(composition.Size.PixelWidth, FrameCellWidth());
        DM->SaveConfig();
        FStandaloneSending->ClearPreview();
    }
    bool result = true;
    {
        const TSpotChange change(*this);
        RemoveAllSpots(composition);
        // The list is refreshed once while empty, before the load dialog runs, and again
        // afterwards with the loaded spots.
        RefreshSpotList();
        TfCompoLoad loading(this, fileName, composition);
        // Save writes back to the file opened; after a failed load, whose one empty spot must
        // not replace any file unasked, it asks for a name.
        if (loading.exec() == TfCompoLoad::LoadSucceeded) {
            composition.FileName = fileName;
            ForgetChanges(composition);
        } else {
            composition.FileName.clear();
            ShowErrorMessage(LngMessages[MsgReadFailed]);
            result = false;
        }
        // The spot digits are recomputed from whatever was loaded, whether or not the load
        // succeeded.
        FSpotDigits = SpotDigits(composition);
        RefreshSpotList();
    }
    UpdateStatusTexts();
    return result;
}

void TfMain::acMergeCompoExecute()
{
    // No save question is asked, because merging adds to the current composition instead of
    // replacing it.
    const QString fileName = ChooseCompositionFile(acMergeCompo, false);
    if (fileName.isEmpty())
        return;
    TComposition &composition = DM->Composition;
    TSizeHelper size;
    uint8_t mode = 0;
    if (!TComposition::ReadFileHeader(fileName, size, mode)) {
        ShowErrorMessage(LngMessages[MsgCheckFailed]);
        return;
    }
    // Unlike Open, a differing size is refused outright rather than offered as a switch.
    if (!(size == composition.Size)) {
        ShowErrorMessage(LngMessages[MsgMergedSize]);
        return;
    }
    // FBusy stays set until this function returns, on every path below, the failed ones included.
    const TBusyFlag busy(FBusy);
    // Read aside first, so that a failed or refused merge leaves the composition as it was.
    TComposition loaded;
    TfCompoLoad loading(this, fileName, loaded);
    if (loading.exec() != TfCompoLoad::LoadSucceeded) {
        ShowErrorMessage(LngMessages[MsgReadFailed]);
        return;
    }
    const TSpotChange change(*this);
    if (!MergeSpots(composition, loaded)) {
        ShowErrorMessage(LngMessages[MsgTooManySpots]);
        return;
    }
    FSpotDigits = SpotDigits(composition);
    RefreshSpotList();
}

void TfMain::acSaveExecute()
{
    SaveComposition();
}

void TfMain::acSaveAsExecute()
{
    SaveCompositionAs();
}

bool TfMain::SaveComposition()
{
    const QString fileName = DM->Composition.FileName;
    // An unnamed composition goes through Save As; a named one is written over its file without
    // asking.
    return fileName.isEmpty() ? SaveCompositionAs() : WriteComposition(fileName);
}

bool TfMain::SaveCompositionAs()
{
    const QString chosen = ChooseCompositionFile(acSaveAs, true);
    if (chosen.isEmpty())
        return false;
    // The name to write is derived from the choice before MayWriteFile asks about an existing
    // file; a cancel, a refusal or a failed write all return false.
    const QString fileName = CompositionFileName(chosen);
    return MayWriteFile(fileName) && WriteComposition(fileName);
}

bool TfMain::WriteComposition(const QString &fileName)
{
    bool saved = false;
    QString reason;
    {
        // The busy cursor ends with the write, before any error message is shown.
        const TBusyCursor busy;
        saved = DM->Composition.SaveToFile(fileName, &reason);
    }
    if (!saved)
        ShowPlainMessage(LngMessages[MsgSaveFailed] + QStringLiteral(": ") + fileName + QLatin1Char('\n') +
                         reason);
    return saved;
}

void TfMain::acExportToAviExecute()
{
    const TComposition &composition = DM->Composition;
    if (composition.GetFrameCount() == 0) {
        ShowInfoMessage(LngMessages[MsgNoFrames]);
        return;
    }
    // The AVI dialog uses its fixed filter and the avi extension instead of the composition file
    // filter.
    const QString chosen =
        ChooseFile({true, LngMessages[MsgAviTitle], DM->DocumentsDir, AviFilter, QStringLiteral("avi")});
    if (chosen.isEmpty())
        return;
    // The name gets its extension before anybody is asked about an existing file of that name.
    const QString fileName = AviFileName(chosen);
    if (!MayWriteFile(fileName))
        return;

    // The progress window shows only once the codec is chosen and the encoder ready: over the
    // prompts it would take their input.
    std::unique_ptr<QProgressDialog> progress;
    TAviExportPrompts prompts(this);
    TExportToAvi exporter(fileName, composition, prompts);
    // The progress window is created on the first callback, with the exporter's total; the
    // callback returns false once Cancel has been pressed.
    const bool exported = exporter.Export([this, &progress](int written, int total) {
        if (!progress)
            progress = MakeAviProgress(this, total);
        progress->setValue(written);
        return !progress->wasCanceled();
    });
    // Destroying the window closes it before the result message; if no callback ever ran, this
    // does nothing.
    progress.reset();
    if (exported) {
        ShowInfoMessage(LngMessages[MsgSucceeded]);
        return;
    }
    const QString detail = exporter.ErrorText();
    // An empty ErrorText leaves only the general failure text.
    ShowErrorMessage(detail.isEmpty() ? LngMessages[MsgFailed]
                                      : LngMessages[MsgFailed] + QLatin1Char('\n') + detail);
}

void TfMain::acCompoSettingsExecute()
{
    TComposition &composition = DM->Composition;
    // The question comes only when content would be lost, meaning any frame or a second spot; with
    // 0 frames and 1 spot, the dialog opens at once.
    if ((composition.GetFrameCount() > 0 || composition.GetSpotCount() > 1) &&
        !TfQuestion::Ask(LngMessages[MsgSetParameters], LngMessages[MsgContentRemoved]))
        return;
    TfCompoSetting dialog(this);
    // A cancelled dialog leaves the composition as it was.
    if (dialog.exec() != QDialog::Accepted)
        return;
    const TfDisplaysKindAndSize &kindAndSize = dialog.KindAndSize();
    {
        const TSpotChange change(*this);
        // The composition is reset to the dialog's width, height, display kind and board type, the
        // last two narrowed to bytes, and to its mode.
        ResetComposition(composition, *DM->Generator,
                         {kindAndSize.GetWidth(), kindAndSize.GetHeight(), uint8_t(kindAndSize.GetKind()),
                          uint8_t(kindAndSize.GetBoardType())},
                         uint8_t(dialog.GetMode()));
        FSpotDigits = 1;
        DM->SaveConfig();
        UpdateStatusTexts();
        UpdateFramesPanelHeight();
        FCellWidth = FrameCellWidthFor(composition.Size.PixelWidth, FrameCellWidth());
        RefreshSpotList();
        DM->Generator->ResetStripesSettings();
    }
    // The previews are cleared after the TSpotChange scope has ended.
    FPreview->ClearView();
    FStandaloneSending->ClearPreview();
}

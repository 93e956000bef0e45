/*
 * Builds the display list window (its actions, two toolbars, the rows of the data module's
 * displays and their context menu) and runs each action against the display of the selected row.
 * Every row keeps its display's index in DM->Displays under IndexRole, which is how SelectedIndex
 * and SelectedDisplay map the selection back to an element of that list. Actions that change
 * displays edit DM->Displays in place. SaveAndRefresh then saves the list and rebuilds the rows,
 * which also resets which actions are enabled and which warning icons show. Device commands go
 * through RunCommand, a modal sending window that uses the seams set from outside.
 */
#include "devices/forms/FR_DisplayList.h"

#include "core/Udeviceblocks.h"
#include "core/Ulngmessages.h"
#include "core/Umsgroutines.h"
#include "core/Utpx5display.h"
#include "core/forms/Uformactions.h"
#include "core/forms/Ulistviewhelpers.h"
#include "core/forms/Utformtranslator.h"
#include "core/forms/uDM.h"
#include "devices/Udevicecodes.h"
#include "devices/Udevicepayloads.h"
#include "devices/Udisplaylistrules.h"
#include "devices/Udisplayrows.h"
#include "devices/forms/FR_AutoFillDisplays.h"
#include "devices/forms/FR_DisplayAdresses.h"
#include "devices/forms/FR_DisplayBrightness.h"
#include "devices/forms/FR_DisplayInfo.h"
#include "devices/forms/FR_DisplaysCreator.h"
#include "devices/forms/FR_DisplaysKindAndSize.h"
#include "devices/forms/FR_ExpImpDisplays.h"
#include "devices/forms/FR_NetSettings.h"
#include "devices/forms/FR_Sending.h"
#include "devices/forms/FR_SetDateTime.h"
#include "devices/forms/Udisplayrowview.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <optional>

namespace {
// Indices into LngMessages for the texts that the commands below show or ask.
constexpr int MsgUnableToDownload = 73;
constexpr int MsgDeleteDisplayQuestion = 455;
constexpr int MsgIncorrectType = 185;
constexpr int MsgEraseQuestion = 282;
constexpr int MsgDateOutOfRange = 426;
// The data role of the Name column that holds each row's index into DM->Displays.
constexpr int IndexRole = Qt::UserRole;
// Edge in pixels of the toolbar icons, matching the 32x32 image list they are taken from.
constexpr int IconSize = 32;

// Images of the large list.
enum eImage
{
    // Positions in DM->il32x32, not consecutive, so each value must match its picture in that
    // list.
    imDelete = 3,
    imBrightness = 4,
    imSize = 5,
    imAddress = 6,
    imData = 7,
    imDownload = 8,
    imUpload = 9,
    imErase = 10,
    imDateTime = 11,
    imDuplicate = 12,
    imNetwork = 13,
    imReset = 14,
    imAdd = 15,
    imHelp = 19,
    imImport = 20,
    imExport = 21,
    imCreator = 22,
    // These warning forms replace imAddress and imSize in UpdateActionIcons when the selected
    // display lacks addresses or a kind.
    imAddressWarning = 31,
    imSizeWarning = 32,
    imFindDevices = 33
};

// Toolbars are fixed in place and show captions under the icons, which resizeEvent fits to the
// available width.
QToolBar *MakeToolBar(QWidget *parent, const char *name)
{
    auto *bar = new QToolBar(parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setIconSize(QSize(IconSize, IconSize));
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar->setMovable(false);
    return bar;
}
} // namespace

TfDisplayList::TfDisplayList(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fDisplayList"));
    resize(1000, 520);
    // Each action made here gets its icon and handler and joins m_actions, the list that
    // UpdateActions enables or disables by object name.
    const auto action = [this](QAction *&member, const char *name, int image,
                               void (TfDisplayList::*handler)()) {
        member = MakeAction(this, name);
        member->setIcon(DM->il32x32.Icon(image));
        connect(member, &QAction::triggered, this, handler);
        m_actions.push_back(member);
    };
    action(acFindDevices, "acFindDevices", imFindDevices, &TfDisplayList::acFindDevicesExecute);
    action(acCreator, "acCreator", imCreator, &TfDisplayList::acCreatorExecute);
    action(acAdd, "acAdd", imAdd, &TfDisplayList::acAddExecute);
    action(acDelete, "acDelete", imDelete, &TfDisplayList::acDeleteExecute);
    action(acDuplicate, "acDuplicate", imDuplicate, &TfDisplayList::acDuplicateExecute);
    action(acDisplayData, "acDisplayData", imData, &TfDisplayList::acDisplayDataExecute);
    action(acSize, "acSize", imSize, &TfDisplayList::acSizeExecute);
    action(acAddress, "acAddress", imAddress, &TfDisplayList::acAddressExecute);
    action(acBrightness, "acBrightness", imBrightness, &TfDisplayList::acBrightnessExecute);
    action(acExport, "acExport", imExport, &TfDisplayList::acExportExecute);
    action(acImport, "acImport", imImport, &TfDisplayList::acImportExecute);
    action(acDownload, "acDownload", imDownload, &TfDisplayList::acDownloadExecute);
    action(acUpload, "acUpload", imUpload, &TfDisplayList::acUploadExecute);
    action(acErase, "acErase", imErase, &TfDisplayList::acEraseExecute);
    action(acSetDateTime, "acSetDateTime", imDateTime, &TfDisplayList::acSetDateTimeExecute);
    action(acIPSet, "acIPSet", imNetwork, &TfDisplayList::acIPSetExecute);
    action(acReset, "acReset", imReset, &TfDisplayList::acResetExecute);
    action(acHelp, "acHelp", imHelp, &TfDisplayList::acHelpExecute);
    // acCancel is made separately because it closes the window through reject and has no icon; it
    // still joins m_actions so the same enabling rule covers it.
    acCancel = MakeAction(this, "acCancel");
    acCancel->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(acCancel, &QAction::triggered, this, &QDialog::reject);
    m_actions.push_back(acCancel);
    acAdd->setShortcut(QKeySequence(Qt::Key_Insert));
    acDelete->setShortcut(QKeySequence(Qt::Key_Delete));
    acHelp->setShortcut(QKeySequence(Qt::Key_F1));
    // The shortcuts work wherever the focus is in the window.
    addActions({acAdd, acDelete, acHelp, acCancel});

    auto *layout = new QVBoxLayout(this);
    ToolBar1 = MakeToolBar(this, "ToolBar1");
    ToolBar1->addActions({acFindDevices, acCreator, acAdd, acDelete, acDuplicate, acDisplayData, acSize,
                          acAddress, acBrightness, acExport});
    ToolBar2 = MakeToolBar(this, "ToolBar2");
    ToolBar2->addActions({acImport, acDownload, acUpload, acErase, acSetDateTime, acIPSet, acReset});
    ToolBar2->addSeparator();
    ToolBar2->addAction(acHelp);
    layout->addWidget(ToolBar1);
    layout->addWidget(ToolBar2);

    // One read-only row per display with single row selection, so a selection names at most one
    // display.
    lvDisplays = new QTreeWidget(this);
    lvDisplays->setObjectName(QStringLiteral("lvDisplays"));
    lvDisplays->setColumnCount(DisplayRow::ColumnCount);
    lvDisplays->setRootIsDecorated(false);
    lvDisplays->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvDisplays->setSelectionMode(QAbstractItemView::SingleSelection);
    lvDisplays->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvDisplays->setIconSize(DM->il16x16Std.Size());
    lvDisplays->header()->setSectionsClickable(false);
    lvDisplays->header()->setStretchLastSection(true);
    lvDisplays->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(lvDisplays, 1);

    // The context menu reuses the toolbar actions, so their enabled state and icons carry over.
    pmDisplays = new QMenu(this);
    pmDisplays->setObjectName(QStringLiteral("pmDisplays"));
    pmDisplays->addActions({acDisplayData, acSize, acAddress, acBrightness});
    pmDisplays->addSeparator();
    pmDisplays->addActions({acDelete, acErase});
    connect(lvDisplays, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { pmDisplays->popup(lvDisplays->viewport()->mapToGlobal(at)); });
    // Double-clicking a row opens its data dialog through the same action as the toolbar.
    connect(lvDisplays, &QTreeWidget::itemDoubleClicked, this, [this] { acDisplayData->trigger(); });
    // Only the icons follow the selection; the enabled state depends on the row count alone and is
    // updated in RefreshList.
    connect(lvDisplays, &QTreeWidget::itemSelectionChanged, this,
            [this] { UpdateActionIcons(SelectedIndex()); });

    TranslateControl(DM->LanguageChanger, this, objectName());
    // The rows are filled at once from DM->Displays, so the window opens on the list as loaded.
    RefreshList();
}

// Each time the window is shown it makes its own topic the current help topic.
void TfDisplayList::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    DM->ShowHelpTopic(objectName());
}

void TfDisplayList::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Long captions (French) take two lines rather than hide commands behind the overflow.
    const int room =
        contentsRect().width() - layout()->contentsMargins().left() - layout()->contentsMargins().right();
    for (QToolBar *bar : {ToolBar1, ToolBar2})
        FitToolBarCaptions(bar, room);
}

void TfDisplayList::RefreshList(int chosen)
{
    // The row, not its display: the display may just have been deleted.
    const QList<QTreeWidgetItem *> selected = lvDisplays->selectedItems();
    // The row position of the old selection, -1 when there is none; RowAfterRefresh combines it
    // with the new row count and chosen.
    const int previous = selected.isEmpty() ? -1 : lvDisplays->indexOfTopLevelItem(selected.first());
    // Painting stays off while the list is cleared and refilled, and is turned back on before the
    // icons and actions are updated.
    lvDisplays->setUpdatesEnabled(false);
    {
        // The icons follow the row selected at the end, not each step of the rebuilding.
        const QSignalBlocker quiet(lvDisplays);
        lvDisplays->clear();
        for (size_t i = 0; i < DM->Displays.size(); ++i) {
            auto *item = new QTreeWidgetItem(lvDisplays);
            WriteDisplayRow(item, DM->Displays[i]);
            // Row i stores i; the rows are rebuilt from scratch each time, so the stored indices
            // stay in step with DM->Displays after any erase or append.
            item->setData(DisplayRow::Name, IndexRole, int(i));
        }
        const int row = RowAfterRefresh(previous, lvDisplays->topLevelItemCount(), chosen);
        // A negative row leaves nothing selected.
        if (row >= 0) {
            lvDisplays->setCurrentItem(lvDisplays->topLevelItem(row));
            lvDisplays->scrollToItem(lvDisplays->currentItem());
        }
    }
    // Columns are sized once all rows are in, while painting is still off.
    AutoSizeListViewColumns(lvDisplays);
    lvDisplays->setUpdatesEnabled(true);
    // Needed here because the signal blocker kept itemSelectionChanged from updating the icons
    // during the rebuild.
    UpdateActionIcons(SelectedIndex());
    UpdateActions();
}

void TfDisplayList::UpdateActions()
{
    const int rows = lvDisplays->topLevelItemCount();
    // The rule comes from DisplayListActionEnabled through the action's object name, so renaming
    // an action changes which rule applies to it.
    for (QAction *action : m_actions)
        action->setEnabled(DisplayListActionEnabled(action->objectName(), rows));
}

void TfDisplayList::UpdateActionIcons(int row)
{
    // Any row outside the list, -1 included, counts as no display, so both icons keep their normal
    // form.
    const bool known = row >= 0 && size_t(row) < DM->Displays.size();
    const TPX5Display *display = known ? &DM->Displays[size_t(row)] : nullptr;
    const bool addressesMissing = display && !display->AddressesComplete();
    // The kind counts as missing when either the display type or the board type is unset.
    const bool kindMissing = display && (display->DisplayType == edtNone || display->BoardType == ebtNone);
    acAddress->setIcon(DM->il32x32.Icon(addressesMissing ? imAddressWarning : imAddress));
    acSize->setIcon(DM->il32x32.Icon(kindMissing ? imSizeWarning : imSize));
}

int TfDisplayList::SelectedIndex() const
{
    const QList<QTreeWidgetItem *> selected = lvDisplays->selectedItems();
    if (selected.isEmpty())
        return -1;
    // The stored index is checked against the list again, so a row that no longer matches yields
    // -1 rather than an index past the end.
    const int index = selected.first()->data(DisplayRow::Name, IndexRole).toInt();
    return index >= 0 && size_t(index) < DM->Displays.size() ? index : -1;
}

void TfDisplayList::SaveAndRefresh(int chosen)
{
    DM->SaveDisplays();
    RefreshList(chosen);
}

void TfDisplayList::SaveAndSelectAdded(size_t countBefore)
{
    // For example, with 5 displays before and 2 added, row 5 (the first new one) is chosen; if
    // nothing was added, -1 keeps the selection by index.
    SaveAndRefresh(DM->Displays.size() > countBefore ? int(countBefore) : -1);
}

TPX5Display *TfDisplayList::SelectedDisplay() const
{
    const int index = SelectedIndex();
    // The pointer goes into DM->Displays and becomes stale once that list grows or loses an
    // element, so callers use it before any such change.
    return index < 0 ? nullptr : &DM->Displays[size_t(index)];
}

bool TfDisplayList::RunCommand(const TPX5Display &display, uint8_t command, std::vector<uint8_t> payload,
                               size_t receiveSize, std::vector<uint8_t> *received)
{
    // The sending window is modal: exec returns after the command has ended, and Succeeded gives
    // the outcome.
    TfSending sending(this, nullptr, command);
    sending.SetSenderSeams(m_seams);
    sending.SetHostPort(display.IP, uint16_t(display.Port));
    sending.SendBuffer = std::move(payload);
    // The answer buffer is sized in advance to receiveSize zero bytes; 0 means no answer is
    // expected.
    sending.ReceiveBuffer.assign(receiveSize, 0);
    sending.exec();
    // received is written only after a success, so a failed command leaves the caller's buffer as
    // it was.
    if (sending.Succeeded && received)
        *received = sending.ReceiveBuffer;
    return sending.Succeeded;
}

bool TfDisplayList::KindRefused(const TPX5Display &display)
{
    if (display.DisplayType != edtNone)
        return false;
    ShowErrorMessage(LngMessages[MsgIncorrectType]);
    return true;
}

void TfDisplayList::acFindDevicesExecute()
{
    TfAutoFillDisplays search(this);
    search.SetSenderSeams(m_seams);
    // When set, m_searchSetUp prepares the search before the dialog runs.
    if (m_searchSetUp)
        m_searchSetUp(search.DeviceSearch());
    if (search.exec() != QDialog::Accepted)
        return;
    // Ticked results are appended at the end, so before is the index of the first of them.
    const size_t before = DM->Displays.size();
    for (TPX5Display &found : search.TickedDisplays())
        DM->Displays.push_back(std::move(found));
    SaveAndSelectAdded(before);
}

void TfDisplayList::acCreatorExecute()
{
    // The wizard fills a display of its own; nothing joins the list after Cancel.
    std::optional<TPX5Display> created = TfDisplaysCreator::CreateDisplay(this);
    if (!created)
        return;
    DM->Displays.push_back(std::move(*created));
    // The argument is the new display's own index, so that display becomes the selected row.
    SaveAndSelectAdded(DM->Displays.size() - 1);
}

void TfDisplayList::acAddExecute()
{
    TfDisplayInfo dialog(this, true);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Only the name, address and port come from the dialog; the rest of the record keeps its
    // defaults.
    TPX5Display display;
    display.Name = dialog.DisplayName();
    display.IP = dialog.Address();
    display.Port = dialog.Port();
    DM->Displays.push_back(std::move(display));
    SaveAndSelectAdded(DM->Displays.size() - 1);
}

void TfDisplayList::acDeleteExecute()
{
    const int index = SelectedIndex();
    // The question names the display; anything but Yes, or no selection, leaves the list
    // unchanged.
    if (index < 0 ||
        AskYesNo(FormatMessageTexts(MsgDeleteDisplayQuestion, {DisplayTitle(DM->Displays[size_t(index)])})) !=
            eAnswer::Yes)
        return;
    // Erasing shifts later displays down by one; the rebuild renumbers the rows from the list.
    DM->Displays.erase(DM->Displays.begin() + index);
    SaveAndRefresh();
}

void TfDisplayList::acDuplicateExecute()
{
    const TPX5Display *display = SelectedDisplay();
    if (!display)
        return;
    // A copy first: the list may move its elements as it grows.
    const TPX5Display copy = *display;
    DM->Displays.push_back(copy);
    SaveAndSelectAdded(DM->Displays.size() - 1);
}

void TfDisplayList::acDisplayDataExecute()
{
    TPX5Display *display = SelectedDisplay();
    if (!display)
        return;
    TfDisplayInfo dialog(this, true);
    // The dialog is seeded with the display's current values, which it overwrites only on Confirm.
    dialog.SetValues(display->Name, display->IP, display->Port);
    if (dialog.exec() != QDialog::Accepted)
        return;
    display->Name = dialog.DisplayName();
    display->IP = dialog.Address();
    display->Port = dialog.Port();
    SaveAndRefresh();
}

void TfDisplayList::acSizeExecute()
{
    TPX5Display *display = SelectedDisplay();
    if (!display)
        return;
    TfDisplaysKindAndSize dialog(this, true);
    dialog.SetValues(display->Width, display->Height, display->DisplayType, display->BoardType);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const int width = dialog.GetWidth();
    const int height = dialog.GetHeight();
    const auto kind = uint8_t(dialog.GetKind());
    const auto boardType = uint8_t(dialog.GetBoardType());
    // The same values would rebuild the addressing for nothing.
    if (display->HasGeometry(width, height, kind, boardType) ||
        !display->SetGeometry(width, height, kind, boardType))
        return;
    SaveAndRefresh();
}

void TfDisplayList::acAddressExecute()
{
    TPX5Display *display = SelectedDisplay();
    // A display without a kind is refused before the dialog opens.
    if (!display || KindRefused(*display))
        return;
    TfDisplayAdresses dialog(this, true);
    dialog.LoadDisplay(*display);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // StoreGrid writes the edited grid into the dialog's copy of the display, and that copy then
    // replaces the one in the list.
    dialog.StoreGrid();
    *display = dialog.Display();
    SaveAndRefresh();
}

void TfDisplayList::acBrightnessExecute()
{
    TPX5Display *display = SelectedDisplay();
    if (!display)
        return;
    TfDisplayBrightness dialog(this, true);
    // The dialog works on its own copy, which is written back only on Confirm.
    dialog.Display = *display;
    dialog.LoadFromDisplay();
    if (dialog.exec() != QDialog::Accepted)
        return;
    dialog.StoreToDisplay();
    *display = dialog.Display;
    // The list is saved but not rebuilt, so the rows and icons stay as they were.
    DM->SaveDisplays();
}

void TfDisplayList::acExportExecute()
{
    TfExpImpDisplays::Export(this, DM->Displays);
}

void TfDisplayList::acImportExecute()
{
    const size_t before = DM->Displays.size();
    // When Import reports true the list is saved, and the display at index before is selected if
    // the list grew.
    if (TfExpImpDisplays::Import(this, DM->Displays))
        SaveAndSelectAdded(before);
}

void TfDisplayList::acDownloadExecute()
{
    TPX5Display *display = SelectedDisplay();
    if (!display)
        return;
    std::vector<uint8_t> block;
    // The download expects an answer of exactly DisplayConfigBlockSize bytes.
    const bool received =
        RunCommand(*display, dcDownloadConfig, {}, DeviceBlocks::DisplayConfigBlockSize, &block);
    // Read into a copy: a block that does not read whole leaves the display as it was.
    TPX5Display read = *display;
    // A failed command and a block that does not parse give the same message.
    if (!received || read.ParseConfigBlock(block) != ercSuccess) {
        ShowErrorMessage(LngMessages[MsgUnableToDownload]);
        return;
    }
    *display = std::move(read);
    SaveAndRefresh();
}

void TfDisplayList::acUploadExecute()
{
    const TPX5Display *display = SelectedDisplay();
    if (!display)
        return;
    // BuildConfigUpload yields either a payload or a refusal text. When OpenAddressing is set, the
    // Addressing dialog opens at once on the same display.
    TConfigUpload upload = BuildConfigUpload(*display, DM->FontBitmaps);
    if (!upload.Ready()) {
        ShowErrorMessage(upload.Refusal);
        if (upload.OpenAddressing)
            acAddressExecute();
        return;
    }
    // The result is not used: nothing in the list changes after an upload.
    RunCommand(*display, dcUploadConfig, std::move(upload.Payload));
}

void TfDisplayList::acEraseExecute()
{
    const TPX5Display *display = SelectedDisplay();
    // Erasing asks first, as a warning; anything but Yes cancels.
    if (!display || AskYesNo(LngMessages[MsgEraseQuestion], eMessageKind::Warning) != eAnswer::Yes)
        return;
    RunCommand(*display, dcErase, ErasePayload());
}

void TfDisplayList::acSetDateTimeExecute()
{
    const TPX5Display *display = SelectedDisplay();
    if (!display || KindRefused(*display))
        return;
    // The dialog reads the time from the clock set through SetClock, the system clock unless
    // replaced.
    TfSetDateTime dialog(this, *m_clock);
    if (dialog.exec() != QDialog::Accepted)
        return;
    std::vector<uint8_t> payload;
    // Only the computer's own clock can lie outside the years the display keeps.
    if (!DateTimePayload(dialog.ChosenDateTime(), payload)) {
        ShowErrorMessage(LngMessages[MsgDateOutOfRange]);
        return;
    }
    RunCommand(*display, dcSetDateTime, std::move(payload));
}

void TfDisplayList::acIPSetExecute()
{
    TPX5Display *display = SelectedDisplay();
    // The list is saved and refreshed only when Run reports true.
    if (!display || !TfNetSettings::Run(this, *display, m_seams))
        return;
    SaveAndRefresh();
}

void TfDisplayList::acResetExecute()
{
    // Reset sends no payload and expects no answer.
    if (const TPX5Display *display = SelectedDisplay())
        RunCommand(*display, dcReset, {});
}

void TfDisplayList::acHelpExecute()
{
    // Help opens on this window's topic.
    DM->ShowHelpTopic(objectName());
    DM->ShowHelp();
}

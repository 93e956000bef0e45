#pragma once
// The list of displays: adding, deleting, duplicating, importing and exporting them, their
// per-display dialogs, the new-display wizard, the device search, and the device commands on the
// selected display (configuration upload and download, erase, date and time, reset), each
// through a modal sending window. Every confirmed change is saved to the display list file at
// once; the window keeps no displays of its own.

#include "devices/uTDataSender.h"
#include "platform/TClock.h"

#include <QDialog>
#include <cstdint>
#include <functional>
#include <vector>

class QAction;
class QMenu;
class QToolBar;
class QTreeWidget;
class TDeviceSearch;
class TPX5Display;

class TfDisplayList : public QDialog
{
    Q_OBJECT
public:
    explicit TfDisplayList(QWidget *owner);

    // Rebuilds the rows; the row chosen (when there is one) becomes the selected one, else the
    // selection stays by index.
    void RefreshList(int chosen = -1);
    void UpdateActions();
    // The icons of Addressing and Type and size for the display of the row; -1 for none.
    void UpdateActionIcons(int row);

    // How the sending windows of the commands wait and connect; tests shorten both.
    void SetSenderSeams(TSenderSeams seams) { m_seams = std::move(seams); }
    // The clock that the date and time come from.
    void SetClock(const IClock &clock) { m_clock = &clock; }
    // Prepares the device search before it sends its query; tests aim it at a simulator.
    void SetSearchSetUp(std::function<void(TDeviceSearch &)> setUp) { m_searchSetUp = std::move(setUp); }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void acFindDevicesExecute();
    void acCreatorExecute();
    void acAddExecute();
    void acDeleteExecute();
    void acDuplicateExecute();
    void acDisplayDataExecute();
    void acSizeExecute();
    void acAddressExecute();
    void acBrightnessExecute();
    void acExportExecute();
    void acImportExecute();
    void acDownloadExecute();
    void acUploadExecute();
    void acEraseExecute();
    void acSetDateTimeExecute();
    void acIPSetExecute();
    void acResetExecute();
    void acHelpExecute();

    // The index in the data module's list of the selected row's display; -1 for none.
    int SelectedIndex() const;
    void SaveAndRefresh(int chosen = -1);
    // After displays were appended to the list: saves it and selects the first of them, so that
    // the next action takes the display just added.
    void SaveAndSelectAdded(size_t countBefore);
    // The selected row's display; nullptr for none.
    TPX5Display *SelectedDisplay() const;
    // Shows a sending window for the command to the display. When receiveSize is not 0,
    // received takes the answer of so many bytes after a success. True for a success.
    bool RunCommand(const TPX5Display &display, uint8_t command, std::vector<uint8_t> payload,
                    size_t receiveSize = 0, std::vector<uint8_t> *received = nullptr);
    // A display without a kind cannot be addressed or told the time: refused with a message.
    static bool KindRefused(const TPX5Display &display);

    TSenderSeams m_seams;
    const IClock *m_clock = &SystemClock();
    std::function<void(TDeviceSearch &)> m_searchSetUp;

    QToolBar *ToolBar1;
    QToolBar *ToolBar2;
    QTreeWidget *lvDisplays;
    QMenu *pmDisplays;
    QAction *acFindDevices;
    QAction *acCreator;
    QAction *acAdd;
    QAction *acDelete;
    QAction *acDuplicate;
    QAction *acDisplayData;
    QAction *acSize;
    QAction *acAddress;
    QAction *acBrightness;
    QAction *acExport;
    QAction *acImport;
    QAction *acDownload;
    QAction *acUpload;
    QAction *acErase;
    QAction *acSetDateTime;
    QAction *acIPSet;
    QAction *acReset;
    QAction *acHelp;
    QAction *acCancel;
    std::vector<QAction *> m_actions;
};

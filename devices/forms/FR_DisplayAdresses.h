#pragma once
// The addressing editor: a grid with one cell per board position of a display, each holding the
// board's address and, as its colour, the controller port it is wired to. The display list window
// shows it as a dialog, the new-display wizard docks it as a page; both load a display, and after
// a confirmation call StoreGrid and take the result from Display(). It makes the real display
// show its addresses or its port division, and reads and writes addressing files.

#include "core/Utpx5display.h"
#include "core/forms/TDockableDialog.h"
#include "devices/Uaddressgrid.h"

#include <QPoint>
#include <cstdint>

class QAction;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QTableView;
class QToolBar;
class QToolButton;
class QWidget;
class TAddressGridModel;

class TfDisplayAdresses : public TDockableDialog
{
    Q_OBJECT
public:
    // As a dialog: sizeable border, Confirm and Cancel, Esc as Cancel, the owner window's place
    // and size. Otherwise a borderless page that its owner docks.
    TfDisplayAdresses(QWidget *owner, const bool &asDialog);

    void LoadDisplay(const TPX5Display &display);
    void StoreGrid();
    // The checks run by Confirm and by the wizard; an open cell editor is committed first.
    bool Validate();
    // Ends a running presentation on the real display.
    void HideAddresses();
    const TPX5Display &Display() const { return m_display; }

    // Every way a dialog closes ends a presentation first.
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildPortActions();
    void acOkExecute();
    void acCancelExecute();
    void acImportExecute();
    void acExportExecute();
    void acShowAllPortsExecute();
    void acP1Execute(const QAction *action);
    void acSP1Execute(const QAction *action);
    void acSelectAllExecute();
    void acHelpExecute();
    bool SGKeyDown(QKeyEvent *event);
    void SGClick();
    void SGDblClick(const QPoint &position);
    void SGMouseMove(const QPoint &position);
    void SGTopLeftChanged();
    bool edCellKeyPress(QKeyEvent *event);

    // The Shift + digit shortcut of a show-port action, taken from the key rather than from the
    // text it produces; true when it started a presentation.
    bool ShowPortShortcut(const QKeyEvent *event);
    void ShowOnDisplay(uint8_t payload);
    void OpenEditor(int column, int row);
    void CommitEditor();
    void CloseEditor();
    TCellRect Selection() const;
    void SelectCell(int column, int row);
    void CellsChanged();
    // The file picked in a save or open dialog for addressing files; empty when cancelled.
    QString ChooseFile(bool save);

    TPX5Display m_display;
    TAddressGrid m_grid;
    int m_currentPort = TAddressGrid::NoPort;
    int m_editColumn = -1;
    int m_editRow = -1;
    QPoint m_lastMouse{-1, -1};
    bool m_presenting = false;

    TAddressGridModel *m_model;
    QToolBar *ToolBar1;
    QToolButton *ToolButton4;
    QMenu *pmShowAddresses;
    QToolBar *tbPorts;
    QLabel *lbDesc;
    QTableView *SG;
    QLabel *lbStatus;
    QWidget *pBottom;
    QLineEdit *edCell;
    QAction *acOk;
    QAction *acCancel;
    QAction *acImport;
    QAction *acExport;
    QAction *acShowAllPorts;
    QAction *acHelp;
    QAction *acSelectAll;
    QAction *acShowPorts[8];
};

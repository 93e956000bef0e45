/*
 * Edits a display's board addresses in a grid and can make the display itself show them.
 * LoadDisplay copies the display into m_grid, which the table model and cell delegate read. Keys,
 * the clipboard, the in-place editor edCell and the port actions change m_grid, and each change
 * calls CellsChanged so the model refreshes. Grid cells are 1-based (column, row) while model
 * indexes are 0-based, hence the +1 and -1 throughout. Show actions send dcShowAddresses through a
 * sending window and set m_presenting, so HideAddresses can switch the display back when the
 * dialog closes.
 */
#include "devices/forms/FR_DisplayAdresses.h"

#include "core/Uglobaldefs.h"
#include "core/Ulngmessages.h"
#include "core/Umsgroutines.h"
#include "core/forms/Ufiledialogcolumns.h"
#include "core/forms/Uformactions.h"
#include "core/forms/Uicons.h"
#include "core/forms/Utformtranslator.h"
#include "core/forms/uDM.h"
#include "devices/Uaddressfile.h"
#include "devices/Udevicecodes.h"
#include "devices/forms/FR_Sending.h"
#include "devices/forms/Uaddressgridview.h"

#include <QAction>
#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <climits>

namespace {
constexpr int MsgPort = 272;
constexpr int MsgFileFilter = 160;
// Cells have a fixed size: both headers use Fixed resize mode with these defaults.
constexpr int CellWidth = 70;
constexpr int CellHeight = 20;
constexpr int PortIconSize = 16;
// Images of the large list, shared with the display list.
constexpr int ImageHelp = 19, ImageImport = 20, ImageExport = 21;
constexpr int MenuIconSize = 10;
const QColor Cream{255, 251, 240};
// The save dialog appends this suffix when the typed name has none.
const QString FileSuffix = QStringLiteral("tvxpx5a");
// The caption of the drop-down button while a port is shown: the same in every language.
const QString ShowingPortCaption = QStringLiteral("Pokaż adresy - port ");
// Keycodes of the keys 1 to 8 of the digit row under xkb (X11 and Wayland), whatever the layout
// makes of them with Shift.
constexpr quint32 DigitRowFirstKeycode = 10;

// A square filled with the port's colour and given a grey border drawn at size - 1, so the border
// stays inside the pixmap; 16 pixels for the toolbar, 10 for the menu.
QIcon PortIcon(uint8_t port, int size)
{
    QPixmap square(size, size);
    square.fill(PortColor(port));
    QPainter painter(&square);
    painter.setPen(Qt::gray);
    painter.drawRect(0, 0, size - 1, size - 1);
    return QIcon(square);
}

// Qt gives a letter key the same code whatever its case, so a and A both yield A; any other key
// yields a null QChar, which SGKeyDown ignores.
QChar TypedCharacter(int key)
{
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return QChar('0' + (key - Qt::Key_0));
    if (key >= Qt::Key_A && key <= Qt::Key_F)
        return QChar('A' + (key - Qt::Key_A));
    return QChar();
}

// SGKeyDown hands these keys back to the table, so they move the current cell or leave the grid
// instead of being typed.
bool IsGridNavigationKey(int key)
{
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
        return true;
    default:
        return false;
    }
}

// Exactly one hex character; empty text, as from a key that types nothing, does not match.
bool IsHexCharacter(const QString &text)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]$"));
    return hex.match(text).hasMatch();
}
} // namespace

TfDisplayAdresses::TfDisplayAdresses(QWidget *owner, const bool &asDialog) : TDockableDialog(owner, asDialog)
{
    setObjectName(QStringLiteral("fDisplayAdresses"));
    m_model = new TAddressGridModel(m_grid, this);

    acImport = MakeAction(this, "acImport");
    acImport->setIcon(DM->il32x32.Icon(ImageImport));
    acExport = MakeAction(this, "acExport");
    acExport->setIcon(DM->il32x32.Icon(ImageExport));
    acShowAllPorts = MakeAction(this, "acShowAllPorts");
    acShowAllPorts->setIcon(ResourceIcon("show_ports"));
    acHelp = MakeAction(this, "acHelp");
    acHelp->setIcon(DM->il32x32.Icon(ImageHelp));
    acOk = MakeAction(this, "acOk");
    acCancel = MakeAction(this, "acCancel");
    acSelectAll = MakeAction(this, "acSelectAll");
    // The shortcut lives on the window; SGKeyDown also matches SelectAll, for when the table has
    // focus.
    acSelectAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    addAction(acSelectAll);
    connect(acImport, &QAction::triggered, this, &TfDisplayAdresses::acImportExecute);
    connect(acExport, &QAction::triggered, this, &TfDisplayAdresses::acExportExecute);
    connect(acShowAllPorts, &QAction::triggered, this, &TfDisplayAdresses::acShowAllPortsExecute);
    connect(acHelp, &QAction::triggered, this, &TfDisplayAdresses::acHelpExecute);
    connect(acOk, &QAction::triggered, this, &TfDisplayAdresses::acOkExecute);
    connect(acCancel, &QAction::triggered, this, &TfDisplayAdresses::acCancelExecute);
    connect(acSelectAll, &QAction::triggered, this, &TfDisplayAdresses::acSelectAllExecute);

    auto *layout = new QVBoxLayout(this);
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ToolBar1->addAction(acImport);
    ToolBar1->addAction(acExport);
    pmShowAddresses = new QMenu(this);
    pmShowAddresses->setObjectName(QStringLiteral("pmShowAddresses"));
    ToolButton4 = new QToolButton(ToolBar1);
    ToolButton4->setObjectName(QStringLiteral("ToolButton4"));
    ToolButton4->setIcon(ResourceIcon("show_addresses"));
    ToolButton4->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // A click on the button itself opens the menu below it.
    ToolButton4->setPopupMode(QToolButton::InstantPopup);
    ToolButton4->setMenu(pmShowAddresses);
    ToolBar1->addWidget(ToolButton4);
    ToolBar1->addAction(acShowAllPorts);
    ToolBar1->addAction(acHelp);
    layout->addWidget(ToolBar1);

    tbPorts = new QToolBar(this);
    tbPorts->setObjectName(QStringLiteral("tbPorts"));
    tbPorts->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tbPorts->setIconSize(QSize(PortIconSize, PortIconSize));
    layout->addWidget(tbPorts);
    lbDesc = new QLabel(this);
    lbDesc->setObjectName(QStringLiteral("lbDesc"));
    lbDesc->setAlignment(Qt::AlignCenter);
    lbDesc->setStyleSheet(QStringLiteral("color: blue;"));
    layout->addWidget(lbDesc);

    SG = new QTableView(this);
    SG->setObjectName(QStringLiteral("SG"));
    SG->setModel(m_model);
    SG->setItemDelegate(new TAddressCellDelegate(m_grid, SG));
    SG->setFont(QFont(QStringLiteral("Verdana"), font().pointSize()));
    SG->setSelectionMode(QAbstractItemView::ContiguousSelection);
    // The table's own editors never open; editing goes through edCell, opened by F2 or a double
    // click.
    SG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SG->setTabKeyNavigation(false);
    for (QHeaderView *header : {SG->horizontalHeader(), SG->verticalHeader()})
        header->setSectionResizeMode(QHeaderView::Fixed);
    SG->horizontalHeader()->setDefaultSectionSize(CellWidth);
    SG->verticalHeader()->setMinimumSectionSize(CellHeight);
    SG->verticalHeader()->setDefaultSectionSize(CellHeight);
    QPalette palette = SG->palette();
    palette.setColor(QPalette::Base, Cream);
    SG->setPalette(palette);
    // Tracking lets moves without a pressed button reach the filter, which keeps the status line
    // in step with the cell under the mouse.
    SG->viewport()->setMouseTracking(true);
    // Key presses are filtered on the table, and mouse events on its viewport, where they arrive.
    SG->installEventFilter(this);
    SG->viewport()->installEventFilter(this);
    // Scrolling commits an open editor, because edCell is placed once over a cell and does not
    // move with the scrolled contents.
    connect(SG->horizontalScrollBar(), &QScrollBar::valueChanged, this, &TfDisplayAdresses::SGTopLeftChanged);
    connect(SG->verticalScrollBar(), &QScrollBar::valueChanged, this, &TfDisplayAdresses::SGTopLeftChanged);
    layout->addWidget(SG, 1);
    lbStatus = new QLabel(this);
    lbStatus->setObjectName(QStringLiteral("lbStatus"));
    lbStatus->setStyleSheet(QStringLiteral("color: blue;"));
    layout->addWidget(lbStatus);

    pBottom = new QWidget(this);
    pBottom->setObjectName(QStringLiteral("pBottom"));
    auto *buttons = new QHBoxLayout(pBottom);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch(1);
    buttons->addWidget(MakeActionButton(pBottom, "btnOk", acOk));
    buttons->addWidget(MakeActionButton(pBottom, "btnCancel", acCancel));
    layout->addWidget(pBottom);

    // As a child of the viewport, the editor can take visualRect's viewport coordinates directly.
    edCell = new QLineEdit(SG->viewport());
    edCell->setObjectName(QStringLiteral("edCell"));
    edCell->hide();
    edCell->setMaxLength(TAddressGrid::AddressLength);
    edCell->setAlignment(Qt::AlignCenter);
    // Whatever reaches it, typed, pasted or dropped, stays a hex address.
    edCell->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Fa-f]{0,6}")), edCell));
    // textEdited comes only from user edits, not from setText, so uppercasing does not fire it
    // again; the caret is put back because setText moves it to the end.
    connect(edCell, &QLineEdit::textEdited, edCell, [this](const QString &text) {
        const int caret = edCell->cursorPosition();
        edCell->setText(text.toUpper());
        edCell->setCursorPosition(caret);
    });
    edCell->installEventFilter(this);

    BuildPortActions();
    // As a docked page it has no OK and Cancel and no outer margins.
    if (!asDialog) {
        pBottom->hide();
        layout->setContentsMargins(0, 0, 0, 0);
        // The window that docks this page does not translate it again.
        MarkSelfTranslating(this);
    }
    TranslateControl(DM->LanguageChanger, this, objectName());
    // As a dialog it takes the geometry of the owner's window, or 960 by 600 without an owner.
    if (asDialog) {
        setSizeGripEnabled(true);
        if (owner)
            setGeometry(owner->window()->geometry());
        else
            resize(960, 600);
    }
}

void TfDisplayAdresses::BuildPortActions()
{
    // For port 2, for example: acP3 with data 2 sets selected cells to that port, and acSP3 with
    // data 3 and shortcut Shift+3 shows that port's addresses.
    for (uint8_t port = 0; port < GlobalDefs::OutputCount; ++port) {
        const int n = port + 1;
        const QString caption = LngMessages[MsgPort] + QLatin1Char(' ') + QString::number(n);
        QAction *set = MakeAction(this, QStringLiteral("acP%1").arg(n).toLatin1().constData(), caption);
        set->setIcon(PortIcon(port, PortIconSize));
        set->setData(int(port));
        connect(set, &QAction::triggered, this, [this, set] { acP1Execute(set); });
        tbPorts->addAction(set);

        QAction *show = MakeAction(this, QStringLiteral("acSP%1").arg(n).toLatin1().constData(), caption);
        show->setIcon(PortIcon(port, MenuIconSize));
        show->setData(n);
        show->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key(Qt::Key_0 + n)));
        connect(show, &QAction::triggered, this, [this, show] { acSP1Execute(show); });
        pmShowAddresses->addAction(show);
        // The shortcut works while the menu is closed.
        addAction(show);
        // ShowPortShortcut triggers these by 0-based port.
        acShowPorts[port] = show;
    }
}

void TfDisplayAdresses::LoadDisplay(const TPX5Display &display)
{
    // An open editor is closed without committing, so its text is dropped before the grid is
    // replaced.
    CloseEditor();
    m_display = display;
    m_grid.Load(m_display);
    // The ports of a cross follow from its shape, except for the crosses of one module type.
    const bool portsChosen = !IsCross(display.DisplayType) || display.BoardType == ebtTVX12;
    tbPorts->setVisible(portsChosen);
    lbDesc->setVisible(portsChosen);
    m_model->Reload();
    // The top-left cell (1, 1) becomes current.
    SelectCell(1, 1);
}

void TfDisplayAdresses::StoreGrid()
{
    m_grid.Store(m_display);
}

// The editor is committed first, so typed text is checked too. A failure selects and focuses the
// offending cell; a missing-address warning is shown but still passes.
bool TfDisplayAdresses::Validate()
{
    CommitEditor();
    const TAddressCheck check = m_grid.Validate();
    if (!check.Passed) {
        ShowWarningMessage(check.Failure);
        SelectCell(check.Column, check.Row);
        SG->setFocus();
        return false;
    }
    if (!check.MissingWarning.isEmpty())
        ShowWarningMessage(check.MissingWarning);
    return true;
}

void TfDisplayAdresses::HideAddresses()
{
    // The off command is sent only after something was shown; done calls this, so closing switches
    // a presenting display back.
    if (!m_presenting)
        return;
    ShowOnDisplay(ShowAddressesOff);
    m_presenting = false;
}

void TfDisplayAdresses::done(int result)
{
    HideAddresses();
    TDockableDialog::done(result);
}

// A modal, blocking send of one byte to the loaded display's address: a port number 1 to 8, or
// ShowAddressesAllPorts or ShowAddressesOff. Its outcome is not checked here.
void TfDisplayAdresses::ShowOnDisplay(uint8_t payload)
{
    TfSending sending(this, nullptr, dcShowAddresses);
    sending.SetHostPort(m_display.IP, uint16_t(m_display.Port));
    sending.SendBuffer = {payload};
    sending.exec();
}

void TfDisplayAdresses::showEvent(QShowEvent *event)
{
    TDockableDialog::showEvent(event);
    DM->ShowHelpTopic(objectName());
    if (SG->isEnabled())
        SG->setFocus();
}

void TfDisplayAdresses::keyPressEvent(QKeyEvent *event)
{
    // Shift+digit also works while neither the table nor the editor has focus.
    if (!ShowPortShortcut(event))
        TDockableDialog::keyPressEvent(event);
}

// A true result from a key handler consumes the key. Mouse events on the viewport are only
// observed and still reach the base filter, and Leave passes a point outside every cell, which
// clears the status line.
bool TfDisplayAdresses::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == SG && event->type() == QEvent::KeyPress)
        return SGKeyDown(static_cast<QKeyEvent *>(event));
    if (watched == edCell && event->type() == QEvent::KeyPress)
        return edCellKeyPress(static_cast<QKeyEvent *>(event));
    if (watched == SG->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            SGClick();
            break;
        case QEvent::MouseButtonDblClick:
            SGDblClick(static_cast<QMouseEvent *>(event)->position().toPoint());
            break;
        case QEvent::MouseMove:
            SGMouseMove(static_cast<QMouseEvent *>(event)->position().toPoint());
            break;
        case QEvent::Leave:
            SGMouseMove(QPoint(-1, -1));
            break;
        default:
            break;
        }
    }
    return TDockableDialog::eventFilter(watched, event);
}

bool TfDisplayAdresses::ShowPortShortcut(const QKeyEvent *event)
{
    // Shift must be the only modifier; the keypad flag is ignored.
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::ShiftModifier)
        return false;
    int n = 0;
    // When the layout does not give a digit with Shift, the native scan code decides: scan code 12
    // gives n = 12 - 10 + 1 = 3. Other keys give n = 0 and are not handled.
    if (event->key() >= Qt::Key_1 && event->key() <= Qt::Key_8)
        n = event->key() - Qt::Key_0;
    else if (const quint32 code = event->nativeScanCode();
             code >= DigitRowFirstKeycode && code < DigitRowFirstKeycode + GlobalDefs::OutputCount)
        n = int(code - DigitRowFirstKeycode) + 1;
    if (n == 0)
        return false;
    acShowPorts[n - 1]->trigger();
    return true;
}

bool TfDisplayAdresses::SGKeyDown(QKeyEvent *event)
{
    if (ShowPortShortcut(event))
        return true;
    // Every operation below anchors on the top-left cell of the selected area.
    const TCellRect area = Selection();
    const int c = area.Left;
    const int r = area.Top;
    const int key = event->key();
    // Returning false hands the key to the table's own handling.
    if (!m_grid.Contains(c, r) || IsGridNavigationKey(key))
        return false;
    // Delete clears the whole selected area, not just its top-left cell.
    if (key == Qt::Key_Delete) {
        m_grid.Clear(area);
        CellsChanged();
    } else if (event->matches(QKeySequence::SelectAll)) {
        acSelectAll->trigger();
    } else if (event->matches(QKeySequence::Copy)) {
        QGuiApplication::clipboard()->setText(m_grid.CopyText(area));
    } else if (event->matches(QKeySequence::Paste)) {
        const QString text = QGuiApplication::clipboard()->text();
        QString error;
        // An empty clipboard is consumed without change or message.
        if (text.isEmpty())
            return true;
        if (!m_grid.Paste(c, r, text, error))
            ShowErrorMessage(error);
        else
            CellsChanged();
    } else if (m_grid.IsEmptyCell(c, r)) {
        // A corner of a cross takes no typing.
    } else if (key == Qt::Key_F2) {
        OpenEditor(c, r);
    } else if (key == Qt::Key_Backspace) {
        if (m_grid.Backspace(c, r))
            CellsChanged();
    } else if (!(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        if (const QChar typed = TypedCharacter(key);
            !typed.isNull() && m_grid.Type(c, r, typed, m_currentPort))
            CellsChanged();
    }
    // Every other key is consumed even when nothing changed, so the table's own key handling never
    // runs on it.
    return true;
}

void TfDisplayAdresses::SGClick()
{
    CommitEditor();
}

void TfDisplayAdresses::SGDblClick(const QPoint &position)
{
    const QModelIndex index = SG->indexAt(position);
    // Model indexes are 0-based; the grid takes 1-based cells.
    if (index.isValid())
        OpenEditor(index.column() + 1, index.row() + 1);
}

void TfDisplayAdresses::SGMouseMove(const QPoint &position)
{
    // Repeated moves to the same point skip the status update.
    if (position == m_lastMouse)
        return;
    m_lastMouse = position;
    const QModelIndex index = SG->indexAt(position);
    lbStatus->setText(index.isValid() ? m_grid.StatusText(index.column() + 1, index.row() + 1) : QString());
}

void TfDisplayAdresses::SGTopLeftChanged()
{
    CommitEditor();
}

bool TfDisplayAdresses::edCellKeyPress(QKeyEvent *event)
{
    if (ShowPortShortcut(event))
        return true;
    // True swallows the key; false lets the line edit handle it.
    switch (event->key()) {
    case Qt::Key_Enter:
    case Qt::Key_Return:
        CommitEditor();
        return true;
    case Qt::Key_Escape:
        // Escape closes without writing, so the cell keeps its old address.
        CloseEditor();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const int column = m_editColumn;
        const int row = m_editRow + (event->key() == Qt::Key_Up ? -1 : 1);
        // At the first or last row the editor stays open and the key is swallowed.
        if (row >= 1 && row <= m_grid.Rows()) {
            CommitEditor();
            SelectCell(column, row);
        }
        return true;
    }
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        return false;
    default:
        break;
    }
    if (event->modifiers() & Qt::ControlModifier)
        return false; // the editor's own shortcuts; its validator keeps the text hex
    // Any other key whose text is not one hex character is swallowed, including keys with empty
    // text.
    return !IsHexCharacter(event->text());
}

void TfDisplayAdresses::OpenEditor(int column, int row)
{
    // Cells outside the grid and empty corners of a cross never get an editor.
    if (!m_grid.Contains(column, row) || m_grid.IsEmptyCell(column, row))
        return;
    const QModelIndex index = m_model->index(row - 1, column - 1);
    // Scrolling comes first, so visualRect gives the cell where it is now shown.
    SG->scrollTo(index);
    m_editColumn = column;
    m_editRow = row;
    // Over the cell and the grid lines around it.
    edCell->setGeometry(SG->visualRect(index).adjusted(-1, -1, 1, 1));
    edCell->setText(m_grid.Text(column, row));
    // The caret goes to the end with nothing selected.
    edCell->end(false);
    edCell->show();
    edCell->setFocus();
}

void TfDisplayAdresses::CommitEditor()
{
    if (edCell->isHidden())
        return;
    // The grid receives the text together with the current port; the model is refreshed after the
    // editor is hidden.
    m_grid.Commit(m_editColumn, m_editRow, edCell->text(), m_currentPort);
    CloseEditor();
    CellsChanged();
}

void TfDisplayAdresses::CloseEditor()
{
    if (edCell->isHidden())
        return;
    edCell->hide();
    // Focus goes back to the table, so keys reach SGKeyDown again.
    SG->setFocus();
}

TCellRect TfDisplayAdresses::Selection() const
{
    const QItemSelection selection = SG->selectionModel()->selection();
    // With nothing selected, the current cell forms a 1 by 1 area, and with no current cell the
    // default TCellRect is returned.
    if (selection.isEmpty()) {
        const QModelIndex current = SG->currentIndex();
        if (!current.isValid())
            return {};
        return {current.column() + 1, current.row() + 1, current.column() + 1, current.row() + 1};
    }
    // The bounding box of every range, turned 1-based: model columns 0 to 2 on row 1 give Left 1,
    // Top 2, Right 3, Bottom 2.
    TCellRect area{INT_MAX, INT_MAX, -1, -1};
    for (const QItemSelectionRange &range : selection) {
        area.Left = std::min(area.Left, range.left() + 1);
        area.Top = std::min(area.Top, range.top() + 1);
        area.Right = std::max(area.Right, range.right() + 1);
        area.Bottom = std::max(area.Bottom, range.bottom() + 1);
    }
    return area;
}

void TfDisplayAdresses::SelectCell(int column, int row)
{
    const QModelIndex index = m_model->index(row - 1, column - 1);
    // A cell outside the model is ignored.
    if (!index.isValid())
        return;
    SG->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    SG->scrollTo(index);
}

void TfDisplayAdresses::CellsChanged()
{
    m_model->CellsChanged();
}

QString TfDisplayAdresses::ChooseFile(bool save)
{
    // A new dialog each time, so that it always starts in the documents folder.
    QFileDialog dialog(this);
    dialog.setObjectName(save ? QStringLiteral("SaveDialog") : QStringLiteral("OpenDialog"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(FileSuffix);
    dialog.setDirectory(DM->DocumentsDir);
    dialog.setNameFilter(ConvertFileFilter(LngMessages[MsgFileFilter]));
    // A cancelled dialog, or one with no file chosen, gives an empty path, which callers treat as
    // no action.
    if (ExecFileDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().front();
}

void TfDisplayAdresses::acOkExecute()
{
    if (Validate())
        accept();
}

void TfDisplayAdresses::acCancelExecute()
{
    reject();
}

void TfDisplayAdresses::acImportExecute()
{
    CommitEditor();
    const QString path = ChooseFile(false);
    if (path.isEmpty())
        return;
    std::vector<TBoard> boards;
    QString error;
    // If loading fails, the grid and m_display are left as they were; on success, the file's
    // boards replace m_display.Boards.
    if (!LoadAddressFile(path, m_display, boards, error)) {
        ShowErrorMessage(error);
        return;
    }
    m_display.Boards = std::move(boards);
    m_grid.Load(m_display);
    CellsChanged();
}

void TfDisplayAdresses::acExportExecute()
{
    CommitEditor();
    const QString path = ChooseFile(true);
    if (path.isEmpty())
        return;
    // What the grid shows, typed addresses included, not the addressing as it was loaded.
    TPX5Display shown = m_display;
    m_grid.Store(shown);
    QString error;
    if (!SaveAddressFile(path, DM->AppVersion, shown, error))
        ShowErrorMessage(error);
}

void TfDisplayAdresses::acShowAllPortsExecute()
{
    // Presenting is set before the send, whatever its outcome, so closing later sends the off
    // command.
    m_presenting = true;
    ShowOnDisplay(ShowAddressesAllPorts);
}

void TfDisplayAdresses::acP1Execute(const QAction *action)
{
    // The action's data is the 0-based port, applied to the whole selected area.
    m_grid.SetAreaPort(Selection(), uint8_t(action->data().toInt()));
    CellsChanged();
}

void TfDisplayAdresses::acSP1Execute(const QAction *action)
{
    // The data is the 1-based port, sent as the payload, while m_currentPort keeps n - 1 for
    // typing and committing. The caption is a fixed text followed by n.
    const int n = action->data().toInt();
    m_currentPort = n - 1;
    ToolButton4->setText(ShowingPortCaption + QString::number(n));
    m_presenting = true;
    ShowOnDisplay(uint8_t(n));
}

void TfDisplayAdresses::acSelectAllExecute()
{
    SG->selectAll();
}

void TfDisplayAdresses::acHelpExecute()
{
    // The topic is selected before the help is opened.
    DM->ShowHelpTopic(objectName());
    DM->ShowHelp();
}

/*
 * Runs the device search and lists what it finds. A non-spontaneous show clears the list and
 * starts m_search. Each DeviceFound answer adds a row: modal sending windows download the
 * display's configuration block and, if it parses, a state block whose byte 8 says whether a
 * composition is complete. Rows own their found display and can be ticked and renamed in the name
 * column, and a rename is copied back through itemChanged. m_handling and m_starting keep Start
 * disabled during a query and while an answer is handled, and TickedDisplays copies the displays
 * of the checked rows.
 */
#include "devices/forms/FR_AutoFillDisplays.h"

#include "core/Udeviceblocks.h"
#include "core/Uglobaldefs.h"
#include "core/Ulngmessages.h"
#include "core/Umsgroutines.h"
#include "core/forms/Uformactions.h"
#include "core/forms/Ulistviewhelpers.h"
#include "core/forms/Utformtranslator.h"
#include "core/forms/uDM.h"
#include "devices/Udevicecodes.h"
#include "devices/forms/FR_Sending.h"

#include <QAction>
#include <QMenu>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Three seconds after a query starts, FindTimer offers Start again, unless an answer is being
// handled at that moment.
constexpr int FindAgainMs = 3000;
// Column order of the list; ColumnCount sizes the tree and bounds the loop that colours a row.
enum eColumn
{
    lcName,
    lcAddress,
    lcPort,
    lcStatus,
    lcKind,
    lcSize,
    lcModule,
    ColumnCount
};

// A row owns what it found; deleting the row frees it.
class TPlaceholderItem : public QTreeWidgetItem
{
public:
    static constexpr int Type = QTreeWidgetItem::UserType + 1;
    TPlaceholderItem() : QTreeWidgetItem(Type) {}
    TLV_TPX5Display_Placeholder Placeholder;
};

// Gives the item as a TPlaceholderItem only when its type tag matches, and null for a null or any
// other item, so the static_cast only reaches rows made in UDPServerUDPRead.
TPlaceholderItem *PlaceholderItem(QTreeWidgetItem *item)
{
    return item && item->type() == TPlaceholderItem::Type ? static_cast<TPlaceholderItem *>(item) : nullptr;
}

// Statuses 0, 1 and 2 pick the three message indices in that order; any larger value is clamped to
// 2 and shares the last text.
QString StatusText(uint8_t status)
{
    static constexpr int Messages[] = {23, 63, 62};
    return LngMessages[Messages[std::min<uint8_t>(status, 2)]];
}

// Clamped the same way: black for complete, dark red (128, 0, 0) for no composition, red for no
// configuration.
QColor StatusColor(uint8_t status)
{
    static const QColor colors[] = {QColor(Qt::black), QColor(128, 0, 0), QColor(Qt::red)};
    return colors[std::min<uint8_t>(status, 2)];
}
} // namespace

TfAutoFillDisplays::TfAutoFillDisplays(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fAutoFillDisplays"));
    resize(760, 360);
    acStart = MakeAction(this, "acStart");
    acOk = MakeAction(this, "acOk");
    acCancel = MakeAction(this, "acCancel");
    acSelectAll = MakeAction(this, "acSelectAll");
    acUnselectAll = MakeAction(this, "acUnselectAll");
    acInvertSelection = MakeAction(this, "acInvertSelection");
    connect(acStart, &QAction::triggered, this, &TfAutoFillDisplays::acStartExecute);
    connect(acOk, &QAction::triggered, this, &QDialog::accept);
    connect(acCancel, &QAction::triggered, this, &QDialog::reject);
    connect(acSelectAll, &QAction::triggered, this,
            [this] { ChangeTicks(lvDisplays, lcName, eTickChange::TickAll); });
    connect(acUnselectAll, &QAction::triggered, this,
            [this] { ChangeTicks(lvDisplays, lcName, eTickChange::UntickAll); });
    connect(acInvertSelection, &QAction::triggered, this,
            [this] { ChangeTicks(lvDisplays, lcName, eTickChange::Invert); });

    auto *layout = new QVBoxLayout(this);
    lvDisplays = new QTreeWidget(this);
    lvDisplays->setObjectName(QStringLiteral("lvDisplays"));
    lvDisplays->setColumnCount(ColumnCount);
    lvDisplays->setRootIsDecorated(false);
    lvDisplays->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Only the name is edited, by a double click or F2.
    lvDisplays->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(lvDisplays, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { lvDisplays->editItem(item, lcName); });
    connect(lvDisplays, &QTreeWidget::itemChanged, this, &TfAutoFillDisplays::lvDisplaysEdited);
    lvDisplays->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lvDisplays, &QTreeWidget::customContextMenuRequested, this, &TfAutoFillDisplays::ShowContextMenu);
    // A widget-scoped F2 action fires only while the list has focus, and it edits the name of the
    // current row.
    auto *rename = new QAction(lvDisplays);
    rename->setShortcut(Qt::Key_F2);
    rename->setShortcutContext(Qt::WidgetShortcut);
    connect(rename, &QAction::triggered, this, [this] {
        if (QTreeWidgetItem *item = lvDisplays->currentItem())
            lvDisplays->editItem(item, lcName);
    });
    lvDisplays->addAction(rename);
    layout->addWidget(lvDisplays, 1);

    layout->addWidget(MakeButtonPanel(this, "pBottom", {{"btnStart", acStart}},
                                      {{"btnOk", acOk}, {"btnCancel", acCancel}}));
    // Start's action and its button, found by the object name MakeButtonPanel gave it, are enabled
    // and disabled together.
    m_starting = TBusyControls({acStart, findChild<QWidget *>(QStringLiteral("btnStart"))});

    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("pmDisplays"));
    menu->addActions({acSelectAll, acUnselectAll, acInvertSelection});

    FindTimer.setObjectName(QStringLiteral("FindTimer"));
    FindTimer.setSingleShot(true);
    FindTimer.setInterval(FindAgainMs);
    // A time-out and a rejected answer both end in AnswerHandled, which re-enables Start only when
    // no answer is being handled.
    connect(&FindTimer, &QTimer::timeout, this, &TfAutoFillDisplays::AnswerHandled);
    m_search.setObjectName(QStringLiteral("UDPServer"));
    connect(&m_search, &TDeviceSearch::DeviceFound, this, &TfAutoFillDisplays::UDPServerUDPRead);
    connect(&m_search, &TDeviceSearch::AnswerRejected, this, &TfAutoFillDisplays::AnswerHandled);
    TranslateControl(DM->LanguageChanger, this, QStringLiteral("fAutoFillDisplays"));
}

TfAutoFillDisplays::~TfAutoFillDisplays()
{
    // The search is also stopped here, not only in done, for a dialog that is destroyed without
    // being closed.
    m_search.Stop();
}

std::vector<TPX5Display> TfAutoFillDisplays::TickedDisplays() const
{
    std::vector<TPX5Display> displays;
    // Rows of any other item type are skipped, and so are unticked rows; each kept display is
    // copied out in row order.
    for (int r = 0; r < lvDisplays->topLevelItemCount(); ++r) {
        QTreeWidgetItem *item = lvDisplays->topLevelItem(r);
        if (TPlaceholderItem *row = PlaceholderItem(item); row && item->checkState(lcName) == Qt::Checked)
            displays.push_back(row->Placeholder.Display);
    }
    return displays;
}

void TfAutoFillDisplays::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only a show the program requests starts a search; a show coming from the window system, such
    // as restoring a minimised window, keeps the list.
    if (!event->spontaneous())
        acStartExecute();
}

void TfAutoFillDisplays::done(int result)
{
    // Stopping both before closing means that neither an answer nor a time-out reaches the
    // handlers of a dialog that has already finished.
    m_search.Stop();
    FindTimer.stop();
    QDialog::done(result);
}

void TfAutoFillDisplays::acStartExecute()
{
    // Ignored while an answer is handled, because that handler's sending windows run event loops
    // in which Start could otherwise be reached.
    if (m_handling)
        return;
    m_starting.SetEnabled(false);
    lvDisplays->clear();
    // If the search cannot start, Start is offered again at once, the timer is not started, and
    // the error text follows the message.
    if (!m_search.Start()) {
        ShowErrorMessage(LngMessages[410] + QStringLiteral(": ") + m_search.ErrorText());
        m_starting.SetEnabled(true);
        return;
    }
    FindTimer.start();
}

void TfAutoFillDisplays::AnswerHandled()
{
    if (!m_handling)
        m_starting.SetEnabled(true);
}

void TfAutoFillDisplays::UDPServerUDPRead(const QString &host, quint16 port)
{
    // While this is set, time-outs and rejected answers that arrive during the nested exec calls
    // leave Start disabled, and acStartExecute returns at once.
    m_handling = true;
    m_starting.SetEnabled(false);
    // The row starts with a default name and esNoConfiguration, which stay if the configuration
    // cannot be read.
    auto *row = new TPlaceholderItem;
    TLV_TPX5Display_Placeholder &found = row->Placeholder;
    found.Display.Name = LngMessages[167];
    found.Display.IP = host;
    found.Display.Port = port;

    TfSending sending(this, nullptr, dcDownloadConfig);
    sending.SetSenderSeams(m_seams);
    sending.SetHostPort(host, port);
    // The buffer is sized to the configuration block that is expected; Succeeded and
    // ParseConfigBlock together decide whether it counts.
    sending.ReceiveBuffer.assign(DeviceBlocks::DisplayConfigBlockSize, 0);
    sending.exec();
    // A block that does not read whole is no configuration; the display keeps its defaults.
    if (sending.Succeeded && found.Display.ParseConfigBlock(sending.ReceiveBuffer) == ercSuccess) {
        // The same window is reused for the state block. Complete needs an exact-size reply whose
        // byte 8 equals usComplete; any other reply gives esNoComposition.
        sending.Command = dcInfo;
        sending.ReceiveBuffer.assign(TDeviceState::Size, 0);
        sending.exec();
        const bool complete = sending.Succeeded &&
                              sending.ReceiveBuffer.size() == size_t(TDeviceState::Size) &&
                              sending.ReceiveBuffer[8] == usComplete;
        found.Status =
            complete ? TLV_TPX5Display_Placeholder::esComplete : TLV_TPX5Display_Placeholder::esNoComposition;
    }

    // The blocker lasts to the end of the method, so filling and adding the row never reaches
    // lvDisplaysEdited through itemChanged.
    const QSignalBlocker blocker(lvDisplays);
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsEditable);
    row->setCheckState(lcName, Qt::Checked);
    row->setText(lcName, found.Display.Name);
    row->setText(lcAddress, host);
    row->setText(lcPort, QString::number(port));
    row->setText(lcStatus, StatusText(found.Status));
    // Kind, size and module stay blank when no configuration was read.
    if (found.Status != TLV_TPX5Display_Placeholder::esNoConfiguration) {
        const TPX5Display &display = found.Display;
        row->setText(lcKind, DisplayTypeName(display.DisplayType));
        row->setText(lcSize,
                     DisplaySizeText(display.Width, display.Height, display.PixelWidth, display.PixelHeight));
        row->setText(lcModule, BoardTypeName(display.BoardType));
    }
    for (int c = 0; c < ColumnCount; ++c)
        row->setForeground(c, StatusColor(found.Status));
    lvDisplays->addTopLevelItem(row);
    // The name column keeps its width, so that an edited name does not move the others.
    const int nameWidth = lvDisplays->columnWidth(lcName);
    AutoSizeListViewColumns(lvDisplays);
    lvDisplays->setColumnWidth(lcName, std::max(nameWidth, lvDisplays->columnWidth(lcName)));
    // Each handled answer offers Start again, whether or not FindTimer has run out.
    m_handling = false;
    m_starting.SetEnabled(true);
}

void TfAutoFillDisplays::lvDisplaysEdited(QTreeWidgetItem *item, int column)
{
    // Only the name column is copied, into the display that TickedDisplays returns.
    if (TPlaceholderItem *row = PlaceholderItem(item); row && column == lcName)
        row->Placeholder.Display.Name = item->text(lcName);
}

void TfAutoFillDisplays::ShowContextMenu(const QPoint &at)
{
    // The menu made in the constructor is found by its object name and opens at the click, mapped
    // from viewport to screen coordinates.
    if (auto *menu = findChild<QMenu *>(QStringLiteral("pmDisplays")))
        menu->popup(lvDisplays->viewport()->mapToGlobal(at));
}

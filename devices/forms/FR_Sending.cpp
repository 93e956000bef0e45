/*
 * Builds and drives the sending window: it lays out the display list, a console, three progress
 * bars and the buttons, starts one TDataSender at a time, and turns each report the sender makes
 * through ISenderReport into a console line, a bar position or the end of the run. In upload mode
 * Start copies the ticked displays into m_sendDisplays and hands them with the composition to the
 * sender. In command mode a single-shot timer starts the sender once the window is shown. m_sender
 * serves as the busy flag: CreateSender sets it, Finished clears it, and closing, Esc, Start and
 * the destructor all test it.
 */
#include "devices/forms/FR_Sending.h"

#include "core/Uglobaldefs.h"
#include "core/Ulngmessages.h"
#include "core/Umsgroutines.h"
#include "core/Utcomposition.h"
#include "core/forms/Uformactions.h"
#include "core/forms/Ulistviewhelpers.h"
#include "core/forms/Utformtranslator.h"
#include "core/forms/uDM.h"
#include "devices/Udevicecodes.h"
#include "devices/Usendingconsole.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QProgressBar>
#include <QScreen>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Index into LngMessages of the error shown when Start finds a composition with no frames.
constexpr int MsgEmptyComposition = 189;
// Delay between showing the window in command mode and starting its sender in TimerTimer.
constexpr int StartDelayMs = 500;
constexpr int TimeColumnWidth = 150;
// Holds the row's index into DM->Displays, so a row still finds its display after filtering and
// when its texts are rewritten.
constexpr int DisplayRole = Qt::UserRole;
// Set only on console rows of a kind other than normal; it has the same value as DisplayRole but
// is used on the other list.
constexpr int KindRole = Qt::UserRole;
// Column order of lvDisplays; DisplayColumnCount sizes the view, so a new column must go before
// it.
enum eDisplayColumn
{
    dcName,
    dcAddress,
    dcPort,
    dcKind,
    dcSize,
    dcModule,
    DisplayColumnCount
};
// Images of the shared 16-pixel list for the console kinds normal, error, success and info.
constexpr int ConsoleImages[] = {7, 4, 5, 6};

// Shared setup for both lists: read-only, whole-row selection and no tree indent, since all rows
// are top-level.
QTreeWidget *MakeListView(QWidget *parent, const char *name, int columns, bool header)
{
    auto *view = new QTreeWidget(parent);
    view->setObjectName(QString::fromLatin1(name));
    // Given, the header need not measure every glyph of the font for it.
    view->header()->setMinimumSectionSize(16);
    view->setColumnCount(columns);
    view->setHeaderHidden(!header);
    view->setRootIsDecorated(false);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    return view;
}

QProgressBar *MakeBar(QWidget *parent, const char *name)
{
    auto *bar = new QProgressBar(parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setTextVisible(false);
    bar->setValue(0);
    bar->setStyleSheet(QStringLiteral("QProgressBar::chunk { background-color: #00a000; }"));
    return bar;
}

// Tool buttons, so that Start and Stop can take turns on one button.
QToolButton *MakeButton(QWidget *parent, const char *name, QAction *action)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setMinimumWidth(90);
    button->setDefaultAction(action);
    return button;
}

// A range of 0 to 0 would show as an endless busy animation; nothing to count shows empty.
void SetBarMaximum(QProgressBar *bar, int maximum)
{
    // Example: ProgressMax with 0 sets the range 0 to 1, and the value 0 then shows an empty bar.
    bar->setRange(0, std::max(maximum, 1));
}

// A button holding two actions would offer the other as a menu.
void SetButtonAction(QToolButton *button, QAction *action)
{
    if (QAction *old = button->defaultAction(); old && old != action)
        button->removeAction(old);
    button->setDefaultAction(action);
}
} // namespace

// The command picks the mode: dcComposition shows the list, the bars, the checkbox and Start,
// while any other command hides all of these and the closing panel and leaves only the console.
TfSending::TfSending(QWidget *owner, TComposition *composition, const uint8_t &command)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), Command(command),
      m_composition(composition)
{
    setObjectName(QStringLiteral("fSending"));
    setFont(QFont(QStringLiteral("Verdana"), font().pointSize()));
    resize(640, 420);

    acStart = MakeAction(this, "acStart");
    acStop = MakeAction(this, "acStop");
    acClose = MakeAction(this, "acClose");
    acCopyToClipboard = MakeAction(this, "acCopyToClipboard");
    connect(acStart, &QAction::triggered, this, &TfSending::acStartExecute);
    connect(acStop, &QAction::triggered, this, &TfSending::acStopExecute);
    // Stop is registered with the busy helper so that acStopExecute can disable it and Finished
    // can enable it again.
    m_stopping = TBusyControls({acStop});
    connect(acClose, &QAction::triggered, this, &TfSending::acCloseExecute);
    connect(acCopyToClipboard, &QAction::triggered, this, &TfSending::acCopyToClipboardExecute);

    auto *layout = new QVBoxLayout(this);
    Splitter = new QSplitter(Qt::Vertical, this);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    // The displays carry the display list's column headers; the console's lines speak for themselves.
    lvDisplays = MakeListView(Splitter, "lvDisplays", DisplayColumnCount, true);
    lvConsole = MakeListView(Splitter, "lvConsole", 2, false);
    lvConsole->setColumnWidth(0, TimeColumnWidth);
    lvConsole->setIconSize(DM->il16x16.Size());
    // Extra height goes to the console, the second pane.
    Splitter->setStretchFactor(1, 1);
    layout->addWidget(Splitter, 1);

    pClosing = new QWidget(this);
    pClosing->setObjectName(QStringLiteral("pClosing"));
    auto *panel = new QGridLayout(pClosing);
    panel->setContentsMargins(0, 0, 0, 0);
    pbDisplays = MakeBar(pClosing, "pbDisplays");
    pbSpots = MakeBar(pClosing, "pbSpots");
    pbFrames = MakeBar(pClosing, "pbFrames");
    panel->addWidget(pbDisplays, 0, 0, 1, 5);
    panel->addWidget(pbSpots, 1, 0, 1, 5);
    panel->addWidget(pbFrames, 2, 0, 1, 5);
    cbShowMatched = new QCheckBox(pClosing);
    cbShowMatched->setObjectName(QStringLiteral("cbShowMatched"));
    // Ticking or unticking the box rebuilds the rows, with or without the displays that do not fit
    // the composition.
    connect(cbShowMatched, &QCheckBox::clicked, this, &TfSending::FillDisplayList);
    btnCopy = MakeButton(pClosing, "btnCopy", acCopyToClipboard);
    btnStart = MakeButton(pClosing, "btnStart", acStart);
    btnClose = MakeButton(pClosing, "btnClose", acClose);
    panel->addWidget(cbShowMatched, 3, 0);
    panel->setColumnStretch(1, 1);
    panel->addWidget(btnCopy, 3, 2);
    panel->addWidget(btnStart, 3, 3);
    panel->addWidget(btnClose, 3, 4);
    layout->addWidget(pClosing);

    Timer.setObjectName(QStringLiteral("Timer"));
    Timer.setInterval(StartDelayMs);
    Timer.setSingleShot(true);
    // A coarse timer may fire a little early.
    Timer.setTimerType(Qt::PreciseTimer);
    connect(&Timer, &QTimer::timeout, this, &TfSending::TimerTimer);
    ClosingTimer.setObjectName(QStringLiteral("ClosingTimer"));
    // Default delay of the close that follows a success; Finished starts the timer with the time
    // still left instead.
    ClosingTimer.setInterval(TDataSender::ClosingMs);
    ClosingTimer.setSingleShot(true);
    ClosingTimer.setTimerType(Qt::PreciseTimer);
    connect(&ClosingTimer, &QTimer::timeout, this, &TfSending::ClosingTimerTimer);

    const bool upload = Command == dcComposition;
    acStart->setVisible(upload);
    acClose->setVisible(!upload);
    // The parts show with the window unless hidden here: showing them now would polish and lay
    // them out before the window is ever shown. The Start button takes the Close button's place.
    for (QWidget *part : std::initializer_list<QWidget *>{lvDisplays, cbShowMatched, btnStart, pClosing,
                                                          pbDisplays, pbSpots, pbFrames})
        if (!upload)
            part->hide();
    if (upload)
        btnClose->hide();
    // Translated before the rows are written, so that the columns are measured once.
    TranslateControl(DM->LanguageChanger, this, QStringLiteral("fSending"));
    // In command mode the list has no rows, so WriteDisplayRowTexts only sizes its columns.
    if (upload)
        FillDisplayList();
    else
        WriteDisplayRowTexts();
}

// The loop ends only when Finished clears m_sender, so the sender's last report never reaches a
// destroyed window; WaitForMoreEvents blocks between events instead of spinning.
TfSending::~TfSending()
{
    if (!m_sender)
        return;
    // The sender reports to this window until its end; it is never waited for directly.
    m_sender->requestInterruption();
    while (m_sender)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void TfSending::SetHostPort(const QString &host, uint16_t port)
{
    m_host = host;
    m_port = port;
}

TComposition &TfSending::Composition() const
{
    return m_composition ? *m_composition : DM->Composition;
}

bool TfSending::Matches(const TPX5Display &display) const
{
    // Against the composition this window sends, which is the data module's unless given.
    const TSizeHelper &size = Composition().Size;
    // Board type, pixel width and pixel height must all agree; the physical Width and Height are
    // not compared.
    return display.BoardType == size.BoardType && display.PixelWidth == size.PixelWidth &&
           display.PixelHeight == size.PixelHeight;
}

void TfSending::FillDisplayList()
{
    // Repaints are held off while all rows are rebuilt, then allowed again at the end.
    lvDisplays->setUpdatesEnabled(false);
    lvDisplays->clear();
    for (size_t i = 0; i < DM->Displays.size(); ++i) {
        const TPX5Display &display = DM->Displays[i];
        // Slots of type edtNone are never listed. With Show matched ticked, mismatching displays
        // are also left out, but their stored Checked flag is kept.
        if (display.DisplayType == edtNone || (cbShowMatched->isChecked() && !Matches(display)))
            continue;
        auto *item = new QTreeWidgetItem(lvDisplays);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setData(dcName, DisplayRole, qulonglong(i));
        item->setText(dcName, display.Name);
        item->setCheckState(dcName, display.Checked ? Qt::Checked : Qt::Unchecked);
        item->setText(dcAddress, display.IP);
        item->setText(dcPort, QString::number(display.Port));
    }
    // A single listed display is ticked for the operator; only the row changes here, and the
    // display's flag is written on Start.
    if (lvDisplays->topLevelItemCount() == 1)
        lvDisplays->topLevelItem(0)->setCheckState(dcName, Qt::Checked);
    WriteDisplayRowTexts();
    lvDisplays->setUpdatesEnabled(true);
}

void TfSending::WriteDisplayRowTexts()
{
    for (int r = 0; r < lvDisplays->topLevelItemCount(); ++r) {
        QTreeWidgetItem *item = lvDisplays->topLevelItem(r);
        const size_t index = item->data(dcName, DisplayRole).toULongLong();
        // Skips rows whose stored index no longer points into DM->Displays.
        if (index >= DM->Displays.size())
            continue;
        const TPX5Display &display = DM->Displays[index];
        item->setText(dcKind, DisplayTypeName(display.DisplayType));
        item->setText(
            dcSize, DisplaySizeText(display.Width, display.Height, display.PixelWidth, display.PixelHeight));
        item->setText(dcModule, BoardTypeName(display.BoardType));
    }
    AutoSizeListViewColumns(lvDisplays);
}

void TfSending::ApplyLanguage()
{
    // Translation resets the texts, so the kind, size and module columns are written again in the
    // new language.
    TranslateControl(DM->LanguageChanger, this, QStringLiteral("fSending"));
    WriteDisplayRowTexts();
}

void TfSending::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only a floating window is centred on its screen; docked, it keeps the place its owner's
    // layout gives it.
    if (isWindow())
        if (QScreen *s = screen())
            move(s->availableGeometry().center() - rect().center());
    // Every show in command mode starts the 500 ms delay; StartSender ignores the timeout if a
    // sender is already running.
    if (Command != dcComposition)
        Timer.start();
}

void TfSending::closeEvent(QCloseEvent *event)
{
    // While a sender runs, closing is refused, so the window stays in place as long as the sender
    // reports to it.
    if (IsSending()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TfSending::reject()
{
    // Docked, the window is a page of its owner, which Esc must not hide.
    if (!IsSending() && isWindow())
        QDialog::reject();
}

void TfSending::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    AutoSizeListViewColumns(lvDisplays);
}

void TfSending::acStartExecute()
{
    if (IsSending() || Command != dcComposition)
        return;
    // Nothing to show would replace what the displays show.
    if (Composition().GetFrameCount() == 0) {
        ShowErrorMessage(LngMessages[MsgEmptyComposition]);
        return;
    }
    // Rebuilt from the listed rows on each run, so a ticked display hidden by Show matched is not
    // sent to.
    m_sendDisplays.clear();
    for (int r = 0; r < lvDisplays->topLevelItemCount(); ++r) {
        const QTreeWidgetItem *item = lvDisplays->topLevelItem(r);
        const size_t index = item->data(dcName, DisplayRole).toULongLong();
        if (index >= DM->Displays.size())
            continue;
        TPX5Display &display = DM->Displays[index];
        display.Checked = item->checkState(dcName) == Qt::Checked;
        // Only what the operator sees ticked is sent to; unlisted displays keep their flag.
        if (display.Checked)
            m_sendDisplays.push_back(display);
    }
    // Stores the ticks written back above.
    DM->SaveDisplays();
    pbDisplays->setValue(0);
    // Example: three ticked rows give a range of 0 to 3; no ticked rows give 0 to 1, and the
    // sender still starts with an empty list.
    SetBarMaximum(pbDisplays, int(m_sendDisplays.size()));
    // The button now carries Stop until Finished swaps Start back in.
    SetButtonAction(btnStart, acStop);
    lvConsole->clear();
    Succeeded = false;
    CreateSender(&Composition(), nullptr, &m_sendDisplays);
}

void TfSending::acStopExecute()
{
    // Disabled at once so further presses do nothing; the sender ends in its own time, and
    // Finished enables Stop again.
    m_stopping.SetEnabled(false);
    if (m_sender)
        m_sender->requestInterruption();
}

void TfSending::acCloseExecute()
{
    close();
}

void TfSending::acCopyToClipboardExecute()
{
    QString text;
    for (int r = 0; r < lvConsole->topLevelItemCount(); ++r) {
        const QTreeWidgetItem *item = lvConsole->topLevelItem(r);
        // Each console row becomes its time, a space, its text and a blank line.
        text += item->text(0) + QLatin1Char(' ') + item->text(1) + QStringLiteral("\n\n");
    }
    QGuiApplication::clipboard()->setText(text);
}

void TfSending::TimerTimer()
{
    Timer.stop();
    StartSender();
}

void TfSending::ClosingTimerTimer()
{
    // A success in either mode ends here; closeEvent passes because Finished has already cleared
    // m_sender.
    ClosingTimer.stop();
    close();
}

void TfSending::StartSender()
{
    if (IsSending())
        return;
    Succeeded = false;
    CreateSender(nullptr, &ReceiveBuffer, nullptr);
}

// Upload passes the composition and the display copies with no receive buffer; commands pass
// ReceiveBuffer for the reply and no composition. SendBuffer, port, host and seams go in each
// time, and this window, as the first argument, gets the reports.
void TfSending::CreateSender(TComposition *composition, std::vector<uint8_t> *receiveBuffer,
                             const std::vector<TPX5Display> *displays)
{
    m_sender = new TDataSender(this, composition, receiveBuffer, &SendBuffer, m_port, m_host, Command,
                               displays, m_seams);
    emit SendingChanged(true);
}

void TfSending::AddConsoleLine(const QString &text, const int &kind)
{
    // Example: "a\r\nb\nc" becomes "a; b; c". CR LF is replaced first, so it yields one separator
    // and not two.
    QString line = text;
    // Lone line feeds break a row as well as CR LF does.
    line.replace(QStringLiteral("\r\n"), QStringLiteral("; "));
    line.replace(QLatin1Char('\n'), QStringLiteral("; "));
    line.replace(QLatin1Char('\r'), QStringLiteral("; "));
    auto *item = new QTreeWidgetItem(lvConsole);
    item->setText(0, ConsoleTimeText(QDateTime::currentDateTime(), DM->LanguageChanger.Locale()));
    item->setText(1, line);
    // Wider date and time formats than the usual one would be cut off.
    const int timeWidth = lvConsole->fontMetrics().horizontalAdvance(item->text(0)) +
                          lvConsole->iconSize().width() + 3 * lvConsole->fontMetrics().averageCharWidth();
    if (timeWidth > lvConsole->columnWidth(0))
        lvConsole->setColumnWidth(0, timeWidth);
    // An unknown kind is shown as normal, which also keeps the colors and ConsoleImages lookups
    // inside their four entries.
    const int k = kind >= ckNormal && kind <= ckInfo ? kind : ckNormal;
    static const QColor colors[] = {QColor(), QColor(Qt::red), QColor(0, 128, 0), QColor(Qt::blue)};
    if (k != ckNormal) {
        item->setData(0, KindRole, k);
        for (int c = 0; c < 2; ++c)
            item->setForeground(c, colors[k]);
    }
    item->setIcon(0, DM->il16x16.Icon(ConsoleImages[k]));
    lvConsole->scrollToItem(item);
}

void TfSending::ShowReplyCode(const int &code)
{
    // A success in command mode is only recorded, with no console line; Finished then closes the
    // window after the remaining delay.
    if (code == drOk) {
        if (Command == dcComposition)
            AddConsoleLine(LngMessages[23], ckSuccess);
        Succeeded = true;
        return;
    }
    AddConsoleLine(DeviceReplyText(uint8_t(code)), ckError);
}

QProgressBar *TfSending::Bar(uint8_t bar) const
{
    // The enumerators share their names with the bars.
    switch (bar) {
    case eProgressBar::pbDisplays:
        return pbDisplays;
    case eProgressBar::pbSpots:
        return pbSpots;
    case eProgressBar::pbFrames:
        return pbFrames;
    default:
        // Unknown bar ids give null, so ProgressPos, ProgressStep and ProgressMax ignore them.
        return nullptr;
    }
}

void TfSending::Checking(uint32_t, uint16_t)
{
    AddConsoleLine(LngMessages[182], ckInfo);
}

void TfSending::Connecting(uint32_t ipv4, uint16_t port, QString hostName)
{
    AddConsoleLine(LngMessages[196] + QLatin1Char(' ') + ConsoleAddressText(ipv4, port, hostName), ckNormal);
}

void TfSending::Reply(uint8_t code)
{
    ShowReplyCode(code);
}

void TfSending::Status(uint8_t status, uint8_t consoleKind)
{
    const QString text = SenderStatusText(status);
    // A status with no text adds no line.
    if (!text.isEmpty())
        AddConsoleLine(text, consoleKind);
}

void TfSending::ErrorPair(uint8_t first, uint8_t second)
{
    AddConsoleLine(LngMessages[172] + QStringLiteral(": %1, %2").arg(first).arg(second), ckError);
}

void TfSending::Failed(bool failed)
{
    // In command mode the closing panel starts hidden; a failure shows it, which gives the
    // operator Copy and Close.
    pClosing->setVisible(failed);
}

void TfSending::ProgressPos(uint8_t bar, int position)
{
    // pbAll sets the same position on all three bars.
    if (bar == pbAll) {
        for (QProgressBar *b : {pbDisplays, pbSpots, pbFrames})
            b->setValue(position);
    } else if (QProgressBar *b = Bar(bar)) {
        b->setValue(position);
    }
}

void TfSending::ProgressStep(uint8_t bar)
{
    if (QProgressBar *b = Bar(bar))
        b->setValue(b->value() + 1);
}

void TfSending::ProgressMax(uint8_t bar, int maximum)
{
    if (QProgressBar *b = Bar(bar))
        SetBarMaximum(b, maximum);
}

void TfSending::Finished(bool succeeded)
{
    // The second counts from the display's answer: the sender has watched it for part of it.
    const int closingMs = m_sender ? m_sender->ClosingLeftMs() : TDataSender::ClosingMs;
    // Clearing it ends IsSending, which releases closeEvent, reject, Start and the destructor's
    // wait.
    m_sender = nullptr;
    SetButtonAction(btnStart, acStart);
    // The button, Start again, takes back the focus it had as Stop.
    m_stopping.SetEnabled(true);
    emit SendingChanged(false);
    if (succeeded)
        ClosingTimer.start(closingMs);
}

void TfSending::Exception(QString text)
{
    AddConsoleLine(LngMessages[27] + QStringLiteral(": ") + text, ckError);
}

void TfSending::Retry(int attempt, int secondsLeft)
{
    AddConsoleLine(FormatMessage(75, attempt, secondsLeft), ckError);
}

void TfSending::SpotSent(QString spotName)
{
    AddConsoleLine(LngMessages[201] + QStringLiteral(": ") + spotName, ckSuccess);
}

void TfSending::Problem(int message, QStringList texts)
{
    AddConsoleLine(FormatMessageTexts(message, texts), ckError);
}

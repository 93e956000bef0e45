/*
 * Edits a display's name, network address and port, and can check the connection to that address.
 * The address and port turn red as they are typed while invalid, and ValidateAddress checks them
 * again on Confirm and before a check, pointing a balloon at the first bad field. The check runs
 * in a TConnectionCheck owned by m_check. Each start takes a new number and only a result with the
 * latest number is shown, so StopCheck, which bumps the number and destroys the check, silences a
 * late result. Enter moves between the fields through eventFilter.
 */
#include "devices/forms/FR_DisplayInfo.h"

#include "core/Ulngmessages.h"
#include "core/Umsgroutines.h"
#include "core/forms/TBalloonHint.h"
#include "core/forms/Uformactions.h"
#include "core/forms/Utformtranslator.h"
#include "core/forms/uDM.h"
#include "devices/Uaddressfields.h"
#include "devices/uTConnectionCheck.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
constexpr int NameMaxLength = 500;
constexpr int MinimumWidth = 380;

QLabel *AddLabel(QWidget *parent, QGridLayout *grid, int row, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    grid->addWidget(label, row, 0);
    return label;
}

QLineEdit *AddEdit(QWidget *parent, QGridLayout *grid, int row, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    grid->addWidget(edit, row, 1);
    return edit;
}
} // namespace

TfDisplayInfo::TfDisplayInfo(QWidget *owner, bool asDialog) : TDockableDialog(owner, asDialog)
{
    setObjectName(QStringLiteral("fDisplayInfo"));
    acOk = MakeAction(this, "acOk");
    acCancel = MakeAction(this, "acCancel");
    acPing = MakeAction(this, "acPing");
    connect(acOk, &QAction::triggered, this, &TfDisplayInfo::acOkExecute);
    connect(acCancel, &QAction::triggered, this, &QDialog::reject);
    connect(acPing, &QAction::triggered, this, &TfDisplayInfo::acPingExecute);

    auto *outer = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    outer->addLayout(grid);
    AddLabel(this, grid, 0, "Label1");
    edDisplayName = AddEdit(this, grid, 0, "edDisplayName");
    edDisplayName->setMaxLength(NameMaxLength);
    AddLabel(this, grid, 1, "Label2");
    edIP = AddEdit(this, grid, 1, "edIP");
    AddLabel(this, grid, 2, "Label3");
    edPort = AddEdit(this, grid, 2, "edPort");
    // The validator admits digits only, including an empty text. The range is left to
    // ParsePortField.
    edPort->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edPort));
    grid->setColumnStretch(1, 1);

    Button1 = new QPushButton(this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // The button only triggers acPing, so both start a check the same way.
    connect(Button1, &QPushButton::clicked, acPing, &QAction::trigger);
    // m_checking is switched off while a check runs, and on again when its result arrives or the
    // check is stopped.
    m_checking = TBusyControls({acPing, Button1});
    outer->addWidget(Button1);
    outer->addStretch(1);
    BalloonHint1 = new TBalloonHint(this);
    BalloonHint1->setObjectName(QStringLiteral("BalloonHint1"));

    pBottom = new QWidget(this);
    pBottom->setObjectName(QStringLiteral("pBottom"));
    QHBoxLayout *bottom = MakeButtonRow(pBottom, {{"btnOk", acOk}, {"btnCancel", acCancel}}, acOk);
    bottom->setContentsMargins(0, 0, 0, 0);
    pBottom->setLayout(bottom);
    outer->addWidget(pBottom);
    // Enter presses the button that has the focus.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(true);

    // Enter goes from field to field and confirms in the last one.
    for (QLineEdit *edit : {edDisplayName, edIP, edPort})
        edit->installEventFilter(this);
    // Connected before SetValues below, so the default texts are coloured too.
    connect(edIP, &QLineEdit::textChanged, this,
            [this](const QString &text) { MarkInvalid(edIP, IsValidDisplayAddress(text)); });
    connect(edPort, &QLineEdit::textChanged, this, [this](const QString &text) {
        uint16_t port;
        MarkInvalid(edPort, ParsePortField(text, port));
    });

    SetValues(LngMessages[167], QStringLiteral("192.168.0.11"), 2101);
    if (asDialog) {
        // Its own size, over its owner: three fields and a button fill no display list's size.
        setSizeGripEnabled(true);
        setMinimumWidth(MinimumWidth);
    } else {
        pBottom->hide();
        outer->setContentsMargins(0, 0, 0, 0);
        MarkSelfTranslating(this);
    }
    if (DM)
        TranslateControl(DM->LanguageChanger, this, QStringLiteral("fDisplayInfo"));
}

TfDisplayInfo::~TfDisplayInfo() = default;

bool TfDisplayInfo::eventFilter(QObject *watched, QEvent *event)
{
    // Only a Return or Enter key press is handled here; every other event goes to the base filter.
    const auto *key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent *>(event) : nullptr;
    if (!key || (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter))
        return TDockableDialog::eventFilter(watched, event);
    if (watched == edDisplayName)
        edIP->setFocus();
    else if (watched == edIP)
        edPort->setFocus();
    else if (watched == edPort && AsDialog())
        acOk->trigger();
    else
        // Docked, the port's Enter goes on to the window that holds the page: it confirms there
        // (the wizard goes on to its next page).
        return TDockableDialog::eventFilter(watched, event);
    return true;
}

// The port is written as a plain number, so it passes the digits-only validator.
void TfDisplayInfo::SetValues(const QString &name, const QString &address, uint32_t port)
{
    edDisplayName->setText(name);
    edIP->setText(address);
    edPort->setText(QString::number(port));
}

QString TfDisplayInfo::DisplayName() const
{
    return edDisplayName->text();
}

QString TfDisplayInfo::Address() const
{
    return edIP->text();
}

uint16_t TfDisplayInfo::Port() const
{
    // The port starts at 0, so the return value is defined whatever ParsePortField leaves in it;
    // acPingExecute validates before calling this.
    uint16_t port = 0;
    ParsePortField(edPort->text(), port);
    return port;
}

void TfDisplayInfo::MarkInvalid(QLineEdit *edit, bool valid)
{
    QPalette palette = edit->palette();
    // A valid field gets back the dialog's own text colour.
    palette.setColor(QPalette::Text, valid ? this->palette().color(QPalette::Text) : QColor(Qt::red));
    edit->setPalette(palette);
}

bool TfDisplayInfo::ValidateAddress()
{
    QLineEdit *field = nullptr;
    int message = 0;
    uint16_t port;
    // The address is checked before the port, so only the first bad field gets the focus and the
    // balloon. The balloon uses message 40 for the address or 41 for the port, under title 172.
    if (!IsValidDisplayAddress(edIP->text())) {
        field = edIP;
        message = 40;
    } else if (!ParsePortField(edPort->text(), port)) {
        field = edPort;
        message = 41;
    } else {
        return true;
    }
    field->setFocus();
    BalloonHint1->ShowAt(field, LngMessages[172], LngMessages[message]);
    return false;
}

void TfDisplayInfo::StopCheck()
{
    // Without a check there is nothing to stop, and the number is not bumped.
    if (!m_check)
        return;
    // Bumping the number makes a Checked signal already queued from the old check fail the
    // comparison in its lambda.
    ++m_checkNumber;
    m_check.reset();
    m_checking.SetEnabled(true);
}

void TfDisplayInfo::acOkExecute()
{
    if (ValidateAddress())
        accept();
}

void TfDisplayInfo::acPingExecute()
{
    // A second check is refused while one is running. A finished check is replaced, and
    // make_unique's assignment destroys the old one.
    if (!ValidateAddress() || (m_check && m_check->isRunning()))
        return;
    m_checking.SetEnabled(false);
    m_check = std::make_unique<TConnectionCheck>(edIP->text(), Port());
    // A result already on its way when the check was stopped is not shown.
    const unsigned number = ++m_checkNumber;
    // The lambda is tied to this dialog as its context, so it is disconnected when the dialog is
    // destroyed.
    connect(m_check.get(), &TConnectionCheck::Checked, this, [this, number](eConnectionCheck result) {
        if (number == m_checkNumber)
            PingFinished(result);
    });
    m_check->start();
}

void TfDisplayInfo::PingFinished(eConnectionCheck result)
{
    // The check's button takes the focus back before its box shows, so the box gives it back.
    m_checking.SetEnabled(true);
    const QString &text = LngMessages[ConnectionCheckMessage(result)];
    // Only a compatible result is shown as information; every other result is shown as an error.
    if (result == eConnectionCheck::Compatible)
        ShowInfoMessage(text);
    else
        ShowErrorMessage(text);
}

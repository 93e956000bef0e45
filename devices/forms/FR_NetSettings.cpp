/*
 * Edits a controller's IP address, subnet mask, gateway and port and sends them to it. The
 * constructor keeps the address and port the controller uses now, and the fields start from them.
 * On Confirm, CheckNetSettings checks all four fields together and builds the payload. TfSending
 * then delivers that payload to the stored address and port, and the dialog is accepted only if
 * the sending succeeded. Run builds the dialog from a display and writes the new address and port
 * back into it only after acceptance.
 */
#include "devices/forms/FR_NetSettings.h"

#include "core/Ulngmessages.h"
#include "core/Umsgroutines.h"
#include "core/Utpx5display.h"
#include "core/forms/Uformactions.h"
#include "core/forms/Utformtranslator.h"
#include "core/forms/Uwindowtitle.h"
#include "core/forms/uDM.h"
#include "devices/Uaddresschecks.h"
#include "devices/Uaddressfields.h"
#include "devices/Udevicecodes.h"
#include "devices/forms/FR_Sending.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
constexpr int CaptionGap = 12;
} // namespace

TfNetSettings::TfNetSettings(QWidget *owner, const QString &portText, const QString &address)
    : QDialog(owner), m_portText(portText), m_address(address)
{
    setObjectName(QStringLiteral("fNetSettings"));
    acOk = MakeAction(this, "acOk");
    acCancel = MakeAction(this, "acCancel");
    connect(acOk, &QAction::triggered, this, &TfNetSettings::acOkExecute);
    connect(acCancel, &QAction::triggered, this, &QDialog::reject);

    auto *outer = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    outer->addLayout(grid);
    // Pairs each member pointer with its object name. The loop creates a caption and a field for
    // each row, in the order IP, mask, gateway, port, and names the captions Label1 to Label4.
    const std::pair<QLineEdit **, const char *> edits[] = {
        {&edIP, "edIP"}, {&edSubnetMask, "edSubnetMask"}, {&edGateway, "edGateway"}, {&edPort, "edPort"}};
    for (int row = 0; row < 4; ++row) {
        auto *label = new QLabel(this);
        label->setObjectName(QStringLiteral("Label%1").arg(row + 1));
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(edits[row].second));
        *edits[row].first = edit;
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
    }
    grid->setColumnMinimumWidth(1, 160);
    // Clear air between a caption and its field.
    grid->setHorizontalSpacing(CaptionGap);
    // The mask and the gateway start from these fixed values, not from the display.
    edSubnetMask->setText(QStringLiteral("255.255.255.0"));
    edGateway->setText(QStringLiteral("192.168.0.1"));
    edPort->setMaxLength(5);
    // Accepts digits only, up to five of them. An empty field also passes, and everything else is
    // left to CheckNetSettings.
    edPort->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edPort));
    // Shows the address in red while it does not parse as IPv4. It is connected before setText, so
    // the first address is coloured as well.
    connect(edIP, &QLineEdit::textChanged, this, [this](const QString &text) {
        std::array<uint8_t, 4> ip;
        QPalette palette = edIP->palette();
        palette.setColor(QPalette::Text,
                         StrToIPv4(text, ip) ? this->palette().color(QPalette::Text) : QColor(Qt::red));
        edIP->setPalette(palette);
    });
    edIP->setText(address);
    edPort->setText(portText);

    outer->addLayout(MakeButtonRow(this, {{"btnOk", acOk}, {"btnCancel", acCancel}}, acOk));
    if (DM)
        TranslateControl(DM->LanguageChanger, this, QStringLiteral("fNetSettings"));
    FitWidthToTitle(this);
}

QString TfNetSettings::Address() const
{
    return edIP->text();
}

QString TfNetSettings::PortText() const
{
    return edPort->text();
}

void TfNetSettings::acOkExecute()
{
    const TNetSettingsCheck check =
        CheckNetSettings(edIP->text(), edSubnetMask->text(), edGateway->text(), edPort->text());
    if (!check.Passed()) {
        ShowErrorMessage(LngMessages[check.Message]);
        // Maps the field at fault to its edit, and any other value falls back to the IP field.
        QLineEdit *field = check.Field == eNetSettingsField::Mask      ? edSubnetMask
                           : check.Field == eNetSettingsField::Gateway ? edGateway
                           : check.Field == eNetSettingsField::Port    ? edPort
                                                                       : edIP;
        // Focus and selection are given only to a field that can take them.
        if (field->isVisible() && field->isEnabled()) {
            field->setFocus();
            field->selectAll();
        }
        return;
    }
    TfSending sending(this, nullptr, dcNetSettings);
    sending.SetSenderSeams(m_seams);
    // To where the controller listens now; the new settings take effect after it confirms.
    sending.SetHostPort(m_address, uint16_t(m_portText.toUInt()));
    sending.SendBuffer = check.Payload;
    sending.exec();
    // A failed sending rejects the whole dialog, so Run returns false and leaves the display
    // unchanged.
    if (sending.Succeeded)
        accept();
    else
        reject();
}

bool TfNetSettings::Run(QWidget *owner, TPX5Display &display, TSenderSeams seams)
{
    // The current port is passed as text, and the form also keeps it as the port to send to.
    TfNetSettings form(owner, QString::number(display.Port), display.IP);
    form.SetSenderSeams(std::move(seams));
    if (form.exec() != QDialog::Accepted)
        return false;
    display.IP = form.Address();
    display.Port = form.PortText().toUInt();
    return true;
}

#pragma once
// New network settings for the display controller itself: address, subnet mask, default gateway
// and TCP port, sent with dcNetSettings through the sending window to the address and port the
// display has now. Closes with OK only when the controller took them.

#include "devices/uTDataSender.h"

#include <QDialog>

class QAction;
class QLineEdit;
class TPX5Display;

class TfNetSettings : public QDialog
{
    Q_OBJECT
public:
    TfNetSettings(QWidget *owner, const QString &portText, const QString &address);

    // Shows the dialog for the display; when the controller took the settings the display takes
    // the new address and port and the result is true.
    static bool Run(QWidget *owner, TPX5Display &display, TSenderSeams seams = {});

    QString Address() const;
    QString PortText() const;
    // How the sending window's sender waits and connects; tests shorten both.
    void SetSenderSeams(TSenderSeams seams) { m_seams = std::move(seams); }

private:
    void acOkExecute();

    QString m_portText;
    QString m_address;
    TSenderSeams m_seams;
    QLineEdit *edIP;
    QLineEdit *edSubnetMask;
    QLineEdit *edGateway;
    QLineEdit *edPort;
    QAction *acOk;
    QAction *acCancel;
};

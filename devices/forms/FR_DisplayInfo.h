#pragma once
// A display's name, address (dotted IPv4 or host name) and TCP port, with a check that a
// display controller answers there. A dialog of the display list, or the wizard's first page.

#include "core/forms/TBusyControls.h"
#include "core/forms/TDockableDialog.h"

#include <cstdint>
#include <memory>

class QAction;
class QLineEdit;
class QPushButton;
class TBalloonHint;
class TConnectionCheck;
enum class eConnectionCheck;

class TfDisplayInfo : public TDockableDialog
{
    Q_OBJECT
public:
    TfDisplayInfo(QWidget *owner, bool asDialog);
    // Stops a check still running; its result is not shown.
    ~TfDisplayInfo() override;

    void SetValues(const QString &name, const QString &address, uint32_t port);
    QString DisplayName() const;
    QString Address() const;
    // The port field's number; meaningful once ValidateAddress passed.
    uint16_t Port() const;
    // The checks of Confirm: the address, then the port; a failure shows a balloon at the field.
    bool ValidateAddress();
    // Ends a connection check still running, its connection closed and its result not shown;
    // the check can be started again.
    void StopCheck();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void acOkExecute();
    void acPingExecute();
    void PingFinished(eConnectionCheck result);
    void MarkInvalid(QLineEdit *edit, bool valid);

    QLineEdit *edDisplayName;
    QLineEdit *edIP;
    QLineEdit *edPort;
    QPushButton *Button1;
    TBalloonHint *BalloonHint1;
    QWidget *pBottom;
    QAction *acOk;
    QAction *acCancel;
    QAction *acPing;
    TBusyControls m_checking;
    std::unique_ptr<TConnectionCheck> m_check;
    unsigned m_checkNumber = 0;
};

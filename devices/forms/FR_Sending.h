#pragma once
// The window through which every device operation runs. Docked, with command dcComposition, it
// lists the displays and uploads the composition to the ticked ones; modal, with any other
// command, it sends that one command to the display set by SetHostPort, 500 ms after it is
// shown, and closes itself one second after a success. It shows every report of the sending
// thread as a console line or on its progress bars.

#include "core/Utpx5display.h"
#include "core/forms/TBusyControls.h"
#include "devices/Usenderreport.h"
#include "devices/uTDataSender.h"

#include <QDialog>
#include <QTimer>
#include <cstdint>
#include <vector>

class QAction;
class QCheckBox;
class QProgressBar;
class QSplitter;
class QToolButton;
class QTreeWidget;
class QWidget;
class TComposition;

class TfSending : public QDialog, private ISenderReport
{
    Q_OBJECT
public:
    // composition: what dcComposition uploads; none is the data module's.
    TfSending(QWidget *owner, TComposition *composition, const uint8_t &command);
    // Waits for the end report of a sender still running (the owner should not get here).
    ~TfSending() override;

    void SetHostPort(const QString &host, uint16_t port);
    void FillDisplayList();
    void ApplyLanguage();
    void StartSender();
    void AddConsoleLine(const QString &text, const int &kind);
    void ShowReplyCode(const int &code);
    // True from the start of a sender until its end was reported.
    bool IsSending() const { return m_sender != nullptr; }
    // How the senders of this window wait and connect; tests shorten both.
    void SetSenderSeams(TSenderSeams seams) { m_seams = std::move(seams); }
    // Esc would close the dialog behind closeEvent's back.
    void reject() override;

    bool Succeeded = false;
    uint8_t Command;
    std::vector<uint8_t> SendBuffer;
    std::vector<uint8_t> ReceiveBuffer;

signals:
    // A sender started (true) or its end was reported (false); IsSending tells the same.
    void SendingChanged(bool sending);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void acStartExecute();
    void acStopExecute();
    void acCloseExecute();
    void acCopyToClipboardExecute();
    void TimerTimer();
    void ClosingTimerTimer();
    void CreateSender(TComposition *composition, std::vector<uint8_t> *receiveBuffer,
                      const std::vector<TPX5Display> *displays);
    TComposition &Composition() const;
    bool Matches(const TPX5Display &display) const;
    void WriteDisplayRowTexts();
    QProgressBar *Bar(uint8_t bar) const;

    void Checking(uint32_t ipv4, uint16_t port) override;
    void Connecting(uint32_t ipv4, uint16_t port, QString hostName) override;
    void Reply(uint8_t code) override;
    void Status(uint8_t status, uint8_t consoleKind) override;
    void ErrorPair(uint8_t first, uint8_t second) override;
    void Failed(bool failed) override;
    void ProgressPos(uint8_t bar, int position) override;
    void ProgressStep(uint8_t bar) override;
    void ProgressMax(uint8_t bar, int maximum) override;
    void Finished(bool succeeded) override;
    void Exception(QString text) override;
    void Retry(int attempt, int secondsLeft) override;
    void SpotSent(QString spotName) override;
    void Problem(int message, QStringList texts) override;

    TDataSender *m_sender = nullptr;
    TComposition *m_composition;
    QString m_host;
    uint16_t m_port = 0;
    TSenderSeams m_seams;
    // Copies of the listed and ticked displays of the running upload: the sender reads only
    // these, so the display list may be refilled meanwhile.
    std::vector<TPX5Display> m_sendDisplays;

    QTreeWidget *lvDisplays;
    QSplitter *Splitter;
    QTreeWidget *lvConsole;
    QWidget *pClosing;
    QProgressBar *pbDisplays;
    QProgressBar *pbSpots;
    QProgressBar *pbFrames;
    QToolButton *btnStart;
    QToolButton *btnClose;
    QToolButton *btnCopy;
    QCheckBox *cbShowMatched;
    QAction *acStart;
    QAction *acStop;
    // Stop, disabled once pressed until the sender has ended.
    TBusyControls m_stopping;
    QAction *acClose;
    QAction *acCopyToClipboard;
    // Children, so that they are found by name like the other components.
    QTimer Timer{this};
    QTimer ClosingTimer{this};
};

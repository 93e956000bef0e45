#pragma once
// The device search: a query datagram to every display on the network, and a check of each one
// that answers. Answers are checked one after the other on a worker thread; the main thread only
// hears of the displays that passed.

#include "devices/Udeviceinfo.h"
#include "devices/Udeviceprobe.h"

#include <QObject>
#include <QString>
#include <QUdpSocket>
#include <atomic>
#include <deque>
#include <memory>

class QThread;

class TDeviceSearch : public QObject
{
    Q_OBJECT
public:
    explicit TDeviceSearch(QObject *parent = nullptr);
    // Waits for a check in hand, which ends within its time-outs.
    ~TDeviceSearch() override;

    // Where the query goes: every display of the local network unless changed.
    QString QueryAddress = QStringLiteral("255.255.255.255");
    uint16_t QueryPort = DeviceInfoPort;
    TProbeTimeouts ProbeTimeouts;

    // Sends the query; false, with the reason in ErrorText, when it could not be sent.
    bool Start();
    // Forgets the answers not yet reported; nothing is reported after it.
    void Stop();
    QString ErrorText() const { return m_errorText; }

signals:
    // A display answered and passed its check; host is a dotted IPv4 address. The handler may run
    // a nested event loop: no further answer is reported until it returns.
    void DeviceFound(const QString &host, quint16 port);
    // An answer without a port, from a display that failed its check, or not IPv4.
    void AnswerRejected();

private:
    struct TAnswer
    {
        QString Host;
        uint16_t Port; // 0 for an answer that is rejected without a check
    };
    bool Bind();
    void ReadDatagrams();
    void CheckNext();
    void Report(const TAnswer &answer, bool passed);

    QUdpSocket m_socket;
    QString m_errorText;
    std::deque<TAnswer> m_answers;
    std::unique_ptr<QThread> m_check;
    std::shared_ptr<std::atomic<bool>> m_stop;
    // Answers are taken between Start and Stop only.
    bool m_listening = false;
    bool m_reporting = false;
};

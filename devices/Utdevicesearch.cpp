/*
 * Broadcasts a query datagram, queues every answer, and checks the answers one at a time on a
 * worker thread. ReadDatagrams turns datagrams into queued answers. CheckNext starts a thread for
 * the front answer and runs again when that thread finishes, and Report emits the result. Stop
 * replaces the shared stop flag, so a running check sees its own flag set while later checks get a
 * fresh one. A check whose flag was set reports nothing.
 */
#include "devices/Utdevicesearch.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QThread>

TDeviceSearch::TDeviceSearch(QObject *parent)
    : QObject(parent), m_stop(std::make_shared<std::atomic<bool>>(false))
{
    // Incoming datagrams drive the whole queue.
    connect(&m_socket, &QUdpSocket::readyRead, this, &TDeviceSearch::ReadDatagrams);
}

TDeviceSearch::~TDeviceSearch()
{
    // Setting the flag lets a running check stop early, so the wait stays bounded.
    m_stop->store(true);
    if (m_check)
        m_check->wait();
}

bool TDeviceSearch::Bind()
{
    // Start may be called again; the socket binds once and keeps its port.
    if (m_socket.state() == QAbstractSocket::BoundState)
        return true;
    // Any local port; IPv4 only, so that every sender's address is a plain dotted quad.
    if (m_socket.bind(QHostAddress::AnyIPv4, 0))
        return true;
    m_errorText = m_socket.errorString();
    return false;
}

bool TDeviceSearch::Start()
{
    m_errorText.clear();
    QHostAddress address;
    // A host name or IPv6 text fails here, with the address itself as the error text.
    if (!address.setAddress(QueryAddress) || address.protocol() != QAbstractSocket::IPv4Protocol) {
        m_errorText = QueryAddress;
        return false;
    }
    if (!Bind())
        return false;
    m_listening = true;
    if (m_socket.writeDatagram(DeviceQuery, DeviceQuerySize, address, QueryPort) != DeviceQuerySize) {
        m_errorText = m_socket.errorString();
        return false;
    }
    return true;
}

void TDeviceSearch::Stop()
{
    m_listening = false;
    m_answers.clear();
    // The check in hand runs out; its result is dropped.
    m_stop->store(true);
    // The running thread keeps its copy of the old flag, now true; later checks get this new one.
    m_stop = std::make_shared<std::atomic<bool>>(false);
}

void TDeviceSearch::ReadDatagrams()
{
    while (m_socket.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket.receiveDatagram();
        // Datagrams that arrive outside Start and Stop are still drained, then dropped.
        if (!m_listening)
            continue;
        bool ipv4 = false;
        const quint32 sender = datagram.senderAddress().toIPv4Address(&ipv4);
        const std::optional<uint16_t> port = DeviceInfoTcpPort(datagram.data());
        // A sender that is not IPv4, or an answer without a TCP port, is queued with port 0 and
        // rejected without a check.
        m_answers.push_back({QHostAddress(sender).toString(), ipv4 && port ? *port : uint16_t(0)});
    }
    CheckNext();
}

void TDeviceSearch::CheckNext()
{
    // Only one check runs at a time, and none starts while a handler of Report runs, since that
    // handler may spin an event loop that comes back here.
    while (!m_check && !m_reporting && !m_answers.empty()) {
        const TAnswer answer = m_answers.front();
        m_answers.pop_front();
        if (answer.Port == 0) {
            Report(answer, false);
            continue;
        }
        // The worker holds shared copies of the flag and the result, so both outlive Stop and the
        // thread's deletion.
        auto stop = m_stop;
        auto passed = std::make_shared<bool>(false);
        m_check.reset(QThread::create([answer, timeouts = ProbeTimeouts, stop, passed] {
            *passed = ProbeDevice(answer.Host, answer.Port, timeouts, [stop] { return stop->load(); });
        }));
        connect(m_check.get(), &QThread::finished, this, [this, answer, stop, passed] {
            // The finished handler runs on the main thread; wait ensures the thread's function has
            // returned, and release empties m_check so the next check can start.
            m_check->wait();
            m_check.release()->deleteLater();
            // A Stop called after this check began set its flag, so its result is dropped.
            if (!stop->load())
                Report(answer, *passed);
            CheckNext();
        });
        m_check->start();
    }
}

void TDeviceSearch::Report(const TAnswer &answer, bool passed)
{
    // While set, CheckNext starts nothing, even if a handler re-enters the event loop.
    m_reporting = true;
    if (passed)
        emit DeviceFound(answer.Host, answer.Port);
    else
        emit AnswerRejected();
    m_reporting = false;
}

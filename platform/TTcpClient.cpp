#include "platform/TTcpClient.h"

#include <QDeadlineTimer>
#include <QTcpSocket>
#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <sys/socket.h>

namespace {
// Blocking waits are cut into slices so that a stop request is seen while a peer is silent.
constexpr int WaitSliceMs = 20;

int Slice(const QDeadlineTimer &deadline)
{
    return int(std::min<qint64>(WaitSliceMs, std::max<qint64>(1, deadline.remainingTime())));
}
} // namespace

TTcpClient::TTcpClient(TTcpTimeouts timeouts, std::function<bool()> stopRequested)
    : m_timeouts(timeouts), m_stopRequested(std::move(stopRequested))
{
}

TTcpClient::~TTcpClient()
{
    if (m_socket)
        m_socket->abort();
}

void TTcpClient::SetHostPort(const QString &host, uint16_t port)
{
    m_host = host;
    m_port = port;
}

void TTcpClient::SetStatusHandler(std::function<void(eTcpStatus)> handler)
{
    m_status = std::move(handler);
}

void TTcpClient::Report(eTcpStatus status) const
{
    if (m_status)
        m_status(status);
}

void TTcpClient::Connect()
{
    // Created on first use, so the socket belongs to the worker thread that connects.
    if (!m_socket)
        m_socket = std::make_unique<QTcpSocket>();
    m_socket->abort();
    Report(eTcpStatus::Connecting);
    // Host names are looked up by the socket itself before it connects.
    m_socket->connectToHost(m_host, m_port, QIODevice::ReadWrite | QIODevice::Unbuffered);
    if (!m_socket->waitForConnected(m_timeouts.ConnectMs)) {
        const bool timedOut = m_socket->error() == QAbstractSocket::SocketTimeoutError;
        const QString text = timedOut ? QStringLiteral("Connection timed out") : m_socket->errorString();
        m_socket->abort();
        throw ETcpError(text, timedOut);
    }
    // Frames follow each other without a reply; none waits for the one before to be acknowledged.
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    Report(eTcpStatus::Connected);
}

void TTcpClient::Adopt(intptr_t socketDescriptor)
{
    if (!m_socket)
        m_socket = std::make_unique<QTcpSocket>();
    m_socket->abort();
    if (!m_socket->setSocketDescriptor(socketDescriptor, QAbstractSocket::ConnectedState,
                                       QIODevice::ReadWrite | QIODevice::Unbuffered))
        Fail();
}

bool TTcpClient::Connected() const
{
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

void TTcpClient::Disconnect()
{
    if (!Connected())
        return;
    Report(eTcpStatus::Disconnecting);
    // Every write has been flushed by then, so nothing is lost by closing at once.
    m_socket->abort();
    Report(eTcpStatus::Disconnected);
}

void TTcpClient::CheckStop() const
{
    if (m_stopRequested && m_stopRequested())
        throw ETcpError(QStringLiteral("Stopped"));
}

void TTcpClient::Fail() const
{
    throw ETcpError(m_socket && m_socket->error() != QAbstractSocket::UnknownSocketError
                        ? m_socket->errorString()
                        : QStringLiteral("Not connected"));
}

void TTcpClient::Write(const uint8_t *data, size_t count)
{
    if (!Connected())
        Fail();
    // Qt's socket engine sends with MSG_NOSIGNAL, so a peer that has gone raises no SIGPIPE.
    if (m_socket->write(reinterpret_cast<const char *>(data), qint64(count)) != qint64(count))
        Fail();
    QDeadlineTimer idle(m_timeouts.WriteMs);
    while (m_socket->bytesToWrite() > 0) {
        CheckStop();
        if (idle.hasExpired())
            throw ETcpError(QStringLiteral("Write timed out"), true);
        const qint64 before = m_socket->bytesToWrite();
        if (!m_socket->waitForBytesWritten(WaitSliceMs) &&
            (m_socket->error() != QAbstractSocket::SocketTimeoutError || !Connected()))
            Fail();
        if (m_socket->bytesToWrite() < before)
            idle.setRemainingTime(m_timeouts.WriteMs);
    }
}

void TTcpClient::Read(uint8_t *data, size_t count)
{
    if (!m_socket || !m_socket->isOpen())
        Fail();
    size_t done = 0;
    // One deadline for the whole answer: a peer that trickles it byte by byte still times out.
    const QDeadlineTimer deadline(m_timeouts.ReadMs);
    while (done < count) {
        const qint64 got = m_socket->read(reinterpret_cast<char *>(data) + done, qint64(count - done));
        if (got < 0)
            Fail();
        if (got > 0) {
            done += size_t(got);
            continue;
        }
        if (!Connected())
            Fail();
        CheckStop();
        if (deadline.hasExpired())
            throw ETcpError(QStringLiteral("Read timed out"), true);
        const int slice = Slice(deadline);
        if (!m_socket->waitForReadyRead(slice) && m_socket->error() != QAbstractSocket::SocketTimeoutError &&
            m_socket->bytesAvailable() == 0)
            Fail();
    }
}

void TTcpClient::ClearInput()
{
    if (m_socket && m_socket->bytesAvailable() > 0)
        m_socket->readAll();
}

bool TTcpClient::HasUnreadInput() const
{
    // Unbuffered, so this asks the kernel what it holds.
    return m_socket && m_socket->isOpen() && m_socket->bytesAvailable() > 0;
}

bool TTcpClient::InputArrives(int ms)
{
    const QDeadlineTimer deadline(ms);
    while (!HasUnreadInput()) {
        CheckStop();
        // A peer that has gone sends nothing more; the next write or read says so.
        if (deadline.hasExpired() || !Connected())
            return false;
        m_socket->waitForReadyRead(Slice(deadline));
    }
    return true;
}

bool TTcpClient::EndsQuietly(int ms)
{
    if (!Connected())
        return !HasUnreadInput();
    // Qt closes both directions at once, so the sending side is ended on the socket itself; the
    // socket stays connected for Qt, and Disconnect closes it as usual.
    const int fd = int(m_socket->socketDescriptor());
    ::shutdown(fd, SHUT_WR);
    const QDeadlineTimer deadline(ms);
    for (;;) {
        if (HasUnreadInput())
            return false;
        CheckStop();
        pollfd ready = {fd, POLLIN, 0};
        if (::poll(&ready, 1, Slice(deadline)) > 0) {
            uint8_t byte;
            const ssize_t got = ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
            if (got > 0)
                return false;
            // The peer's end, or its reset: nothing came before it.
            if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
                return true;
        }
        if (deadline.hasExpired())
            return true;
    }
}

#pragma once
// A blocking TCP client for worker threads: connect with a time-out, exact-length reads and whole
// writes that give up after a time-out or a stop request, raising ETcpError. The socket lives on
// the thread that calls Connect or Adopt; every later call must come from that thread.

#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>

class QTcpSocket;

class ETcpError : public std::runtime_error
{
public:
    explicit ETcpError(const QString &text, bool timedOut = false)
        : std::runtime_error(text.toStdString()), m_text(text), m_timedOut(timedOut)
    {
    }
    const QString &Text() const { return m_text; }
    // The peer did not connect, answer or take bytes in time.
    bool TimedOut() const { return m_timedOut; }

private:
    QString m_text;
    bool m_timedOut;
};

enum class eTcpStatus
{
    Connecting,
    Connected,
    Disconnecting,
    Disconnected
};

struct TTcpTimeouts
{
    int ConnectMs = 1000;
    // A controller may spend seconds on a reply (erasing its card, storing the fonts); one whose
    // answer has not arrived whole this long after the read began is taken as gone.
    int ReadMs = 10000;
    // A write fails when the peer has taken no byte for this long.
    int WriteMs = 10000;
};

// What the sending thread needs of a connection; tests replace it with a scripted one.
class ITcpTransport
{
public:
    virtual ~ITcpTransport() = default;
    virtual void SetHostPort(const QString &host, uint16_t port) = 0;
    virtual void SetStatusHandler(std::function<void(eTcpStatus)> handler) = 0;
    // Raises ETcpError when the host cannot be resolved or reached in time.
    virtual void Connect() = 0;
    virtual bool Connected() const = 0;
    virtual void Disconnect() = 0;
    virtual void Write(const uint8_t *data, size_t count) = 0;
    virtual void Read(uint8_t *data, size_t count) = 0;
    // Drops whatever has arrived and was not read.
    virtual void ClearInput() = 0;
    // Bytes have arrived that no read has taken yet; asks without waiting.
    virtual bool HasUnreadInput() const = 0;
    // Waits at most ms for bytes that no read has taken; true when some have arrived.
    virtual bool InputArrives(int ms) = 0;
    // Ends the sending side and waits at most ms for the peer to end its own: false when bytes
    // arrived before it did. Disconnect closes the connection afterwards.
    virtual bool EndsQuietly(int ms) = 0;
};

class TTcpClient : public ITcpTransport
{
public:
    // stopRequested, when given, is polled while a read or write waits; true ends the wait with
    // an ETcpError.
    explicit TTcpClient(TTcpTimeouts timeouts = {}, std::function<bool()> stopRequested = {});
    ~TTcpClient() override;

    void SetHostPort(const QString &host, uint16_t port) override;
    void SetStatusHandler(std::function<void(eTcpStatus)> handler) override;
    void Connect() override;
    bool Connected() const override;
    void Disconnect() override;
    void Write(const uint8_t *data, size_t count) override;
    void Read(uint8_t *data, size_t count) override;
    void ClearInput() override;
    bool HasUnreadInput() const override;
    bool InputArrives(int ms) override;
    bool EndsQuietly(int ms) override;

    // Takes over a socket that a server has accepted.
    void Adopt(intptr_t socketDescriptor);

private:
    void Report(eTcpStatus status) const;
    void CheckStop() const;
    [[noreturn]] void Fail() const;

    TTcpTimeouts m_timeouts;
    std::function<bool()> m_stopRequested;
    std::function<void(eTcpStatus)> m_status;
    std::unique_ptr<QTcpSocket> m_socket;
    QString m_host;
    uint16_t m_port = 0;
};

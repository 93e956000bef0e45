#pragma once
// The connection check of the display data form: on a thread of its own it connects to the
// address and port, exchanges the hello, disconnects and reports what it found, so the window
// keeps answering meanwhile.

#include "platform/TTcpClient.h"

#include <QString>
#include <QThread>
#include <cstdint>

enum class eConnectionCheck
{
    Compatible,   // the hello and the identity were right
    Incompatible, // something answers, but not as a display controller
    TimedOut,
    Failed
};

// The message the form shows for a result.
int ConnectionCheckMessage(eConnectionCheck result);

class TConnectionCheck : public QThread
{
    Q_OBJECT
public:
    static constexpr TTcpTimeouts Timeouts{300, 4000, 4000};

    // Checked is delivered through the event loop of the thread that connects to it; start() runs
    // the check.
    TConnectionCheck(const QString &host, uint16_t port, TTcpTimeouts timeouts = Timeouts);
    // Asks the check to stop and waits for it; a waiting read gives up within a few milliseconds.
    ~TConnectionCheck() override;

signals:
    void Checked(eConnectionCheck result);

protected:
    void run() override;

private:
    QString m_host;
    uint16_t m_port;
    TTcpTimeouts m_timeouts;
};

/*
 * Runs one connection test off the main thread and maps its result to a message number. run
 * connects, exchanges the hello and disconnects, turning a thrown ETcpError into TimedOut or
 * Failed. It emits Checked only if no interruption was requested. The destructor requests one and
 * waits for run to return.
 */
#include "devices/uTConnectionCheck.h"

#include "devices/Uaddresschecks.h"
#include "devices/Uhandshake.h"

int ConnectionCheckMessage(eConnectionCheck result)
{
    switch (result) {
    case eConnectionCheck::Compatible:
        return 243;
    case eConnectionCheck::Incompatible:
        return 242;
    case eConnectionCheck::TimedOut:
        return 72;
    case eConnectionCheck::Failed:
        break;
    }
    // Failed, and any value outside the enum, falls through to message 32.
    return 32;
}

TConnectionCheck::TConnectionCheck(const QString &host, uint16_t port, TTcpTimeouts timeouts)
    : m_host(host), m_port(port), m_timeouts(timeouts)
{
}

TConnectionCheck::~TConnectionCheck()
{
    requestInterruption();
    wait();
}

void TConnectionCheck::run()
{
    eConnectionCheck result = eConnectionCheck::Failed;
    {
        // The client is scoped, so it is destroyed before the result is emitted.
        TTcpClient client(m_timeouts, [this] { return isInterruptionRequested(); });
        // Connected as checked: a dotted address in its plain form, never read as octal.
        const QString address = ConnectableAddress(m_host);
        client.SetHostPort(address, m_port);
        try {
            // An address that ConnectableAddress rejects comes back empty and is reported as
            // Failed without a connection attempt.
            if (address.isEmpty())
                throw ETcpError(QStringLiteral("Incorrect address"));
            client.Connect();
            // An answer other than "Ok" comes from something that is no display controller.
            result = ExchangeHello(client) == eHello::Compatible ? eConnectionCheck::Compatible
                                                                 : eConnectionCheck::Incompatible;
        } catch (const ETcpError &error) {
            result = error.TimedOut() ? eConnectionCheck::TimedOut : eConnectionCheck::Failed;
        }
        client.Disconnect();
    }
    if (!isInterruptionRequested())
        emit Checked(result);
}

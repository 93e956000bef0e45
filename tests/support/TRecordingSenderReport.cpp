/*
 * Appends one text line to Lines for each call the sending thread reports. RunUntilFinished pumps
 * the event loop until Finished sets IsFinished or the deadline passes, and Count and
 * CountStarting then check the record. For example, Reply(170) adds "Reply 170", which
 * CountStarting("Reply") counts.
 */
#include "tests/support/TRecordingSenderReport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

bool TRecordingSenderReport::RunUntilFinished(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // Sleeps until the thread reports; the timer only wakes the loop to look at the deadline.
    QTimer wake;
    // With a 50 ms period, an expired deadline is noticed at most about 50 ms late.
    wake.start(50);
    while (!IsFinished && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // The thread deletes itself with a deferred delete once it has reported.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Returns IsFinished rather than the deadline's state, so a finish reported at the last moment
    // still counts.
    return IsFinished;
}

int TRecordingSenderReport::CountStarting(const QString &prefix) const
{
    int n = 0;
    // Each matching line adds the bool's value of 1.
    for (const QString &line : Lines)
        n += line.startsWith(prefix);
    return n;
}

void TRecordingSenderReport::Checking(uint32_t ipv4, uint16_t port)
{
    // The address is written as one decimal number, not in dotted form.
    Lines << QStringLiteral("Checking %1 %2").arg(ipv4).arg(port);
}
void TRecordingSenderReport::Connecting(uint32_t ipv4, uint16_t port, QString hostName)
{
    // The host name is added after a space only when given, so a line without one has no trailing
    // space.
    Lines << QStringLiteral("Connecting %1 %2").arg(ipv4).arg(port) +
                 (hostName.isEmpty() ? QString() : ' ' + hostName);
}
void TRecordingSenderReport::Reply(uint8_t code)
{
    Lines << QStringLiteral("Reply %1").arg(code);
}
void TRecordingSenderReport::Status(uint8_t status, uint8_t consoleKind)
{
    Lines << QStringLiteral("Status %1 %2").arg(status).arg(consoleKind);
}
void TRecordingSenderReport::ErrorPair(uint8_t first, uint8_t second)
{
    Lines << QStringLiteral("ErrorPair %1 %2").arg(first).arg(second);
}
void TRecordingSenderReport::Failed(bool failed)
{
    Lines << QStringLiteral("Failed %1").arg(int(failed));
}
void TRecordingSenderReport::ProgressPos(uint8_t bar, int position)
{
    Lines << QStringLiteral("ProgressPos %1 %2").arg(bar).arg(position);
}
void TRecordingSenderReport::ProgressStep(uint8_t bar)
{
    Lines << QStringLiteral("ProgressStep %1").arg(bar);
}
void TRecordingSenderReport::ProgressMax(uint8_t bar, int maximum)
{
    Lines << QStringLiteral("ProgressMax %1 %2").arg(bar).arg(maximum);
}
void TRecordingSenderReport::Finished(bool succeeded)
{
    Lines << QStringLiteral("Finished %1").arg(int(succeeded));
    // IsFinished is set after the line is added, so the record is complete once RunUntilFinished
    // sees the flag.
    IsFinished = true;
    Succeeded = succeeded;
}
void TRecordingSenderReport::Exception(QString text)
{
    Lines << QStringLiteral("Exception ") + text;
}
void TRecordingSenderReport::Retry(int attempt, int secondsLeft)
{
    Lines << QStringLiteral("Retry %1 %2").arg(attempt).arg(secondsLeft);
}
void TRecordingSenderReport::SpotSent(QString spotName)
{
    Lines << QStringLiteral("SpotSent ") + spotName;
}
void TRecordingSenderReport::Problem(int message, QStringList texts)
{
    Lines << QStringLiteral("Problem %1 ").arg(message) + texts.join(',');
}

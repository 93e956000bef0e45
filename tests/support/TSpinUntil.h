#pragma once
// Runs the event loop until a condition holds, for tests of windows whose work arrives as events.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <functional>

// False when the condition still fails after the time. Deferred deletes (a finished sender
// deletes itself so) are carried out before the last look.
inline bool SpinUntil(const std::function<bool()> &done, int timeoutMs = 20000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return done();
}

#pragma once
// Runs the event loop in a test until a condition holds, as a window would while it waits.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <functional>

// True when done() held before the time ran out. Deferred deletes (a finished sender deletes
// itself so) are carried out before the answer.
inline bool SpinUntil(const std::function<bool()> &done, int timeoutMs = 20000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return done();
}

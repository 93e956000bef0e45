/*
 * The real clock behind IClock: Qt's local wall time and steady_clock milliseconds, served by one
 * shared static instance.
 */
#include "platform/TClock.h"

#include <chrono>

QDateTime TSystemClock::LocalTime() const
{
    return QDateTime::currentDateTime();
}

int64_t TSystemClock::SteadyMs() const
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

const IClock &SystemClock()
{
    static const TSystemClock clock;
    return clock;
}

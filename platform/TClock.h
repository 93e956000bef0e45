#pragma once
// The time of day and a steady clock for timing, behind a seam so tests can fix both.

#include <QDateTime>
#include <cstdint>

class IClock
{
public:
    virtual ~IClock() = default;
    // The local wall-clock time, as the display shows it.
    virtual QDateTime LocalTime() const = 0;
    // Milliseconds of a clock that never jumps (any origin), for measuring intervals.
    virtual int64_t SteadyMs() const = 0;
};

class TSystemClock : public IClock
{
public:
    QDateTime LocalTime() const override;
    int64_t SteadyMs() const override;
};

// The one system clock of the process.
const IClock &SystemClock();

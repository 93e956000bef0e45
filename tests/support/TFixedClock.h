#pragma once
// A clock that shows the time it is given and moves only when a test moves it.

#include "platform/TClock.h"

class TFixedClock : public IClock
{
public:
    explicit TFixedClock(QDateTime local = QDateTime(QDate(2047, 9, 28), QTime(16, 39, 5)))
        : Local(std::move(local))
    {
    }
    QDateTime LocalTime() const override { return Local; }
    int64_t SteadyMs() const override { return Steady; }
    // Moves both clocks on.
    void Advance(int64_t ms)
    {
        Steady += ms;
        Local = Local.addMSecs(ms);
    }

    QDateTime Local;
    int64_t Steady = 1000000;
};

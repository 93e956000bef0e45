/*
 * Keeps one deadline on the injected clock. Start sets the deadline, Advance moves it on by the
 * next frame's interval, and Wait reports the time left until it.
 */
#include "ui/Uplaybackschedule.h"

#include <algorithm>

int TPlaybackSchedule::FrameInterval(uint32_t frameMs)
{
    // For example, 0 becomes 17 and 100000 becomes 65535.
    return int(std::clamp<uint32_t>(frameMs, MinInterval, MaxInterval));
}

void TPlaybackSchedule::Start(uint32_t frameMs)
{
    m_deadline = m_clock->SteadyMs() + FrameInterval(frameMs);
}

void TPlaybackSchedule::Advance(uint32_t frameMs)
{
    const int64_t now = m_clock->SteadyMs();
    m_deadline += FrameInterval(frameMs);
    // With a deadline of 1000, a frame of 100 and the time now 1400, the new deadline 1100 is 300
    // behind, more than 250, so the deadline becomes 1500.
    if (now - m_deadline > MaxLagMs)
        m_deadline = now + FrameInterval(frameMs);
}

int TPlaybackSchedule::Wait() const
{
    // A deadline already past gives 0.
    return int(std::clamp<int64_t>(m_deadline - m_clock->SteadyMs(), 0, MaxInterval));
}

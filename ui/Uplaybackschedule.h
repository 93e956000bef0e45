#pragma once
// When the preview player shows its next frame. Each frame ends a running deadline its own time
// after the previous one ended, so the time spent drawing a frame is not added to every frame.

#include "platform/TClock.h"

#include <cstdint>

class TPlaybackSchedule
{
public:
    static constexpr int MinInterval = 17;
    static constexpr int MaxInterval = 65535;
    static constexpr int MaxLagMs = 250;

    explicit TPlaybackSchedule(const IClock &clock = SystemClock()) : m_clock(&clock) {}
    void SetClock(const IClock &clock) { m_clock = &clock; }

    // A frame time read from a file may be 0 or huge; the player stays within these bounds.
    static int FrameInterval(uint32_t frameMs);
    // A frame of frameMs starts now.
    void Start(uint32_t frameMs);
    // The frame in hand has ended and the next one, of frameMs, starts. A late tick is made up by
    // the next waits; playback that has fallen more than MaxLagMs behind (a stall) starts again from
    // now instead of rushing through the frames it missed.
    void Advance(uint32_t frameMs);
    // Milliseconds until the frame in hand ends, at least 0.
    int Wait() const;

private:
    const IClock *m_clock;
    int64_t m_deadline = 0;
};

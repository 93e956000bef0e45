#pragma once
// The xorshift64* sequence of TRandomSource drawn in several streams at once: stream j starts
// j * LaneSteps steps ahead of the first, so the streams together give the draws in order, while
// the processor works on all of them side by side. Built twice (TRandomStreams.cpp portable,
// TRandomStreamsFast.cpp with wide vectors); both give the same bytes.

#include <cstddef>
#include <cstdint>

namespace randomstreams {
inline constexpr size_t LaneSteps = 512;
// Streams drawn side by side at most: a multiple of four.
inline constexpr size_t MaxLanes = 16;
inline constexpr uint64_t Multiplier = 0x2545F4914F6CDD1DULL;

inline uint64_t Step(uint64_t x)
{
    x ^= x >> 12;
    x ^= x << 25;
    x ^= x >> 27;
    return x;
}

inline uint8_t Scaled(uint64_t state, uint32_t n)
{
    return uint8_t((uint64_t(uint32_t((state * Multiplier) >> 32)) * n) >> 32);
}

// lanes (4, 8 or 16) streams from states[j], each LaneSteps draws into out + j * LaneSteps; the
// states are left LaneSteps steps further on.
void FillLanesPortable(uint64_t *states, size_t lanes, uint8_t *out, uint32_t n);
void FillLanesFast(uint64_t *states, size_t lanes, uint8_t *out, uint32_t n);
// Whether the processor runs the wide vector build (else FillLanesFast is the portable one).
bool FastLanes();
} // namespace randomstreams

#pragma once
// A random source with a known sequence: a small linear congruential generator that Randomize
// restarts from the same seed, so two generations draw the same numbers.

#include "platform/TRandomSource.h"

class TFixedRandom : public IRandomSource
{
public:
    explicit TFixedRandom(uint32_t seed = 1) : m_seed(seed), m_state(seed) {}
    void Randomize() override
    {
        m_state = m_seed;
        ++Randomized;
    }
    uint32_t Below(uint32_t n) override
    {
        m_state = m_state * 1664525u + 1013904223u;
        return n == 0 ? 0 : uint32_t((uint64_t(m_state) * n) >> 32);
    }
    int Randomized = 0;

private:
    uint32_t m_seed;
    uint32_t m_state;
};

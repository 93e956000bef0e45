#pragma once
// The pseudo-random numbers of the renderers, behind a seam so tests can fix the sequence.

#include <cstddef>
#include <cstdint>

class IRandomSource
{
public:
    virtual ~IRandomSource() = default;
    // A fresh seed from the clock.
    virtual void Randomize() = 0;
    // A uniform value in 0 .. n - 1; 0 when n is 0, so an empty range never fails.
    virtual uint32_t Below(uint32_t n) = 0;
    // count values below n into out, in the order Below would give them.
    virtual void FillBelow(uint8_t *out, size_t count, uint32_t n)
    {
        for (size_t i = 0; i < count; ++i)
            out[i] = uint8_t(Below(n));
    }
};

// A xorshift64* generator: uniform enough for pictures, and cheap per pixel.
class TRandomSource : public IRandomSource
{
public:
    void Randomize() override;
    uint32_t Below(uint32_t n) override { return Scale(Next(), n); }
    void FillBelow(uint8_t *out, size_t count, uint32_t n) override;

private:
    uint32_t Next()
    {
        m_state ^= m_state >> 12;
        m_state ^= m_state << 25;
        m_state ^= m_state >> 27;
        return uint32_t((m_state * 0x2545F4914F6CDD1DULL) >> 32);
    }
    // Scaling a 32-bit draw; the bias for the small ranges used here is far below one in a million.
    static uint32_t Scale(uint32_t draw, uint32_t n) { return uint32_t((uint64_t(draw) * n) >> 32); }
    uint64_t m_state = 0x9E3779B97F4A7C15ULL;
};

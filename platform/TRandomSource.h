#pragma once
// The pseudo-random numbers of the renderers, behind a seam so tests can fix the sequence.

#include <cstdint>
#include <random>

class IRandomSource
{
public:
    virtual ~IRandomSource() = default;
    // A fresh seed from the clock.
    virtual void Randomize() = 0;
    // A uniform value in 0 .. n - 1; 0 when n is 0, so an empty range never fails.
    virtual uint32_t Below(uint32_t n) = 0;
};

class TRandomSource : public IRandomSource
{
public:
    void Randomize() override;
    uint32_t Below(uint32_t n) override;

private:
    std::mt19937 m_engine;
};

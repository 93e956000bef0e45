#include "platform/TRandomSource.h"

#include "platform/TRandomStreamsCore.h"

#include <array>
#include <chrono>

namespace randomstreams {
void FillLanesPortable(uint64_t *states, size_t lanes, uint8_t *out, uint32_t n)
{
    // The streams advance together, so their steps do not wait on one another.
    for (size_t i = 0; i < LaneSteps; ++i)
        for (size_t j = 0; j < lanes; ++j) {
            states[j] = Step(states[j]);
            out[j * LaneSteps + i] = Scaled(states[j], n);
        }
}

#if !defined(PX5_FAST_STREAMS)
void FillLanesFast(uint64_t *states, size_t lanes, uint8_t *out, uint32_t n)
{
    FillLanesPortable(states, lanes, out, n);
}
#endif

bool FastLanes()
{
#if defined(PX5_FAST_STREAMS)
    static const bool fast = __builtin_cpu_supports("avx2");
    return fast;
#else
    return false;
#endif
}
} // namespace randomstreams

namespace {
using namespace randomstreams;

// The step is linear over bits, so LaneSteps steps are a 64 x 64 bit matrix: column b is where
// the state with only bit b set ends up.
const std::array<uint64_t, 64> &LaneJump()
{
    static const std::array<uint64_t, 64> jump = [] {
        std::array<uint64_t, 64> columns{};
        for (int b = 0; b < 64; ++b) {
            uint64_t x = uint64_t(1) << b;
            for (size_t i = 0; i < LaneSteps; ++i)
                x = Step(x);
            columns[size_t(b)] = x;
        }
        return columns;
    }();
    return jump;
}

uint64_t JumpLane(uint64_t state)
{
    const std::array<uint64_t, 64> &jump = LaneJump();
    uint64_t r = 0;
    for (int b = 0; b < 64; ++b)
        r ^= jump[size_t(b)] & (uint64_t(0) - ((state >> b) & 1));
    return r;
}
} // namespace

void TRandomSource::Randomize()
{
    // A zero state would stay zero.
    m_state = uint64_t(std::chrono::system_clock::now().time_since_epoch().count()) | 1;
}

void TRandomSource::FillBelow(uint8_t *out, size_t count, uint32_t n)
{
    // Blocks of sixteen, eight or four streams of LaneSteps draws; the last stream's state continues.
    const bool fast = FastLanes();
    for (const size_t lanes : {MaxLanes, size_t(8), size_t(4)})
        while (count >= lanes * LaneSteps) {
            uint64_t states[MaxLanes];
            states[0] = m_state;
            for (size_t j = 1; j < lanes; ++j)
                states[j] = JumpLane(states[j - 1]);
            if (fast)
                FillLanesFast(states, lanes, out, n);
            else
                FillLanesPortable(states, lanes, out, n);
            m_state = states[lanes - 1];
            out += lanes * LaneSteps;
            count -= lanes * LaneSteps;
        }
    for (size_t i = 0; i < count; ++i)
        out[i] = uint8_t(Scale(Next(), n));
}

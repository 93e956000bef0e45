/*
 * Picks, once per process, between a build compiled for the bit-gather and population-count
 * instructions and a portable build of the same marking and bound code.
 */
#include "devices/TEqualMarks.h"

#include "devices/TEqualMarksCore.h"

#if defined(PX5_FAST_MARKS)
size_t MarkEqualNeighboursFast(const uint8_t *px, size_t steps, uint64_t *words);
#endif

size_t MarkEqualNeighboursPortable(const uint8_t *px, size_t steps, uint64_t *words)
{
    return equalmarks::MarkAndBound(px, steps, words);
}

size_t MarkEqualNeighbours(const uint8_t *px, size_t steps, uint64_t *words)
{
#if defined(PX5_FAST_MARKS)
    // The processor check runs at the first call only, because a function-local static is
    // initialised once, even under concurrent calls.
    static const bool fast = __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt");
    if (fast)
        return MarkEqualNeighboursFast(px, steps, words);
#endif
    return MarkEqualNeighboursPortable(px, steps, words);
}

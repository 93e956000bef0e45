// Compiled for processors with the bit-gather and population-count instructions; called only
// when the processor has them.
#include "devices/TEqualMarksCore.h"

size_t MarkEqualNeighboursFast(const uint8_t *px, size_t steps, uint64_t *words);

size_t MarkEqualNeighboursFast(const uint8_t *px, size_t steps, uint64_t *words)
{
    return equalmarks::MarkAndBound(px, steps, words);
}

// Compiled for processors with the wide vector, byte-shuffle, bit-gather and population-count
// instructions; called only when the processor has them.
#include "devices/TWireKernelsCore.h"

size_t MarkEqualNeighboursFast(const uint8_t *px, size_t steps, uint64_t *words);
void SwapBoardRowsFast(const uint8_t *src, size_t rowPitch, size_t rows, uint8_t *dst);
size_t WriteRecordsFast(const uint8_t *px, size_t pixels, const uint64_t *words, uint8_t *dst, size_t limit);

size_t MarkEqualNeighboursFast(const uint8_t *px, size_t steps, uint64_t *words)
{
    return wirekernels::MarkAndBound(px, steps, words);
}

void SwapBoardRowsFast(const uint8_t *src, size_t rowPitch, size_t rows, uint8_t *dst)
{
    wirekernels::SwapBoard(src, rowPitch, rows, dst);
}

size_t WriteRecordsFast(const uint8_t *px, size_t pixels, const uint64_t *words, uint8_t *dst, size_t limit)
{
    return wirekernels::Records(px, pixels, words, dst, limit);
}

/*
 * Sends each of the wire encoder's inner loops (marking equal neighbours, writing run-length
 * records, reordering board rows) to the build compiled for the newer instructions when the
 * processor has them, else to the portable build. The marks that MarkEqualNeighbours writes are
 * what WriteRecords later reads.
 */
#include "devices/TWireKernels.h"

#include "devices/TWireKernelsCore.h"

#if defined(PX5_FAST_KERNELS)
size_t MarkEqualNeighboursFast(const uint8_t *px, size_t steps, uint64_t *words);
void SwapBoardRowsFast(const uint8_t *src, size_t rowPitch, size_t rows, uint8_t *dst);
size_t WriteRecordsFast(const uint8_t *px, size_t pixels, const uint64_t *words, uint8_t *dst, size_t limit);

namespace {
bool FastKernels()
{
    // Tested once, at the first call. All four must be present, since every fast kernel is built
    // to use any of them.
    static const bool fast = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
                             __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt");
    return fast;
}
} // namespace
#endif

size_t MarkEqualNeighboursPortable(const uint8_t *px, size_t steps, uint64_t *words)
{
    return wirekernels::MarkAndBound(px, steps, words);
}

size_t MarkEqualNeighbours(const uint8_t *px, size_t steps, uint64_t *words)
{
#if defined(PX5_FAST_KERNELS)
    if (FastKernels())
        return MarkEqualNeighboursFast(px, steps, words);
#endif
    return MarkEqualNeighboursPortable(px, steps, words);
}

size_t WriteRecordsPortable(const uint8_t *px, size_t pixels, const uint64_t *words, uint8_t *dst,
                            size_t limit)
{
    return wirekernels::Records(px, pixels, words, dst, limit);
}

// Expects words as MarkEqualNeighbours left them for pixels - 1 steps. dst needs RecordsOverreach
// bytes of room past limit.
size_t WriteRecords(const uint8_t *px, size_t pixels, const uint64_t *words, uint8_t *dst, size_t limit)
{
#if defined(PX5_FAST_KERNELS)
    if (FastKernels())
        return WriteRecordsFast(px, pixels, words, dst, limit);
#endif
    return WriteRecordsPortable(px, pixels, words, dst, limit);
}

void SwapBoardRowsPortable(const uint8_t *src, size_t rowPitch, size_t rows, uint8_t *dst)
{
    wirekernels::SwapBoard(src, rowPitch, rows, dst);
}

// Each row fills 48 bytes of dst with no gap, whatever rowPitch is.
void SwapBoardRows(const uint8_t *src, size_t rowPitch, size_t rows, uint8_t *dst)
{
#if defined(PX5_FAST_KERNELS)
    if (FastKernels())
        return SwapBoardRowsFast(src, rowPitch, rows, dst);
#endif
    SwapBoardRowsPortable(src, rowPitch, rows, dst);
}

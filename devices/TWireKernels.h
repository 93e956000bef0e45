#pragma once
// The inner loops of the wire encoder, each in a portable build and, on processors that have the
// instructions, a faster one; both give the same bytes.

#include <cstddef>
#include <cstdint>

// Sets bit i of words when pixel i (3 bytes) equals pixel i + 1, for i below steps, and clears
// the rest of words[0 .. steps / 64 + 1]; reads the steps + 1 pixels of px. Returns a lower
// bound of the run-length coded size of the steps + 1 pixels.
size_t MarkEqualNeighbours(const uint8_t *px, size_t steps, uint64_t *words);
size_t MarkEqualNeighboursPortable(const uint8_t *px, size_t steps, uint64_t *words);

// The run-length records of the pixels (at least one) from their marks, as CompressPixels
// writes them: the length, or 0 once it would exceed limit. Writes may reach RecordsOverreach
// bytes beyond the limit.
inline constexpr size_t RecordsOverreach = 2 + 48 + 4;
size_t WriteRecords(const uint8_t *px, size_t pixels, const uint64_t *words, uint8_t *dst, size_t limit);
size_t WriteRecordsPortable(const uint8_t *px, size_t pixels, const uint64_t *words, uint8_t *dst,
                            size_t limit);

// Rows of one board, 16 pixels each and rowPitch bytes apart in src, written one after another
// to dst in the wire's colour order (stored B, G, R become R, G, B).
void SwapBoardRows(const uint8_t *src, size_t rowPitch, size_t rows, uint8_t *dst);
void SwapBoardRowsPortable(const uint8_t *src, size_t rowPitch, size_t rows, uint8_t *dst);

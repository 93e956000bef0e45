#pragma once
// Marks of equal neighbouring pixels for the run-length pass of the wire encoder.

#include <cstddef>
#include <cstdint>

// Sets bit i of words when pixel i (3 bytes) equals pixel i + 1, for i below steps, and clears
// the rest of words[0 .. steps / 64 + 1]; reads the steps + 1 pixels of px. Returns a lower
// bound of the run-length coded size of the steps + 1 pixels.
size_t MarkEqualNeighbours(const uint8_t *px, size_t steps, uint64_t *words);
// The same without the newer instructions, whatever the processor.
size_t MarkEqualNeighboursPortable(const uint8_t *px, size_t steps, uint64_t *words);

#pragma once
// The marks of equal neighbouring pixels and the least compressed length they allow, written once
// and compiled twice: for every x86-64 processor, and for those with the bit-gather and
// population-count instructions (TEqualMarksFast.cpp). Everything here has internal linkage, so
// no function compiled for the newer instructions can stand in for one of the portable build.

#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__BMI2__) || defined(__POPCNT__)
#include <immintrin.h>
#endif

namespace {
namespace equalmarks {
constexpr size_t BlockPixels = 16;
// Bit 3t of a block mask stands for pixel t of the block.
constexpr uint64_t PixelBits = 0x249249249249ull;

// Bit j set when byte j of the block equals the byte one pixel further on; reads 51 bytes.
inline uint64_t EqualBytes(const uint8_t *a)
{
#if defined(__SSE2__)
    uint64_t mask = 0;
    for (int k = 0; k < 3; ++k) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i *>(a + 16 * k));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i *>(a + 16 * k + 3));
        mask |= uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(here, next)))) << (16 * k);
    }
    return mask;
#else
    uint64_t mask = 0;
    for (size_t j = 0; j < 3 * BlockPixels; ++j)
        mask |= uint64_t(a[j] == a[j + 3]) << j;
    return mask;
#endif
}

// Bits 0, 3, 6 .. 45 moved to bits 0 .. 15.
inline uint64_t EveryThirdBit(uint64_t x)
{
#if defined(__BMI2__)
    return _pext_u64(x, PixelBits);
#else
    x &= PixelBits;
    x = (x | x >> 2) & 0x0C30C30C30C3ull;
    x = (x | x >> 4) & 0x00F00F00F00Full;
    x = (x | x >> 8) & 0x0000FF0000FFull;
    x = (x | x >> 16) & 0x00000000FFFFull;
    return x;
#endif
}

// Set bits of a word, without the library call a plain build makes of it.
inline size_t Ones(uint64_t x)
{
#if defined(__POPCNT__)
    return size_t(_mm_popcnt_u64(x));
#else
    x = x - ((x >> 1) & 0x5555555555555555ull);
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return size_t((x * 0x0101010101010101ull) >> 56);
#endif
}

inline size_t Least(size_t a, size_t b) { return a < b ? a : b; }

// Bit i of the words set when pixel i equals pixel i + 1, for i below steps; bits beyond are 0.
inline void Mark(const uint8_t *px, size_t steps, uint64_t *words)
{
    std::memset(words, 0, (steps / 64 + 2) * sizeof(uint64_t));
    size_t i = 0;
    for (; steps - i >= BlockPixels; i += BlockPixels) {
        const uint64_t bytes = EqualBytes(px + 3 * i);
        const uint64_t equal = EveryThirdBit(bytes & bytes >> 1 & bytes >> 2);
        words[i / 64] |= equal << (i % 64);
    }
    for (; i < steps; ++i)
        if (std::memcmp(px + 3 * i, px + 3 * i + 3, 3) == 0)
            words[i / 64] |= uint64_t(1) << (i % 64);
}

// A lower bound of the compressed length from the marks alone: every pixel that differs from its
// right neighbour costs its 3 bytes, every segment its record header (2 for a literal, 4 for a
// repeat), the closing record 4; long segments that take more than one record cost more.
inline size_t LeastLength(const uint64_t *words, size_t steps)
{
    size_t equal = 0, literalSegments = 0, runSegments = 0;
    uint64_t previous = 0; // the mark of the position before the word
    for (size_t k = 0; k * 64 < steps; ++k) {
        const size_t used = Least(64, steps - k * 64);
        const uint64_t valid = used == 64 ? ~uint64_t(0) : (uint64_t(1) << used) - 1;
        const uint64_t bits = words[k] & valid;
        const uint64_t before = bits << 1 | previous;
        // A segment starts where the mark changes; the very first position starts one either way.
        const uint64_t first = k == 0 ? 1 : 0;
        equal += Ones(bits);
        literalSegments += Ones(~bits & (before | first) & valid);
        runSegments += Ones(bits & ~before);
        previous = bits >> 63;
    }
    return 3 * (steps - equal) + 2 * literalSegments + 4 * runSegments + 4;
}

inline size_t MarkAndBound(const uint8_t *px, size_t steps, uint64_t *words)
{
    Mark(px, steps, words);
    return LeastLength(words, steps);
}
} // namespace equalmarks
} // namespace

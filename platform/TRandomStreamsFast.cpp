// Compiled for processors with the wide vector instructions; called only when the processor has them.
#include "platform/TRandomStreamsCore.h"

#include <cstring>
#include <immintrin.h>

namespace randomstreams {
namespace {
// Vectors of four streams each, stepped side by side so that the steps of one do not wait on
// those of another.
template <size_t Vectors> void FillVectors(uint64_t *states, uint8_t *out, uint32_t n)
{
    const __m256i kLow = _mm256_set1_epi64x(int64_t(Multiplier & 0xFFFFFFFFu));
    const __m256i kHigh = _mm256_set1_epi64x(int64_t(Multiplier >> 32));
    const __m256i range = _mm256_set1_epi64x(int64_t(n));
    const __m256i lowByte = _mm256_set1_epi64x(0xFF);
    const auto step = [&](__m256i x) {
        x = _mm256_xor_si256(x, _mm256_srli_epi64(x, 12));
        x = _mm256_xor_si256(x, _mm256_slli_epi64(x, 25));
        return _mm256_xor_si256(x, _mm256_srli_epi64(x, 27));
    };
    // Bits 32 .. 63 of x * Multiplier from 32-bit products, then scaled below n.
    const auto scaled = [&](__m256i x) {
        const __m256i low = _mm256_srli_epi64(_mm256_mul_epu32(x, kLow), 32);
        const __m256i cross =
            _mm256_add_epi64(_mm256_mul_epu32(x, kHigh), _mm256_mul_epu32(_mm256_srli_epi64(x, 32), kLow));
        return _mm256_srli_epi64(_mm256_mul_epu32(_mm256_add_epi64(low, cross), range), 32);
    };
    __m256i x[Vectors];
    for (size_t v = 0; v < Vectors; ++v)
        x[v] = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(states + 4 * v));
    // Eight draws of each stream gathered into its 64-bit lane, byte i from draw i.
    for (size_t i = 0; i < LaneSteps; i += 8) {
        __m256i bytes[Vectors];
        for (size_t v = 0; v < Vectors; ++v)
            bytes[v] = _mm256_setzero_si256();
        for (int k = 0; k < 8; ++k)
            for (size_t v = 0; v < Vectors; ++v) {
                x[v] = step(x[v]);
                const __m256i b = _mm256_and_si256(scaled(x[v]), lowByte);
                bytes[v] = _mm256_or_si256(bytes[v], _mm256_sll_epi64(b, _mm_cvtsi32_si128(8 * k)));
            }
        for (size_t v = 0; v < Vectors; ++v) {
            alignas(32) uint64_t words[4];
            _mm256_store_si256(reinterpret_cast<__m256i *>(words), bytes[v]);
            for (size_t j = 0; j < 4; ++j)
                std::memcpy(out + (4 * v + j) * LaneSteps + i, &words[j], 8);
        }
    }
    for (size_t v = 0; v < Vectors; ++v)
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(states + 4 * v), x[v]);
}
} // namespace

void FillLanesFast(uint64_t *states, size_t lanes, uint8_t *out, uint32_t n)
{
    switch (lanes) {
    case 4:
        FillVectors<1>(states, out, n);
        break;
    case 8:
        FillVectors<2>(states, out, n);
        break;
    case 16:
        FillVectors<4>(states, out, n);
        break;
    default:
        FillLanesPortable(states, lanes, out, n);
        break;
    }
}
} // namespace randomstreams

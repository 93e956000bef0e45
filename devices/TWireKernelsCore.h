#pragma once
// The inner loops of the wire encoder (board rows turned to the wire's colour order, the marks of
// equal neighbouring pixels, the least compressed length they allow and the run-length records),
// written once and compiled twice: for every x86-64 processor, and for those with the wide
// vector, byte-shuffle, bit-scan, bit-gather and population-count instructions
// (TWireKernelsFast.cpp). Everything here has internal linkage, so
// no function compiled for the newer instructions can stand in for one of the portable build.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__BMI2__) || defined(__POPCNT__) || defined(__SSSE3__) || defined(__AVX2__)
#include <immintrin.h>
#endif

namespace {
namespace wirekernels {
constexpr size_t BoardRowBytes = 48; // 16 pixels

#if defined(__SSSE3__)
// The three thirds of a board row in the wire's order from its three thirds as stored, for one
// row in a vector or two rows in the halves of a wide one: each output vector gathers its bytes
// from the one, two or three input vectors they lie in; an index of -1 leaves the byte 0 for the
// other vectors' share.
template <typename TVector, typename TTake, typename TEither>
inline void SwapThirds(const TVector (&v)[3], TVector (&o)[3], TTake take, TEither either)
{
    o[0] = either(take(v[0], _mm_setr_epi8(2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, -1)),
                  take(v[1], _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 1)));
    o[1] = either(
        either(take(v[0], _mm_setr_epi8(-1, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1)),
               take(v[1], _mm_setr_epi8(0, -1, 4, 3, 2, 7, 6, 5, 10, 9, 8, 13, 12, 11, -1, 15))),
        take(v[2], _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0, -1)));
    o[2] = either(take(v[1], _mm_setr_epi8(14, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1)),
                  take(v[2], _mm_setr_epi8(-1, 3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10, 15, 14, 13)));
}
#endif

// One board row from stored B, G, R to the wire's R, G, B.
inline void SwapRow(const uint8_t *src, uint8_t *dst)
{
#if defined(__SSSE3__)
    __m128i v[3], o[3];
    for (int k = 0; k < 3; ++k)
        v[k] = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + 16 * k));
    SwapThirds(
        v, o, [](__m128i x, __m128i index) { return _mm_shuffle_epi8(x, index); },
        [](__m128i x, __m128i y) { return _mm_or_si128(x, y); });
    for (int k = 0; k < 3; ++k)
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + 16 * k), o[k]);
#elif defined(__SSE2__)
    // Every byte is kept, or taken from two bytes later or two bytes earlier, by its position
    // within its pixel.
    const __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src));
    const __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + 16));
    const __m128i v2 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + 32));
    // later[j] = src[j + 2], earlier[j] = src[j - 2] across the vector borders.
    const __m128i later0 = _mm_or_si128(_mm_srli_si128(v0, 2), _mm_slli_si128(v1, 14));
    const __m128i later1 = _mm_or_si128(_mm_srli_si128(v1, 2), _mm_slli_si128(v2, 14));
    const __m128i later2 = _mm_srli_si128(v2, 2);
    const __m128i earlier0 = _mm_slli_si128(v0, 2);
    const __m128i earlier1 = _mm_or_si128(_mm_slli_si128(v1, 2), _mm_srli_si128(v0, 14));
    const __m128i earlier2 = _mm_or_si128(_mm_slli_si128(v2, 2), _mm_srli_si128(v1, 14));
    // Bytes j of a vector with j modulo 3 = 0, 1, 2. The row's vectors start 0, 1 and 2 bytes
    // into a pixel, so each takes the three masks in another order.
    const __m128i mod0 = _mm_setr_epi8(-1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1);
    const __m128i mod1 = _mm_setr_epi8(0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0);
    const __m128i mod2 = _mm_setr_epi8(0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0);
    // Each output byte is the same byte (green), the one two later (red) or two earlier (blue).
    const auto pick = [](__m128i v, __m128i later, __m128i earlier, __m128i green, __m128i red,
                         __m128i blue) {
        return _mm_or_si128(_mm_or_si128(_mm_and_si128(v, green), _mm_and_si128(later, red)),
                            _mm_and_si128(earlier, blue));
    };
    _mm_storeu_si128(reinterpret_cast<__m128i *>(dst), pick(v0, later0, earlier0, mod1, mod0, mod2));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + 16), pick(v1, later1, earlier1, mod0, mod2, mod1));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + 32), pick(v2, later2, earlier2, mod2, mod1, mod0));
#else
    for (size_t k = 0; k < BoardRowBytes; k += 3) {
        dst[k] = src[k + 2];
        dst[k + 1] = src[k + 1];
        dst[k + 2] = src[k];
    }
#endif
}

#if defined(__AVX2__)
// Two board rows at once: each wide vector holds a third of the first row in its low half and
// the same third of the second in its high half, shuffled as one row is; the halves are then
// paired for whole wide stores of the 96 bytes.
inline void SwapTwoRows(const uint8_t *first, const uint8_t *second, uint8_t *dst)
{
    __m256i v[3], o[3];
    for (int k = 0; k < 3; ++k)
        v[k] = _mm256_inserti128_si256(
            _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i *>(first + 16 * k))),
            _mm_loadu_si128(reinterpret_cast<const __m128i *>(second + 16 * k)), 1);
    SwapThirds(
        v, o,
        [](__m256i x, __m128i index) { return _mm256_shuffle_epi8(x, _mm256_broadcastsi128_si256(index)); },
        [](__m256i x, __m256i y) { return _mm256_or_si256(x, y); });
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(dst), _mm256_permute2x128_si256(o[0], o[1], 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(dst + 32), _mm256_permute2x128_si256(o[2], o[0], 0x30));
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(dst + 64), _mm256_permute2x128_si256(o[1], o[2], 0x31));
}
#endif

inline void SwapBoard(const uint8_t *src, size_t rowPitch, size_t rows, uint8_t *dst)
{
    size_t r = 0;
#if defined(__AVX2__)
    for (; rows - r >= 2; r += 2)
        SwapTwoRows(src + r * rowPitch, src + (r + 1) * rowPitch, dst + r * BoardRowBytes);
#endif
    for (; r < rows; ++r)
        SwapRow(src + r * rowPitch, dst + r * BoardRowBytes);
}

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

inline size_t Least(size_t a, size_t b)
{
    return a < b ? a : b;
}

// A lower bound of the compressed length from the marks alone: every pixel that differs from its
// right neighbour costs its 3 bytes, every segment its record header (2 for a literal, 4 for a
// repeat), the closing record 4; long segments that take more than one record cost more. The
// counts are taken word by word.
struct TLengthBound
{
    size_t equal = 0, literalSegments = 0, runSegments = 0;
    uint64_t previous = 0; // the mark of the position before the word
    uint64_t first = 1;    // a segment starts where the mark changes, and at the very first position

    void Add(uint64_t bits, uint64_t valid)
    {
        const uint64_t before = bits << 1 | previous;
        equal += Ones(bits);
        literalSegments += Ones(~bits & (before | first) & valid);
        runSegments += Ones(bits & ~before);
        previous = bits >> 63;
        first = 0;
    }
    size_t Length(size_t steps) const
    {
        return 3 * (steps - equal) + 2 * literalSegments + 4 * runSegments + 4;
    }
};

// Bit i of the words set when pixel i equals pixel i + 1, for i below steps; bits beyond are 0.
// Returns how many positions from the start (whole words) it has already added to bound.
inline size_t Mark(const uint8_t *px, size_t steps, uint64_t *words, [[maybe_unused]] TLengthBound &bound)
{
    size_t i = 0;
#if defined(__AVX2__) && defined(__BMI2__)
    // A whole word of marks at a time, from six wide vectors of bytes and the six one pixel on,
    // stored as it stands: 64 pixels span 192 bytes, three words of byte marks, each of which
    // starts at another byte of a pixel.
    for (; steps - i >= 64; i += 64) {
        const uint8_t *a = px + 3 * i;
        const auto equal32 = [](const uint8_t *at) {
            const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(at));
            const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(at + 3));
            return uint64_t(uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(here, next))));
        };
        uint64_t m[3];
        for (int k = 0; k < 3; ++k)
            m[k] = equal32(a + 64 * k) | equal32(a + 64 * k + 32) << 32;
        // Bit j of e set when bytes j, j + 1 and j + 2 all equal theirs one pixel on.
        const uint64_t e0 = m[0] & (m[0] >> 1 | m[1] << 63) & (m[0] >> 2 | m[1] << 62);
        const uint64_t e1 = m[1] & (m[1] >> 1 | m[2] << 63) & (m[1] >> 2 | m[2] << 62);
        const uint64_t e2 = m[2] & m[2] >> 1 & m[2] >> 2;
        // Pixels 0-21 start at bits 0, 3 .. 63 of the first word, 22-42 at 2, 5 .. 62 of the
        // second, 43-63 at 1, 4 .. 61 of the third.
        const uint64_t equal = _pext_u64(e0, 0x9249249249249249ull) |
                               _pext_u64(e1, 0x4924924924924924ull) << 22 |
                               _pext_u64(e2, 0x2492492492492492ull) << 43;
        words[i / 64] = equal;
        bound.Add(equal, ~uint64_t(0));
    }
#endif
    const size_t counted = i;
    // The words that the rest of the marks go into; after whole words, only two or three.
    if (i == 0) {
        std::memset(words, 0, (steps / 64 + 2) * sizeof(uint64_t));
    } else {
        words[i / 64] = words[i / 64 + 1] = 0;
        if (steps / 64 > i / 64)
            words[i / 64 + 2] = 0;
    }
#if defined(__AVX2__)
    // Two blocks at a time, from three wide vectors of bytes and the three one pixel on.
    for (; steps - i >= 2 * BlockPixels; i += 2 * BlockPixels) {
        const uint8_t *a = px + 3 * i;
        uint64_t m[3];
        for (int k = 0; k < 3; ++k) {
            const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(a + 32 * k));
            const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(a + 32 * k + 3));
            m[k] = uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(here, next)));
        }
        const uint64_t first = m[0] | m[1] << 32, second = m[1] >> 16 | m[2] << 16;
        const uint64_t equal = EveryThirdBit(first & first >> 1 & first >> 2) |
                               EveryThirdBit(second & second >> 1 & second >> 2) << BlockPixels;
        words[i / 64] |= equal << (i % 64);
    }
#endif
    for (; steps - i >= BlockPixels; i += BlockPixels) {
        const uint64_t bytes = EqualBytes(px + 3 * i);
        const uint64_t equal = EveryThirdBit(bytes & bytes >> 1 & bytes >> 2);
        words[i / 64] |= equal << (i % 64);
    }
    for (; i < steps; ++i)
        if (std::memcmp(px + 3 * i, px + 3 * i + 3, 3) == 0)
            words[i / 64] |= uint64_t(1) << (i % 64);
    return counted;
}

// Adds the words from word k on to bound and gives the bound.
inline size_t LeastLength(const uint64_t *words, size_t steps, size_t k, TLengthBound &bound)
{
    for (; k * 64 < steps; ++k) {
        const size_t used = Least(64, steps - k * 64);
        const uint64_t valid = used == 64 ? ~uint64_t(0) : (uint64_t(1) << used) - 1;
        bound.Add(words[k] & valid, valid);
    }
    return bound.Length(steps);
}

inline size_t MarkAndBound(const uint8_t *px, size_t steps, uint64_t *words)
{
    TLengthBound bound;
    const size_t counted = Mark(px, steps, words, bound);
    return LeastLength(words, steps, counted / 64, bound);
}

// Copies n bytes in whole vectors where the source has room, so up to 15 bytes past the end
// of dst are overwritten.
constexpr size_t BlockLiteral = 16; // pixels of a literal copied as whole vectors, 48 bytes

inline void CopyOver(uint8_t *dst, const uint8_t *src, size_t n, const uint8_t *srcEnd)
{
    if (size_t(srcEnd - src) < (n + 15) / 16 * 16) {
        std::memcpy(dst, src, n);
        return;
    }
    for (size_t k = 0; k < n; k += 16)
        std::memcpy(dst + k, src + k, 16);
}
// The positions where the marks of equal neighbours change, one after another: a literal segment
// opens at 0 and at every change from 1 to 0, a repeat segment at every change from 0 to 1. They
// are taken from each word by clearing its lowest bit, so on text, where segments are short,
// finding one does not wait on the length of the one before.
class TMarkChanges
{
public:
    TMarkChanges(const uint64_t *words, size_t steps)
        : m_words(words), m_steps(steps), m_wordCount((steps + 63) / 64),
          m_lastValid(steps % 64 == 0 ? ~uint64_t(0) : (uint64_t(1) << (steps % 64)) - 1)
    {
        if (m_wordCount > 0)
            m_changes = Load(0);
    }

    // The next position, or steps after the last.
    size_t Next()
    {
        while (m_changes == 0) {
            if (++m_word >= m_wordCount)
                return m_steps;
            m_changes = Load(m_word);
        }
        const size_t at = m_word * 64 + size_t(std::countr_zero(m_changes));
        m_changes &= m_changes - 1;
        return at;
    }

private:
    uint64_t Load(size_t word)
    {
        const uint64_t marks = m_words[word];
        const uint64_t changes = marks ^ (marks << 1 | m_previousTop);
        m_previousTop = marks >> 63;
        return word + 1 == m_wordCount ? changes & m_lastValid : changes;
    }

    const uint64_t *m_words;
    size_t m_steps, m_wordCount;
    uint64_t m_lastValid;
    size_t m_word = 0;
    uint64_t m_changes = 0;
    uint64_t m_previousTop = 0; // no mark before the first pixel, so a literal segment opens there
};

inline void PutRun(uint8_t *w, size_t countLess1, const uint8_t *pixel)
{
    w[0] = uint8_t(countLess1);
    std::memcpy(w + 1, pixel, 3);
}

// The same, the pixel read as a word with the byte after it, which must lie inside the pixels.
inline void PutRunWord(uint8_t *w, size_t countLess1, const uint8_t *pixel)
{
    if constexpr (std::endian::native == std::endian::little) {
        uint32_t record;
        std::memcpy(&record, pixel, 4);
        record = record << 8 | uint32_t(countLess1);
        std::memcpy(w, &record, 4);
    } else {
        PutRun(w, countLess1, pixel);
    }
}

// The records of a literal segment from the pixels at from and of the repeat segment of the
// pixel at run after it (none when equal is 0), each checked against wLimit, however long they
// are. Returns the end of what was written, or nullptr once a record does not fit. Kept out of
// line, so that the common short pair keeps its values in registers.
[[gnu::noinline]] uint8_t *PutLongPair(uint8_t *w, const uint8_t *wLimit, const uint8_t *from, size_t literal,
                                       const uint8_t *run, size_t equal, const uint8_t *end)
{
    const auto fits = [&](size_t bytes) { return bytes <= size_t(wLimit - w); };
    for (size_t n = literal; n > 0;) {
        const size_t chunk = std::min<size_t>(n, 255);
        if (!fits(2 + 3 * chunk))
            return nullptr;
        w[0] = 0xFF;
        w[1] = uint8_t(chunk - 1);
        CopyOver(w + 2, from, 3 * chunk, end);
        w += 2 + 3 * chunk;
        from += 3 * chunk;
        n -= chunk;
    }
    if (equal == 0)
        return w;
    for (size_t r = equal - 1;; r -= 254) {
        if (!fits(4))
            return nullptr;
        PutRun(w, std::min<size_t>(r, 253), run);
        w += 4;
        if (r <= 253)
            return w;
    }
}
// The records of the pixels from their marks; the run-length pass of the encoder.
inline size_t Records(const uint8_t *px, size_t pixels, const uint64_t *words, uint8_t *dst, size_t limit)
{
    const size_t steps = pixels - 1;
    const uint8_t *end = px + 3 * pixels;
    uint8_t *w = dst;
    const uint8_t *const wLimit = dst + limit;
    // Whole vectors of a short literal may be read from pixel i while i is below this.
    const size_t vectorEnd = pixels >= BlockLiteral ? pixels - BlockLiteral + 1 : 0;
    // Segments alternate: pixels that differ from their right neighbour go as literal records of
    // at most 255, those equal to it as repeat records of at most 254 (count - 1 = 253); a repeat
    // record's count is one less than its segment's pixels, the last of which opens the next
    // literal record.
    TMarkChanges changes(words, steps);
    for (size_t i = 0; i < steps;) {
        const size_t runStart = changes.Next();
        const size_t runEnd = runStart < steps ? changes.Next() : steps;
        const size_t literal = runStart - i, equal = runEnd - runStart;
        if (literal <= BlockLiteral && equal - 1 < 254 && i < vectorEnd) {
            // The common pair: a literal record written whether there is one or not and kept only
            // when there is, copied as three whole vectors, and one repeat record whose pixel is
            // read as a word with the byte after it (inside the pixels: a later pixel ends the
            // segment).
            const uint8_t *from = px + 3 * i;
            const uint16_t literalHeader = uint16_t(0xFF | (literal - 1) << 8);
            std::memcpy(w, &literalHeader, 2);
#if defined(__AVX2__)
            _mm256_storeu_si256(reinterpret_cast<__m256i *>(w + 2),
                                _mm256_loadu_si256(reinterpret_cast<const __m256i *>(from)));
            std::memcpy(w + 34, from + 32, 16);
#else
            for (size_t c = 0; c < 3 * BlockLiteral; c += 16)
                std::memcpy(w + 2 + c, from + c, 16);
#endif
            w += literal > 0 ? 2 + 3 * literal : 0;
            PutRunWord(w, equal - 1, px + 3 * runStart);
            w += 4;
            if (w > wLimit)
                return 0;
            i = runEnd;
            continue;
        }
        w = PutLongPair(w, dst + limit, px + 3 * i, literal, px + 3 * runStart, equal, end);
        if (w == nullptr)
            return 0;
        if (equal == 0)
            break;
        i = runEnd;
    }
    if (w + 4 > wLimit)
        return 0;
    PutRun(w, 0, px + 3 * steps);
    w += 4;
    return size_t(w - dst);
}

} // namespace wirekernels
} // namespace

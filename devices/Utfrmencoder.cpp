#include "devices/Utfrmencoder.h"

#include <QtEndian>
#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
constexpr size_t HeaderSize = 8;
constexpr size_t SpecialRecordSize = 66;
constexpr size_t MaxPayload = 65535;
constexpr size_t BoardRowPixels = GlobalDefs::BoardPixelWidth;
constexpr size_t BoardRowBytes = BoardRowPixels * 3;
constexpr size_t BoardBytes = BoardRowBytes * GlobalDefs::BoardPixelHeight;

// Stored B, G, R to the wire's R, G, B.
inline void CopySwapped(const uint8_t *src, uint8_t *dst, size_t pixels)
{
    for (size_t k = 0; k < pixels; ++k) {
        dst[3 * k] = src[3 * k + 2];
        dst[3 * k + 1] = src[3 * k + 1];
        dst[3 * k + 2] = src[3 * k];
    }
}

// One board row of 16 pixels, 48 bytes, swapped as three vectors: every byte is kept, or taken
// from two bytes later or two bytes earlier, by its position within its pixel.
inline void CopySwappedRow(const uint8_t *src, uint8_t *dst)
{
#if defined(__SSE2__)
    static_assert(BoardRowBytes == 48);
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
    CopySwapped(src, dst, BoardRowPixels);
#endif
}

inline void EmitRun(uint8_t *&w, int countLess1, const uint8_t *pixel)
{
    w[0] = uint8_t(countLess1);
    std::memcpy(w + 1, pixel, 3);
    w += 4;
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

// The pending records of the run-length pass. A pixel equal to its right neighbour adds to the
// run and closes a pending literal; any other pixel flushes the run and joins the literal.
// Literal pixels are consecutive pixels of the input, so a literal record is copied once, when
// it closes.
struct TRunLengthState
{
    const uint8_t *px;
    uint8_t *w;
    size_t literalStart = 0; // first pixel of the open literal record
    size_t literalCount = 0;
    int run = -1; // pixels in the run less one
    const uint8_t *runPixel = nullptr;

    void EmitLiterals(size_t count)
    {
        w[0] = 0xFF;
        w[1] = uint8_t(count - 1);
        std::memcpy(w + 2, px + 3 * literalStart, 3 * count);
        w += 2 + 3 * count;
    }
    void CloseLiterals()
    {
        if (literalCount > 0) {
            EmitLiterals(literalCount);
            literalCount = 0;
        }
    }
    void FlushRun()
    {
        if (run >= 0) {
            EmitRun(w, run, runPixel);
            run = -1;
        }
    }
    // Pixels first to first + count - 1 each equal their right neighbour.
    void AddRun(size_t first, size_t count)
    {
        CloseLiterals();
        runPixel = px + 3 * first;
        run += int(count);
        while (run >= 253) {
            const int beyond = run - 253;
            run = 253;
            FlushRun();
            run = beyond - 1;
        }
    }
    // Pixels first to first + count - 1 each differ from their right neighbour.
    void AddLiterals(size_t first, size_t count)
    {
        FlushRun();
        if (literalCount == 0)
            literalStart = first;
        literalCount += count;
        while (literalCount >= 255) {
            EmitLiterals(255);
            literalStart += 255;
            literalCount -= 255;
        }
    }
    // Bytes written and bound to be written.
    size_t Length(const uint8_t *dst) const
    {
        return size_t(w - dst) + (literalCount > 0 ? 2 + 3 * literalCount : 0) + (run >= 0 ? 4 : 0);
    }
};

// Fills the raw payload of a normal frame port by port, board by board; returns the bytes written.
size_t GatherBoards(const TFrm &frame, const TPortHelper &ports, uint8_t *payload, size_t raw)
{
    const size_t rowPitch = size_t(ports.BoardsAcross) * BoardRowBytes;
    const size_t rows = size_t(ports.BoardsDown) * GlobalDefs::BoardPixelHeight;
    const uint8_t *pixels = frame.Pixels.data();
    size_t written = 0;
    if (rowPitch == 0)
        return written;
    for (const std::vector<uint16_t> &list : ports.PortLists)
        for (const uint16_t offset : list) {
            // Lists filled by hand may hold anything: only whole boards inside the frame are read,
            // and never more of them than the payload holds.
            const size_t column = offset % rowPitch;
            if (offset % 3 != 0 || column + BoardRowBytes > rowPitch ||
                offset / rowPitch + GlobalDefs::BoardPixelHeight > rows)
                continue;
            if (written + BoardBytes > raw)
                return written;
            for (size_t r = 0; r < size_t(GlobalDefs::BoardPixelHeight); ++r) {
                CopySwappedRow(pixels + offset + r * rowPitch, payload + written);
                written += BoardRowBytes;
            }
        }
    return written;
}

size_t SizeByte(uint8_t size)
{
    return size == 0 ? 0 : size - 1;
}
} // namespace

size_t CompressPixels(const uint8_t *px, size_t pixels, uint8_t *dst, size_t limit)
{
    // A block step starts within the limit and writes at most 9 bytes a pixel; the close 8.
    static_assert(CompressSlack >= 9 * BlockPixels + 8);
    if (pixels == 0)
        return 0;
    TRunLengthState state{px, dst};
    const size_t steps = pixels - 1; // the last pixel has no right neighbour
    size_t i = 0;
    while (i < steps) {
        // Whole blocks go by segments of pixels that equal, or differ from, their right
        // neighbours, exactly as pixel by pixel.
        if (steps - i >= BlockPixels) {
            const uint64_t bytes = EqualBytes(px + 3 * i);
            const uint64_t equal = bytes & bytes >> 1 & bytes >> 2 & PixelBits;
            const uint64_t differ = ~equal & PixelBits;
            // Segments alternate, so the kind of each follows from the one before.
            bool isRun = (equal & 1) != 0;
            for (size_t t = 0; t < BlockPixels; isRun = !isRun) {
                const uint64_t rest = (isRun ? differ : equal) >> (3 * t);
                const size_t length = rest ? size_t(std::countr_zero(rest)) / 3 : BlockPixels - t;
                if (isRun)
                    state.AddRun(i + t, length);
                else
                    state.AddLiterals(i + t, length);
                t += length;
            }
            i += BlockPixels;
        } else {
            for (; i < steps; ++i) {
                if (std::memcmp(px + 3 * i, px + 3 * i + 3, 3) == 0)
                    state.AddRun(i, 1);
                else
                    state.AddLiterals(i, 1);
            }
        }
        if (state.Length(dst) > limit)
            return 0;
    }
    state.CloseLiterals();
    state.FlushRun();
    EmitRun(state.w, 0, px + 3 * steps);
    const size_t length = size_t(state.w - dst);
    return length > limit ? 0 : length;
}

void TPortHelper::Clear()
{
    for (std::vector<uint16_t> &list : PortLists)
        list.clear();
    FrameIndex = 0;
    BoardsAcross = 0;
    BoardsDown = 0;
}

size_t TPortHelper::FrameBytes() const
{
    if (BoardsAcross < 0 || BoardsDown < 0)
        return 0;
    return size_t(BoardsAcross) * size_t(BoardsDown) * BoardBytes;
}

ePortListError TPortHelper::Build(int boardsAcross, int boardsDown, const std::vector<TBoard> &boards,
                                  bool firstSideOnly, size_t *badBoard)
{
    Clear();
    if (boardsAcross < 0 || boardsDown < 0 ||
        size_t(boardsAcross) * size_t(boardsDown) * BoardBytes > MaxPayload)
        return ePortListError::FrameTooLarge;
    BoardsAcross = boardsAcross;
    BoardsDown = boardsDown;
    for (size_t i = 0; i < boards.size(); ++i) {
        const TBoard &board = boards[i];
        if (firstSideOnly && (board.Port > 3 || board.x >= uint32_t(boardsAcross)))
            continue;
        ePortListError error = ePortListError::None;
        if (board.Port >= GlobalDefs::OutputCount)
            error = ePortListError::PortOutOfRange;
        else if (board.x >= uint32_t(boardsAcross) || board.y >= uint32_t(boardsDown))
            error = ePortListError::BoardOutsideGrid;
        if (error != ePortListError::None) {
            Clear();
            if (badBoard)
                *badBoard = i;
            return error;
        }
        const size_t offset =
            (size_t(board.y) * GlobalDefs::BoardPixelHeight * size_t(boardsAcross) * BoardRowPixels +
             size_t(board.x) * BoardRowPixels) *
            3;
        PortLists[board.Port].push_back(uint16_t(offset));
    }
    return ePortListError::None;
}

bool Encode(const TFrm &frame, const TPortHelper &ports, std::vector<uint8_t> &out)
{
    const size_t raw = ports.FrameBytes();
    if (raw > MaxPayload || frame.Pixels.size() != raw || (frame.Special && !frame.SpecialFrame))
        return false;

    out.resize(HeaderSize + raw);
    uint8_t *payload = out.data() + HeaderSize;
    if (frame.Special) {
        CopySwapped(frame.Pixels.data(), payload, raw / 3);
    } else {
        const size_t written = GatherBoards(frame, ports, payload, raw);
        std::memset(payload + written, 0, raw - written);
    }

    // The compressed bytes are used only when they come to at most four fifths of the raw ones.
    const size_t threshold = raw * 4 / 5;
    size_t compressed = 0;
    if (raw > 0) {
        std::unique_ptr<uint8_t[]> packed(new uint8_t[threshold + CompressSlack]);
        compressed = CompressPixels(payload, raw / 3, packed.get(), threshold);
        if (compressed > 0) {
            std::memcpy(payload, packed.get(), compressed);
            out.resize(HeaderSize + compressed);
        }
    }

    qToBigEndian<uint16_t>(uint16_t(ports.FrameIndex), &out[0]);
    out[2] = compressed > 0 ? 1 : 0;
    out[3] = frame.Special ? 1 : 0;
    qToBigEndian<uint16_t>(uint16_t(compressed > 0 ? compressed : raw), &out[4]);
    qToBigEndian<uint16_t>(uint16_t(frame.Time), &out[6]);
    if (frame.Special)
        AppendSpecialRecord(*frame.SpecialFrame, out);
    return true;
}

bool Encode(const TFrm &frame, const TPX5Display &display, std::vector<uint8_t> &out)
{
    if (display.PixelWidth < 0 || display.PixelHeight < 0 ||
        uint64_t(display.BoardsAcross) * GlobalDefs::BoardPixelWidth != uint64_t(display.PixelWidth) ||
        uint64_t(display.BoardsDown) * GlobalDefs::BoardPixelHeight != uint64_t(display.PixelHeight))
        return false;
    TPortHelper ports;
    if (ports.Build(int(display.BoardsAcross), int(display.BoardsDown), display.Boards,
                    IsDoubleSided(display.DisplayType)) != ePortListError::None)
        return false;
    return Encode(frame, ports, out);
}

void AppendPosition(int16_t value, std::vector<uint8_t> &out)
{
    out.push_back(uint8_t(uint16_t(value)));
    out.push_back(uint8_t(uint16_t(value) >> 8));
}

void AppendColor(const TBGR &color, std::vector<uint8_t> &out)
{
    out.push_back(color.R);
    out.push_back(color.G);
    out.push_back(color.B);
}

void AppendSpecialRecord(const TSpecialFrame &s, std::vector<uint8_t> &out)
{
    const size_t start = out.size();
    out.insert(out.end(), {s.TimeShown, s.DateShown, s.TempShown, s.ClockStyle});
    for (const int16_t position : {s.TimeX, s.TimeY, s.DateX, s.DateY, s.TempX, s.TempY, s.ClockX, s.ClockY})
        AppendPosition(position, out);
    out.insert(out.end(), {s.TimeFormat, s.DateFormat, s.TempFormat});
    for (const TBGR &color : {s.TimeColor, s.DateColor, s.TempColor, s.SecondColor, s.MinuteColor,
                              s.HourColor, s.ClockFrameColor, s.ClockBodyColor})
        AppendColor(color, out);
    // A size of 0 (not laid out) goes as 0.
    out.insert(out.end(), {s.ClockOpacity, s.ClockTransparent, uint8_t(SizeByte(s.TimeSize)),
                           uint8_t(SizeByte(s.DateSize)), uint8_t(SizeByte(s.TempSize)),
                           uint8_t(SizeByte(s.ClockSize)), s.ElementOrder});
    out.resize(start + SpecialRecordSize, 0);
}

#include "platform/TPictureLayout.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {
uint32_t U16(const uint8_t *p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}
uint32_t U32(const uint8_t *p)
{
    return U16(p) | U16(p + 2) << 16;
}

constexpr uint32_t BmpFileHeader = 14, BmpCoreHeader = 12;
enum : uint32_t
{
    BmpPlain = 0,
    BmpRle8 = 1,
    BmpRle4 = 2,
    BmpBitFields = 3,
};

// Whether run-length coded rows reach the picture's last row before the file ends: an end of
// the picture, or as many rows ended, or the last row filled. bits is 4 or 8.
bool RunsReachTheEnd(const uint8_t *data, size_t size, size_t at, int64_t width, int64_t height, int bits)
{
    int64_t x = 0, y = 0;
    while (y < height) {
        if (at + 2 > size)
            return y == height - 1 && x >= width;
        const uint8_t count = data[at], code = data[at + 1];
        at += 2;
        if (count > 0) { // a run of one value (8 bits) or of two alternating (4 bits)
            x += count;
            continue;
        }
        switch (code) {
        case 0: // end of a row
            x = 0;
            ++y;
            break;
        case 1: // end of the picture: what is left stays as it is
            return true;
        case 2: // a jump right and down
            if (at + 2 > size)
                return false;
            x += data[at];
            y += data[at + 1];
            at += 2;
            break;
        default: { // so many pixels as they are, padded to a whole number of 16-bit words
            const size_t bytes = bits == 8 ? code : (size_t(code) + 1) / 2;
            at += (bytes + 1) & ~size_t(1);
            if (at > size)
                return false;
            x += code;
        }
        }
    }
    return true;
}

// The bits of a GIF picture's coded data, read across its sub-blocks.
class TGifBits
{
public:
    TGifBits(const uint8_t *data, size_t size, size_t at) : m_data(data), m_size(size), m_at(at) {}
    // The next code of so many bits; false where the data ends first (the file, or the blocks).
    bool Code(int bits, uint32_t &code)
    {
        while (m_held < bits) {
            if (m_block == 0) {
                if (m_at >= m_size || m_data[m_at] == 0)
                    return false;
                m_block = m_data[m_at++];
            }
            if (m_at >= m_size)
                return false;
            m_bits |= uint32_t(m_data[m_at++]) << m_held;
            m_held += 8;
            --m_block;
        }
        code = m_bits & ((1u << bits) - 1);
        m_bits >>= bits;
        m_held -= bits;
        return true;
    }

private:
    const uint8_t *m_data;
    size_t m_size, m_at;
    size_t m_block = 0; // bytes left in the current sub-block
    uint32_t m_bits = 0;
    int m_held = 0;
};

// Whether the coded data of a picture at 'at' (its code size byte) gives 'pixels' pixels: each
// code stands for a string of pixels whose length the code table tells.
bool CodesGivePixels(const uint8_t *data, size_t size, size_t at, int64_t pixels)
{
    if (at >= size)
        return pixels == 0;
    const int rootBits = data[at];
    if (rootBits < 1 || rootBits > 11)
        return false;
    TGifBits in(data, size, at + 1);
    const uint32_t clear = 1u << rootBits, end = clear + 1;
    constexpr uint32_t TableSize = 4096;
    std::array<uint32_t, TableSize> length;
    std::fill(length.begin(), length.begin() + clear, 1u);
    int bits = rootBits + 1;
    uint32_t next = clear + 2;
    int64_t previous = -1;
    int64_t given = 0;
    while (given < pixels) {
        uint32_t code = 0;
        if (!in.Code(bits, code) || code == end)
            return false;
        if (code == clear) {
            bits = rootBits + 1;
            next = clear + 2;
            previous = -1;
            continue;
        }
        if (previous < 0) {
            if (code >= clear)
                return false;
            given += 1;
        } else {
            if (code > next || (code == next && next >= TableSize))
                return false;
            const uint32_t added = length[size_t(previous)] + 1;
            given += code == next ? added : length[code];
            if (next < TableSize) {
                length[next++] = added;
                if (next == (1u << bits) && bits < 12)
                    ++bits;
            }
        }
        previous = code;
    }
    return true;
}
} // namespace

bool ReadBmpLayout(const uint8_t *data, size_t size, TBmpLayout &layout)
{
    layout = {};
    if (!data || size < BmpFileHeader + 4 || data[0] != 'B' || data[1] != 'M')
        return false;
    const uint32_t dataAt = U32(data + 10), header = U32(data + 14);
    const bool core = header == BmpCoreHeader;
    if (!core && header != 40 && header != 64 && header != 108 && header != 124)
        return false;
    if (size < BmpFileHeader + header)
        return false;
    const uint8_t *h = data + BmpFileHeader;
    const int64_t width = core ? int16_t(U16(h + 4)) : int32_t(U32(h + 4));
    const int64_t height = core ? int16_t(U16(h + 6)) : int32_t(U32(h + 8));
    const uint32_t planes = U16(h + (core ? 8 : 12)), bits = U16(h + (core ? 10 : 14));
    const uint32_t compression = core ? BmpPlain : U32(h + 16), colours = core ? 0 : U32(h + 32);
    const bool known = compression == BmpPlain || (compression == BmpRle4 && bits == 4) ||
                       (compression == BmpRle8 && bits == 8) ||
                       (compression == BmpBitFields && (bits == 16 || bits == 32));
    if (planes != 1 || !known ||
        (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) || width <= 0 ||
        height == 0 || height == std::numeric_limits<int32_t>::min() ||
        width > std::numeric_limits<int>::max())
        return false;
    // The reader takes the masks after a header without them, then the colour table, then jumps
    // to where the header says the pixels start when that lies further on.
    uint64_t pixelsAt = BmpFileHeader + header;
    if (compression == BmpBitFields && header < 108)
        pixelsAt += 12;
    if (bits <= 8) {
        const uint64_t entries = colours ? colours : 1u << bits;
        if (entries > 256)
            return false;
        pixelsAt += entries * (core ? 3 : 4);
    }
    pixelsAt = std::max<uint64_t>(pixelsAt, dataAt);
    layout.Width = int(width);
    layout.Height = int(std::abs(height));
    layout.TopDown = height < 0;
    if (pixelsAt >= size)
        return true;
    if (compression == BmpRle4 || compression == BmpRle8) {
        layout.Whole = RunsReachTheEnd(data, size, size_t(pixelsAt), width, layout.Height, int(bits));
        return true;
    }
    const uint64_t row = (uint64_t(width) * bits + 31) / 32 * 4;
    layout.Whole = row * uint64_t(layout.Height) <= size - pixelsAt;
    return true;
}

bool GifHoldsFirstPicture(const uint8_t *data, size_t size)
{
    if (!data || size < 13 || !std::equal(data, data + 3, "GIF"))
        return false;
    size_t at = 13;
    if (data[10] & 0x80)
        at += size_t(3) << ((data[10] & 7) + 1);
    while (at < size) {
        switch (data[at]) {
        case 0x21: // an extension: its label and sub-blocks
            at += 2;
            while (at < size && data[at] != 0)
                at += size_t(data[at]) + 1;
            ++at;
            break;
        case 0x2C: { // the first picture: its place, size and colours, then its coded data
            if (at + 10 > size)
                return false;
            const int64_t pixels = int64_t(U16(data + at + 5)) * U16(data + at + 7);
            const uint8_t flags = data[at + 9];
            at += 10;
            if (flags & 0x80)
                at += size_t(3) << ((flags & 7) + 1);
            return CodesGivePixels(data, size, at, pixels);
        }
        default: // the end, or what is no block: no picture
            return false;
        }
    }
    return false;
}

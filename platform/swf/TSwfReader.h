#pragma once
// Bounds-checked reading of Flash file fields: little-endian integers, bit fields and the
// composite records (rectangle, matrix, colour transform). A read past the end fails the reader,
// gives 0 and leaves it failed, so a damaged field never reads outside the data.

#include "platform/swf/TSwfTypes.h"

#include <QByteArray>
#include <algorithm>
#include <cstddef>
#include <cstdint>

class TSwfReader
{
public:
    TSwfReader() = default;
    TSwfReader(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}

    bool Ok() const { return m_ok; }
    void Fail() { m_ok = false; }
    size_t Pos() const { return m_pos; }
    size_t Remaining() const { return m_ok ? m_size - m_pos : 0; }
    bool AtEnd() const { return Remaining() == 0; }

    uint8_t U8();
    uint16_t U16();
    int16_t S16() { return int16_t(U16()); }
    uint32_t U32();
    // Signed 8.8 fixed point.
    float Fixed8() { return S16() / 256.0f; }
    // Bit fields, most significant bit first; a byte read aligns to the next byte.
    uint32_t UB(int bits);
    int32_t SB(int bits);
    // Signed 16.16 fixed point of the given bit width.
    double FB(int bits) { return SB(bits) / 65536.0; }
    void Align() { m_bitCount = 0; }

    // n bytes in place, or null (and failed) when fewer are left.
    const uint8_t *Bytes(size_t n);
    void Skip(size_t n) { Bytes(n); }
    // A reader over the next n bytes, which this one skips.
    TSwfReader Sub(size_t n);
    // A reader over bytes from..to of this reader's data (a failed one when out of range).
    TSwfReader Slice(size_t from, size_t to) const
    {
        TSwfReader r(m_data + std::min(from, m_size), 0);
        if (m_ok && from <= to && to <= m_size)
            r.m_size = to - from;
        else
            r.m_ok = false;
        return r;
    }
    size_t Size() const { return m_size; }
    // A zero-terminated string (taken as UTF-8); a missing terminator fails.
    QByteArray String();

    TSwfRect Rect();
    QTransform Matrix();
    TSwfCxform Cxform(bool withAlpha);
    TSwfRgba Rgb();
    TSwfRgba Rgba();

private:
    const uint8_t *m_data = nullptr;
    size_t m_size = 0;
    size_t m_pos = 0;
    uint8_t m_bits = 0;
    int m_bitCount = 0;
    bool m_ok = true;
};

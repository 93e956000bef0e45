/*
 * Reads Flash fields from a byte range, checking every read against its end. A failure is sticky:
 * every later read gives 0. Byte reads align first, dropping unread bits, and bit reads pull fresh
 * bytes from the same position, so byte and bit reads can be mixed in any order. The composite
 * records read their bit fields and then align.
 */
#include "platform/swf/TSwfReader.h"

const uint8_t *TSwfReader::Bytes(size_t n)
{
    Align();
    // Comparing with m_size - m_pos avoids overflowing m_pos + n, since m_pos never passes m_size.
    if (!m_ok || n > m_size - m_pos) {
        m_ok = false;
        return nullptr;
    }
    const uint8_t *p = m_data + m_pos;
    m_pos += n;
    return p;
}

uint8_t TSwfReader::U8()
{
    const uint8_t *p = Bytes(1);
    return p ? p[0] : 0;
}

uint16_t TSwfReader::U16()
{
    const uint8_t *p = Bytes(2);
    // Little-endian: the bytes 0x34 0x12 give 0x1234.
    return p ? uint16_t(p[0] | (p[1] << 8)) : 0;
}

uint32_t TSwfReader::U32()
{
    const uint8_t *p = Bytes(4);
    return p ? uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24) : 0;
}

uint32_t TSwfReader::UB(int bits)
{
    uint32_t value = 0;
    // Example: UB(3) on the byte 10110000 gives 101 = 5 and leaves 5 bits unread.
    for (int i = 0; i < bits && m_ok; ++i) {
        if (m_bitCount == 0) {
            // Running out fails the reader, and the partly read value gives 0.
            if (m_pos >= m_size) {
                m_ok = false;
                break;
            }
            m_bits = m_data[m_pos++];
            m_bitCount = 8;
        }
        --m_bitCount;
        value = (value << 1) | ((m_bits >> m_bitCount) & 1);
    }
    return m_ok ? value : 0;
}

int32_t TSwfReader::SB(int bits)
{
    if (bits <= 0)
        return 0;
    const uint32_t raw = UB(bits);
    // A full 32-bit field is taken as it is, which avoids a 32-bit shift below.
    if (bits >= 32)
        return int32_t(raw);
    // Sign extension: with 4 bits, raw 1110 = 14 gives (14 ^ 8) - 8 = -2.
    const uint32_t sign = uint32_t(1) << (bits - 1);
    return int32_t((raw ^ sign) - sign);
}

TSwfReader TSwfReader::Sub(size_t n)
{
    const uint8_t *p = Bytes(n);
    // On failure this reader is failed, and the empty reader returned fails at its first read.
    return p ? TSwfReader(p, n) : TSwfReader(nullptr, 0);
}

QByteArray TSwfReader::String()
{
    Align();
    // The scan leaves the position alone until it finds the terminator, then moves past it.
    for (size_t i = m_pos; m_ok && i < m_size; ++i) {
        if (m_data[i] == 0) {
            QByteArray s(reinterpret_cast<const char *>(m_data + m_pos), qsizetype(i - m_pos));
            m_pos = i + 1;
            return s;
        }
    }
    m_ok = false;
    return {};
}

TSwfRect TSwfReader::Rect()
{
    Align();
    // A 5-bit width comes first, then four signed fields of that width; a width of 0 gives all
    // zeros.
    const int n = int(UB(5));
    TSwfRect r;
    r.XMin = SB(n);
    r.XMax = SB(n);
    r.YMin = SB(n);
    r.YMax = SB(n);
    Align();
    return r;
}

QTransform TSwfReader::Matrix()
{
    Align();
    double sx = 1, sy = 1, r0 = 0, r1 = 0;
    // Scale defaults to 1 and rotation to 0; the translation is always present.
    if (UB(1)) {
        const int n = int(UB(5));
        sx = FB(n);
        sy = FB(n);
    }
    if (UB(1)) {
        const int n = int(UB(5));
        r0 = FB(n);
        r1 = FB(n);
    }
    const int n = int(UB(5));
    const int tx = SB(n);
    const int ty = SB(n);
    Align();
    return QTransform(sx, r0, r1, sy, tx, ty);
}

TSwfCxform TSwfReader::Cxform(bool withAlpha)
{
    Align();
    TSwfCxform c;
    const bool hasAdd = UB(1);
    const bool hasMult = UB(1);
    // The flags come in add-then-multiply order, while the values come multiply first.
    const int n = int(UB(4));
    if (hasMult) {
        c.Mult[0] = SB(n);
        c.Mult[1] = SB(n);
        c.Mult[2] = SB(n);
        if (withAlpha)
            c.Mult[3] = SB(n);
    }
    if (hasAdd) {
        c.Add[0] = SB(n);
        c.Add[1] = SB(n);
        c.Add[2] = SB(n);
        if (withAlpha)
            c.Add[3] = SB(n);
    }
    Align();
    return c;
}

TSwfRgba TSwfReader::Rgb()
{
    TSwfRgba c;
    c.R = U8();
    c.G = U8();
    c.B = U8();
    return c;
}

TSwfRgba TSwfReader::Rgba()
{
    TSwfRgba c = Rgb();
    c.A = U8();
    return c;
}

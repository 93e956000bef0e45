#include "platform/TLEStream.h"

#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <cstring>

TLEWriter::TLEWriter(QIODevice &device, size_t bufferSize) : m_device(device), m_buffer(bufferSize) {}

void TLEWriter::WriteU8(uint8_t value) { Put(&value, 1); }

void TLEWriter::WriteU16(uint16_t value)
{
    const uint16_t le = qToLittleEndian(value);
    Put(&le, sizeof le);
}

void TLEWriter::WriteU32(uint32_t value)
{
    const uint32_t le = qToLittleEndian(value);
    Put(&le, sizeof le);
}

void TLEWriter::WriteBytes(const void *data, size_t size) { Put(data, size); }

void TLEWriter::Put(const void *data, size_t size)
{
    // An empty frame has no bytes to point at.
    if (!m_ok || size == 0)
        return;
    if (size > m_buffer.size() - m_used) {
        WriteDirect(m_buffer.data(), m_used);
        m_used = 0;
    }
    if (size >= m_buffer.size()) {
        WriteDirect(static_cast<const char *>(data), size);
        return;
    }
    std::memcpy(m_buffer.data() + m_used, data, size);
    m_used += size;
}

void TLEWriter::WriteDirect(const char *data, size_t size)
{
    while (m_ok && size > 0) {
        const qint64 n = m_device.write(data, qint64(size));
        if (n <= 0) {
            m_ok = false;
            return;
        }
        data += n;
        size -= size_t(n);
    }
}

bool TLEWriter::Flush()
{
    WriteDirect(m_buffer.data(), m_used);
    m_used = 0;
    return m_ok;
}

TLEReader::TLEReader(QIODevice &device, size_t bufferSize)
    : m_device(device), m_buffer(bufferSize),
      m_remaining(uint64_t(std::max<qint64>(0, device.size() - device.pos())))
{
}

uint8_t TLEReader::ReadU8()
{
    uint8_t value = 0;
    ReadBytes(&value, 1);
    return value;
}

uint16_t TLEReader::ReadU16()
{
    uint16_t le = 0;
    return ReadBytes(&le, sizeof le) ? qFromLittleEndian(le) : 0;
}

uint32_t TLEReader::ReadU32()
{
    uint32_t le = 0;
    return ReadBytes(&le, sizeof le) ? qFromLittleEndian(le) : 0;
}

bool TLEReader::Fill()
{
    const qint64 n = m_device.read(m_buffer.data(), qint64(m_buffer.size()));
    if (n <= 0)
        return m_ok = false;
    m_pos = 0;
    m_end = size_t(n);
    return true;
}

bool TLEReader::ReadBytes(void *data, size_t size)
{
    // A request beyond the end fails before anything is read.
    if (!m_ok || size > m_remaining)
        return m_ok = false;
    char *out = static_cast<char *>(data);
    while (size > 0) {
        if (m_pos == m_end && size >= m_buffer.size()) {
            const qint64 n = m_device.read(out, qint64(size));
            if (n <= 0)
                return m_ok = false;
            out += n;
            size -= size_t(n);
            m_remaining -= uint64_t(n);
            continue;
        }
        if (m_pos == m_end && !Fill())
            return false;
        const size_t n = std::min(size, m_end - m_pos);
        std::memcpy(out, m_buffer.data() + m_pos, n);
        m_pos += n;
        out += n;
        size -= n;
        m_remaining -= n;
    }
    return true;
}

bool TLEReader::Skip(uint64_t size)
{
    if (!m_ok || size > m_remaining)
        return m_ok = false;
    const uint64_t buffered = std::min<uint64_t>(size, m_end - m_pos);
    m_pos += size_t(buffered);
    m_remaining -= size;
    const uint64_t rest = size - buffered;
    if (rest > 0 && !m_device.seek(m_device.pos() + qint64(rest)))
        return m_ok = false;
    return true;
}

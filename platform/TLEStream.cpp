#include "platform/TLEStream.h"

#include "platform/TSafeSave.h"

#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/uio.h>

namespace {
// Blocks smaller than this are cheaper copied than gathered.
constexpr size_t InPlaceLeast = 4096;
// Pieces gathered into one write; the system takes up to 1024.
constexpr size_t MostPieces = 1024;
} // namespace

TLEWriter::TLEWriter(QIODevice &device, size_t bufferSize) : m_device(device), m_buffer(bufferSize)
{
    // A file of the one ending is unbuffered, so it can be written beside Qt: nothing of it
    // waits in a buffer of Qt's.
    if (auto *file = dynamic_cast<TSafeFile *>(&device))
        m_handle = file->Handle();
}

void TLEWriter::WriteU8(uint8_t value)
{
    Put(&value, 1);
}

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

void TLEWriter::WriteBytes(const void *data, size_t size)
{
    Put(data, size);
}

void TLEWriter::WriteBytesInPlace(const void *data, size_t size)
{
    if (m_handle < 0 || size < InPlaceLeast) {
        Put(data, size);
        return;
    }
    if (!m_ok)
        return;
    if (m_pieces.size() + 3 > MostPieces)
        WritePending();
    if (m_used > m_pieceEnd) {
        m_pieces.push_back({m_buffer.data() + m_pieceEnd, m_used - m_pieceEnd});
        m_pieceEnd = m_used;
    }
    m_pieces.push_back({static_cast<const char *>(data), size});
}

void TLEWriter::Put(const void *data, size_t size)
{
    // An empty frame has no bytes to point at.
    if (!m_ok || size == 0)
        return;
    // Whatever waits is written first, also before a large block goes straight to the device.
    if (size > m_buffer.size() - m_used || size >= m_buffer.size())
        WritePending();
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
            Failed(m_device.errorString());
            return;
        }
        data += n;
        size -= size_t(n);
    }
}

void TLEWriter::WritePending()
{
    if (m_pieces.empty()) {
        WriteDirect(m_buffer.data(), m_used);
    } else {
        if (m_used > m_pieceEnd)
            m_pieces.push_back({m_buffer.data() + m_pieceEnd, m_used - m_pieceEnd});
        WritePieces();
        m_pieces.clear();
    }
    m_used = 0;
    m_pieceEnd = 0;
}

void TLEWriter::WritePieces()
{
    size_t first = 0, done = 0; // the first piece not written whole, and its bytes written
    uint64_t total = 0;
    while (m_ok && first < m_pieces.size()) {
        iovec vectors[MostPieces];
        int count = 0;
        for (size_t k = first; k < m_pieces.size() && count < int(MostPieces); ++k, ++count) {
            const size_t skip = k == first ? done : 0;
            vectors[count] = {const_cast<char *>(m_pieces[k].data + skip), m_pieces[k].size - skip};
        }
        const ssize_t written = ::writev(m_handle, vectors, count);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            Failed(SystemErrorText(written < 0 ? errno : EIO));
            return;
        }
        total += uint64_t(written);
        for (size_t left = size_t(written); left > 0;) {
            const size_t rest = m_pieces[first].size - done;
            if (left < rest) {
                done += left;
                break;
            }
            left -= rest;
            ++first;
            done = 0;
        }
    }
    // Qt learns where the file now ends, so writes through it go on from there.
    if (m_ok && !m_device.seek(m_device.pos() + qint64(total)))
        Failed(m_device.errorString());
}

void TLEWriter::Failed(const QString &reason)
{
    m_ok = false;
    m_error = reason;
    // Written beside it, the file itself saw no error: its commit must fail all the same.
    if (auto *file = dynamic_cast<TSafeFile *>(&m_device))
        file->Fail(reason);
}

bool TLEWriter::Flush()
{
    WritePending();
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

#pragma once
// Little-endian binary reader and writer over a QIODevice (QFile, TSafeFile, QBuffer). Small fields
// go through a buffer of their own; a block at least as large as the buffer moves straight between
// the device and the caller's memory, so a big file costs no second copy. The reader's buffer is
// small for that reason. Blocks that the caller keeps unchanged until the next Flush can be
// written in place: an unbuffered file then takes them, with the small fields between them,
// in few gathered writes. Errors are sticky: after the first failure every
// further call does nothing and Ok() stays false; a failed write fails a TSafeFile, so its commit
// fails too.

#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

class QIODevice;

class TLEWriter
{
public:
    explicit TLEWriter(QIODevice &device, size_t bufferSize = size_t(1) << 20);

    void WriteU8(uint8_t value);
    void WriteU16(uint16_t value);
    void WriteI16(int16_t value) { WriteU16(static_cast<uint16_t>(value)); }
    void WriteU32(uint32_t value);
    void WriteI32(int32_t value) { WriteU32(static_cast<uint32_t>(value)); }
    void WriteBytes(const void *data, size_t size);
    // The same for bytes that stay where they are, unchanged, until Flush() returns: a large
    // block is written from there, not copied into the buffer.
    void WriteBytesInPlace(const void *data, size_t size);
    // Hands the buffered bytes to the device; false once any write has failed.
    bool Flush();
    bool Ok() const { return m_ok; }
    // The system's reason for the first failure; empty while Ok().
    QString Error() const { return m_error; }

private:
    struct TPiece
    {
        const char *data;
        size_t size;
    };

    void Put(const void *data, size_t size);
    void WriteDirect(const char *data, size_t size);
    // Writes the pieces waiting and the buffered bytes after them, in order.
    void WritePending();
    void WritePieces();
    void Failed(const QString &reason);

    QIODevice &m_device;
    std::vector<char> m_buffer;
    size_t m_used = 0;
    // Blocks written in place and the buffered bytes before each, not yet handed to the device;
    // m_pieceEnd is where the buffered bytes of the last piece end.
    std::vector<TPiece> m_pieces;
    size_t m_pieceEnd = 0;
    size_t m_pendingBytes = 0;
    int m_handle = -1; // the file's descriptor when it is written unbuffered
    bool m_ok = true;
    QString m_error;
};

class TLEReader
{
public:
    explicit TLEReader(QIODevice &device, size_t bufferSize = 4096);

    uint8_t ReadU8();
    uint16_t ReadU16();
    int16_t ReadI16() { return static_cast<int16_t>(ReadU16()); }
    uint32_t ReadU32();
    int32_t ReadI32() { return static_cast<int32_t>(ReadU32()); }
    // Fills all of data or fails; a failed read leaves the stream failed.
    bool ReadBytes(void *data, size_t size);
    bool Skip(uint64_t size);
    // Bytes of the device not yet read: what any count read from it can at most describe.
    uint64_t Remaining() const { return m_ok ? m_remaining : 0; }
    // Marks the content as damaged: a value was read that no valid stream holds.
    void Fail() { m_ok = false; }
    bool Ok() const { return m_ok; }

private:
    bool Fill();

    QIODevice &m_device;
    std::vector<char> m_buffer;
    size_t m_pos = 0;
    size_t m_end = 0;
    uint64_t m_remaining = 0;
    bool m_ok = true;
};

#pragma once
// The whole content of a file together with the identity of the very file it was read from, so
// that what is made from the bytes can later be checked against the file on disk.

#include <QString>
#include <cstddef>
#include <cstdint>
#include <vector>

// What changes when a file is written or replaced: a rename puts another inode in its place, a
// write in place moves the modification time (to the file system's clock tick) or the size.
struct TFileIdentity
{
    uint64_t Device = 0;
    uint64_t Inode = 0;
    int64_t Size = 0;
    int64_t ModifiedNs = 0;

    bool operator==(const TFileIdentity &) const = default;
};

// The identity of the file a path names now; false when it cannot be found.
bool ReadFileIdentity(const QString &path, TFileIdentity &identity);

class TFileBytes
{
public:
    TFileBytes() = default;
    ~TFileBytes();
    TFileBytes(const TFileBytes &) = delete;
    TFileBytes &operator=(const TFileBytes &) = delete;

    // Reads a regular file whole; false, holding nothing, when it cannot be opened or read (a
    // resource path, a folder, a missing file).
    bool Read(const QString &path);

    const uint8_t *Data() const { return m_mapped ? m_mapped : m_bytes.data(); }
    size_t Size() const { return m_size; }
    const TFileIdentity &Identity() const { return m_identity; }
    // The real-time clock just before the read. A modification time that is not clearly older
    // could still be given to a later write of the same tick, so the identity alone cannot
    // prove such a file unchanged.
    int64_t ReadAtNs() const { return m_readAtNs; }

private:
    void Release();

    std::vector<uint8_t> m_bytes;
    // Large files are mapped rather than copied.
    const uint8_t *m_mapped = nullptr;
    size_t m_size = 0;
    TFileIdentity m_identity;
    int64_t m_readAtNs = 0;
};

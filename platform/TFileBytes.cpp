/*
 * Reads a whole regular file and records the identity of that same open file, taken by fstat on
 * the descriptor being read, so the bytes and the identity cannot come from different files. Files
 * above CopyLimit are mapped read-only; smaller ones are copied into a vector. Release undoes
 * either, and runs before every read and on destruction. ReadFileIdentity gives the same identity
 * for a path, for comparing later.
 */
#include "platform/TFileBytes.h"

#include <QFile>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Above this a file is mapped, so a large picture is not held twice while it decodes.
constexpr int64_t CopyLimit = 16 << 20;

TFileIdentity IdentityOf(const struct stat &st)
{
    // The modification time is folded into nanoseconds: 5 s and 250 ns give 5000000250.
    return {uint64_t(st.st_dev), uint64_t(st.st_ino), int64_t(st.st_size),
            int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

struct TDescriptor
{
    int Fd;
    ~TDescriptor()
    {
        if (Fd >= 0)
            ::close(Fd);
    }
};
} // namespace

bool ReadFileIdentity(const QString &path, TFileIdentity &identity)
{
    struct stat st;
    // Only regular files count; a folder or device fails like a missing file.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    identity = IdentityOf(st);
    return true;
}

TFileBytes::~TFileBytes()
{
    Release();
}

void TFileBytes::Release()
{
    if (m_mapped)
        ::munmap(const_cast<uint8_t *>(m_mapped), m_size);
    m_mapped = nullptr;
    m_bytes.clear();
    m_size = 0;
    m_identity = {};
}

bool TFileBytes::Read(const QString &path)
{
    Release();
    timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    m_readAtNs = int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
    // The descriptor closes when file leaves scope, on every return, including after mmap, which
    // keeps its own reference to the file.
    const TDescriptor file{::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC)};
    struct stat st;
    if (file.Fd < 0 || ::fstat(file.Fd, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    const TFileIdentity identity = IdentityOf(st);
    if (identity.Size > CopyLimit) {
        void *mapped = ::mmap(nullptr, size_t(identity.Size), PROT_READ, MAP_PRIVATE, file.Fd, 0);
        if (mapped == MAP_FAILED)
            return false;
        m_mapped = static_cast<const uint8_t *>(mapped);
        m_size = size_t(identity.Size);
        m_identity = identity;
        return true;
    }
    m_bytes.resize(size_t(identity.Size));
    size_t done = 0;
    // A read may return fewer bytes than asked, so the loop runs until the size fstat reported and
    // retries a read broken by a signal. An empty file skips it and succeeds with size zero.
    while (done < m_bytes.size()) {
        const ssize_t got = ::read(file.Fd, m_bytes.data() + done, m_bytes.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            // Shorter than it said: written to meanwhile; what was read is not the file.
            Release();
            return false;
        }
        done += size_t(got);
    }
    m_size = done;
    m_identity = identity;
    return true;
}

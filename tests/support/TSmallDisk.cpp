/*
 * Mounts a size-limited tmpfs over a folder inside a private mount namespace that the process
 * enters once. The destructor detaches the mount, and Fill fills the disk while leaving a chosen
 * number of pages free. Each failure is kept as a reason text rather than thrown.
 */
#include "tests/support/TSmallDisk.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {
// Once per process: the main thread's own mounts, none of them shared with the system's.
QString PrivateNamespace()
{
    // The static lambda runs only on the first call; later disks reuse its result, a failure
    // reason included.
    static const QString reason = [] {
        if (geteuid() != 0)
            return QStringLiteral("mounting a small disk needs root");
        if (unshare(CLONE_NEWNS) != 0)
            return QStringLiteral("no mount namespace of our own: ") +
                   QString::fromLocal8Bit(strerror(errno));
        // Making every mount private stops the tmpfs from reaching the mounts the rest of the
        // system sees.
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return QStringLiteral("mounts cannot be made private: ") +
                   QString::fromLocal8Bit(strerror(errno));
        return QString();
    }();
    return reason;
}
} // namespace

TSmallDisk::TSmallDisk(const QString &folder, int kilobytes) : m_folder(folder)
{
    m_reason = PrivateNamespace();
    if (!m_reason.isEmpty())
        return;
    QDir().mkpath(folder);
    // e.g. the default of 1024 gives the option size=1024k.
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k";
    if (mount("px5-small-disk", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) !=
        0) {
        m_reason = QStringLiteral("tmpfs cannot be mounted: ") + QString::fromLocal8Bit(strerror(errno));
        return;
    }
    m_mounted = true;
}

TSmallDisk::~TSmallDisk()
{
    // MNT_DETACH unmounts even while files in it are still open.
    if (m_mounted)
        umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
}

void TSmallDisk::Fill(int pagesLeft)
{
    const QByteArray path = QFile::encodeName(m_folder + QStringLiteral("/filler"));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0)
        return;
    // Pages first, then single bytes, until the disk takes nothing more.
    constexpr off_t Page = 4096;
    char block[Page] = {};
    // Halving the size from 4096 down to 1 byte fills the last partial page; each size is written
    // until a write comes back short.
    for (size_t size = sizeof block; size > 0; size /= 2)
        while (::write(fd, block, size) == ssize_t(size)) {
        }
    if (pagesLeft > 0) {
        // e.g. a file of 1,048,000 bytes with pagesLeft 2 is cut to (255 - 2) whole pages,
        // 1,036,288 bytes.
        const off_t size = ::lseek(fd, 0, SEEK_END);
        // A cut that fails leaves the disk full, which the test then tells.
        [[maybe_unused]] const int cut =
            ftruncate(fd, std::max<off_t>(0, size / Page * Page - pagesLeft * Page));
    }
    ::close(fd);
}

/*
 * Writes files through a QSaveFile held inside an unbuffered QIODevice. Each writeData goes
 * straight to the new file's descriptor with ::write and loops until every byte is written; the
 * first failure is kept in m_failed with its reason. Commit then fsyncs the file, reports it to
 * the sync observer and closes the device. QSaveFile then renames the new file over the target,
 * and the containing folder is fsynced last. RenameSafely and MakeFolders sync the folders they
 * change in the same way.
 */
#include "platform/TSafeSave.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {
// A function-local static, so the observer exists on first use whatever the order of static
// initialisation.
std::function<void(const QString &)> &Observer()
{
    static std::function<void(const QString &)> observer;
    return observer;
}

void Synced(const QString &path)
{
    if (Observer())
        Observer()(path);
}

bool SyncFolder(const QString &folder, QString &error)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = SystemErrorText(errno);
        return false;
    }
    // A file system that cannot sync a folder says so with EINVAL; it has nothing to lose then.
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    if (!ok)
        error = SystemErrorText(errno);
    ::close(fd);
    if (ok)
        Synced(folder);
    return ok;
}
} // namespace

TSafeFile::TSafeFile(const QString &path) : m_file(path) {}

TSafeFile::~TSafeFile()
{
    Discard();
}

bool TSafeFile::Open()
{
    // Unbuffered: no byte waits in Qt's buffer, so every write meets the disk and is checked.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        Fail(m_file.errorString());
        return false;
    }
    // The QSaveFile opens first so its own reason is reported; opening the device itself lets
    // QIODevice::write reach writeData.
    return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

int TSafeFile::Handle() const
{
    return m_file.isOpen() ? m_file.handle() : -1;
}

void TSafeFile::Fail(const QString &reason)
{
    if (m_failed)
        return;
    m_failed = true;
    setErrorString(reason);
}

qint64 TSafeFile::readData(char *, qint64)
{
    return -1;
}

qint64 TSafeFile::writeData(const char *data, qint64 size)
{
    if (m_failed)
        return -1;
    qint64 done = 0;
    while (done < size) {
        // For example, size 100 and a first write of 60 loop to write the other 40; a return of 0
        // fails as EIO.
        const ssize_t n = ::write(Handle(), data + done, size_t(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        // A write that stopped short is followed by one of the rest, which fails with the reason.
        if (n <= 0) {
            Fail(SystemErrorText(n < 0 ? errno : EIO));
            return -1;
        }
        done += n;
    }
    return done;
}

bool TSafeFile::seek(qint64 pos)
{
    // The descriptor and the device position move together, so a writer that used Handle() can
    // bring the device to the file's end before writing on.
    if (::lseek(Handle(), off_t(pos), SEEK_SET) < 0) {
        Fail(SystemErrorText(errno));
        return false;
    }
    return QIODevice::seek(pos);
}

qint64 TSafeFile::size() const
{
    struct stat st
    {
    };
    // Taken from the descriptor, so bytes written through Handle() count; 0 when closed or when
    // fstat fails.
    return Handle() >= 0 && ::fstat(Handle(), &st) == 0 ? qint64(st.st_size) : 0;
}

void TSafeFile::Discard()
{
    if (!m_file.isOpen())
        return;
    QIODevice::close();
    m_file.cancelWriting();
    m_file.commit(); // removes the new file
}

bool TSafeFile::Commit()
{
    if (!isOpen() || m_failed) {
        Discard();
        return false;
    }
    // The bytes must reach the disk before the rename, or a power cut could leave the target
    // holding a partial file.
    if (::fsync(Handle()) != 0) {
        Fail(SystemErrorText(errno));
        Discard();
        return false;
    }
    const QString target = m_file.fileName();
    Synced(target);
    QIODevice::close();
    // Nothing waits in the unbuffered file: its commit only renames, or removes the new file.
    if (!m_file.commit()) {
        Fail(m_file.errorString());
        return false;
    }
    QString error;
    // The target already holds the new content here, so a failed folder sync reports an error
    // without restoring the old file.
    if (!SyncFolder(QFileInfo(target).absolutePath(), error)) {
        Fail(error);
        return false;
    }
    return true;
}

bool SaveFileSafely(const QString &path, const QByteArray &bytes, QString &error)
{
    TSafeFile file(path);
    if (file.Open() && file.write(bytes) == bytes.size() && file.Commit())
        return true;
    error = file.Error();
    return false;
}

bool RenameSafely(const QString &from, const QString &to, QString &error)
{
    QFile file(from);
    if (!file.rename(to)) {
        error = file.errorString();
        return false;
    }
    const QString source = QFileInfo(from).absolutePath(), target = QFileInfo(to).absolutePath();
    // A rename between folders changes both, so the source folder is synced too when it differs.
    return SyncFolder(target, error) && (source == target || SyncFolder(source, error));
}

bool MakeFolders(const QString &path, QString &error)
{
    QStringList missing;
    // Walks up to the first existing folder, prepending each missing one so they are made from the
    // top down: for /a/b/c with only /a present, missing is /a/b then /a/b/c.
    for (QFileInfo at(QFileInfo(path).absoluteFilePath()); !at.isDir(); at = QFileInfo(at.path())) {
        missing.prepend(at.filePath());
        if (at.isRoot())
            break;
    }
    for (const QString &folder : missing) {
        if (::mkdir(QFile::encodeName(folder).constData(), 0777) != 0) {
            const int code = errno;
            // Made meanwhile by somebody else, it serves as well.
            if (code != EEXIST || !QFileInfo(folder).isDir()) {
                error = SystemErrorText(code);
                return false;
            }
        }
        // Each new folder's parent is synced before anything is made inside it.
        if (!SyncFolder(QFileInfo(folder).path(), error))
            return false;
    }
    return true;
}

QString SystemErrorText(int code)
{
    return QString::fromStdString(std::error_code(code, std::generic_category()).message());
}

void SetSyncObserver(std::function<void(const QString &path)> observer)
{
    Observer() = std::move(observer);
}

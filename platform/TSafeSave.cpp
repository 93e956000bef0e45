#include "platform/TSafeSave.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace {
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

bool Discard(QSaveFile &file, QString &error, const QString &reason)
{
    error = reason;
    file.cancelWriting();
    file.commit(); // removes the temporary file
    return false;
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

QString SystemErrorText(int code)
{
    return QString::fromStdString(std::error_code(code, std::generic_category()).message());
}

bool CommitSafely(QSaveFile &file, QString &error)
{
    if (!file.isOpen())
        return Discard(file, error, file.errorString());
    if (!file.flush())
        return Discard(file, error, file.errorString());
    if (::fsync(file.handle()) != 0)
        return Discard(file, error, SystemErrorText(errno));
    const QString target = file.fileName();
    Synced(target);
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    return SyncFolder(QFileInfo(target).absolutePath(), error);
}

void SetSyncObserver(std::function<void(const QString &path)> observer)
{
    Observer() = std::move(observer);
}

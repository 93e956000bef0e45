#pragma once
// The end of every save through QSaveFile, so that a failed save, a full disk or a power cut
// leaves the old file whole: the last buffered bytes are written and checked (Qt's commit does
// not check them, and a full disk then gave an empty file that counted as saved), the new file
// is synced to the disk, renamed over the old one, and its folder is synced so that the rename
// itself survives a power cut.

#include <QString>
#include <functional>

class QSaveFile;

// False, with the system's reason, when any step fails; the temporary file is then removed and
// the old file is whole. Only when the folder cannot be synced has the new file already taken
// the old one's place.
bool CommitSafely(QSaveFile &file, QString &error);

// The system's text for an error number.
QString SystemErrorText(int code);

// Called with the file's name once its new content is synced, and with its folder's once the
// folder is; tests watch the order through it. Empty for none.
void SetSyncObserver(std::function<void(const QString &path)> observer);

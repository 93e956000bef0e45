#pragma once
// The one way the program writes a file, saves and exports alike, so that a failed write, a full
// disk or a power cut leaves the old file whole: the bytes go to a new file beside the target,
// every write is checked to its last byte (a write that stops short is asked again for the rest,
// which gives the system's reason), the new file is synced to the disk, renamed over the old one,
// and its folder is synced so that the rename itself survives a power cut. A test of the suite
// fails on any other way of opening a file for writing.

#include <QIODevice>
#include <QSaveFile>
#include <QString>
#include <functional>

// An unbuffered device: every write goes to the system at once. Writers that gather their own
// writes use Handle() and, past them, seek the device to where the file now ends.
class TSafeFile : public QIODevice
{
public:
    explicit TSafeFile(const QString &path);
    // A file not committed is removed: the old one stays as it was.
    ~TSafeFile() override;

    // Creates the new file beside the target; false with the system's reason.
    bool Open();
    // The new file's descriptor; -1 while it is not open.
    int Handle() const;
    // A write made beside the device failed: the file is discarded at Commit, with this reason.
    // The first reason stays.
    void Fail(const QString &reason);
    bool Failed() const { return m_failed; }
    // Syncs the new file, renames it over the old one and syncs the folder. False, with the
    // reason, when any of it fails or a write failed before; the new file is then removed and
    // the old one is whole. Only when the folder cannot be synced has the new file already
    // taken the old one's place.
    bool Commit();
    QString Error() const { return errorString(); }

    bool isSequential() const override { return false; }
    bool seek(qint64 pos) override;
    qint64 size() const override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    void Discard();

    QSaveFile m_file;
    bool m_failed = false;
};

// The bytes as the whole new content of the file, through TSafeFile.
bool SaveFileSafely(const QString &path, const QByteArray &bytes, QString &error);
// Gives a file a new name that no file has yet, then syncs the folder.
bool RenameSafely(const QString &from, const QString &to, QString &error);
// Makes the folder with every missing folder above it; the folder holding each new one is
// synced, so a power cut cannot take away a folder whose files were synced.
bool MakeFolders(const QString &path, QString &error);

// The system's text for an error number.
QString SystemErrorText(int code);

// Called with the file's name once its new content is synced, and with a folder's once it is;
// tests watch the order through it. Empty for none.
void SetSyncObserver(std::function<void(const QString &path)> observer);

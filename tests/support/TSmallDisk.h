#pragma once
// A small file system of its own (a tmpfs of 1 MB) mounted over a folder, for saves that must
// meet a full disk. Mounting needs root: the test's main thread moves into a mount namespace of
// its own first, so nothing is seen outside the test and the mount ends with the process at the
// latest. Where mounting is not allowed, Mounted() is false and the test says it is skipped.

#include <QString>

class TSmallDisk
{
public:
    // Mounts over the folder, which is made when missing; anything in it is hidden meanwhile.
    explicit TSmallDisk(const QString &folder, int kilobytes = 1024);
    ~TSmallDisk();
    TSmallDisk(const TSmallDisk &) = delete;
    TSmallDisk &operator=(const TSmallDisk &) = delete;

    bool Mounted() const { return m_mounted; }
    // Why it is not mounted, for the skip message.
    QString Reason() const { return m_reason; }
    // Writes a file that takes every free byte, to the last page, then gives back the pages
    // asked to stay free (and the part of a page the file ended in).
    void Fill(int pagesLeft = 0);

private:
    QString m_folder;
    QString m_reason;
    bool m_mounted = false;
};

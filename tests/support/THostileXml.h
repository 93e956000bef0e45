#pragma once
// Settings and import files past what the readers take, made cheaply: nesting deeper than any real
// file, and files of a gigabyte that are mostly a hole.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <algorithm>

// Elements nested depth deep.
inline QByteArray NestedXml(int depth)
{
    return QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth);
}

// A file that starts with start and is size bytes long, the rest a hole in the file.
inline bool WriteWithHole(const QString &path, const QByteArray &start, qint64 size)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(start) == start.size() &&
           file.resize(std::max(size, qint64(start.size())));
}

// One hostile file of a table of cases, and the words its refusal must hold.
struct THostileFile
{
    const char *name;
    QByteArray start;
    qint64 size;
    const char *reason;
};

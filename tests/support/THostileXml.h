#pragma once
// Settings and import files past what the readers take, made cheaply: nesting deeper than any real
// file, files of a gigabyte that are mostly a hole, and many of one kind of content; and what the
// readings of XML counted while a test ran.
#include "platform/TXmlTree.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

// Elements nested depth deep.
inline QByteArray NestedXml(int depth)
{
    return QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth);
}

// An element of that tag with count attributes, around the content.
inline QByteArray WithAttributes(const QByteArray &tag, int count, const QByteArray &content = {})
{
    QByteArray start = "<" + tag;
    for (int i = 0; i < count; ++i)
        start += " a" + QByteArray::number(i) + "=\"\"";
    return start + ">" + content + "</" + tag + ">";
}

// What every reading of XML counted while it lives, in order.
class TXmlReadings
{
public:
    TXmlReadings()
    {
        SetXmlReadObserver([this](const TXmlCount &count) { m_counts.push_back(count); });
    }
    ~TXmlReadings() { SetXmlReadObserver(nullptr); }
    TXmlReadings(const TXmlReadings &) = delete;
    TXmlReadings &operator=(const TXmlReadings &) = delete;
    const std::vector<TXmlCount> &Counts() const { return m_counts; }
    void Clear() { m_counts.clear(); }

private:
    std::vector<TXmlCount> m_counts;
};

// A file that starts with start and is size bytes long, the rest a hole in the file.
inline bool WriteWithHole(const QString &path, const QByteArray &start, qint64 size)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(start) == start.size() &&
           file.resize(std::max(size, qint64(start.size())));
}

// One hostile file of a table of cases, the words its refusal must hold, and what its reading
// counts past the bound (none when the file is refused unread).
struct THostileFile
{
    const char *name;
    QByteArray start;
    qint64 size;
    const char *reason;
    qint64 TXmlCount::*counted = nullptr;
    qint64 bound = 0;
};

// The file was read once and the reading stopped at the first content past the bound, before
// the end of the file; or, refused unread, it was not read.
inline void ExpectStoppedAtTheBound(const TXmlReadings &readings, const THostileFile &file, qint64 fileSize)
{
    if (!file.counted) {
        EXPECT_TRUE(readings.Counts().empty());
        return;
    }
    ASSERT_EQ(readings.Counts().size(), 1u);
    EXPECT_EQ(readings.Counts()[0].*file.counted, file.bound + 1);
    EXPECT_LT(readings.Counts()[0].Bytes, fileSize);
}

#pragma once
// Reading and writing the program's XML files, and the attribute conventions they share: numbers
// as decimal text, booleans as "true" and "false". A value read back is checked against its range
// before it is taken, so a damaged file cannot put an impossible value into a record.

#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <cstdint>

enum class eXmlLoad
{
    Missing,
    Loaded,
    Unreadable,
    Damaged
};

struct TXmlLoadResult
{
    eXmlLoad Status = eXmlLoad::Missing;
    QString Error; // parse error with line and column, or the reason the file could not be read
};

// What a file may cost before it is refused as damaged: no file of the program's comes near.
namespace XmlBounds {
inline constexpr qint64 MaxFileSize = qint64(32) << 20;
inline constexpr int MaxDepth = 64;
// An element with attributes costs the document a few kilobytes; the largest display the
// program takes has 130,050 boards.
inline constexpr int MaxElements = 300000;
} // namespace XmlBounds

// A file larger, deeper or with more elements than the bounds is refused as damaged before its
// document is built.
TXmlLoadResult LoadXmlFile(const QString &path, QDomDocument &doc);
TXmlLoadResult ParseXml(const QByteArray &bytes, QDomDocument &doc);
// Writes the document as UTF-8 through the one ending of every file (SaveFileSafely), so a failed
// write, a full disk or a power cut leaves the old file whole; error is the system's reason.
bool SaveXmlFile(const QString &path, const QDomDocument &doc, QString *error = nullptr);
// The file's bytes: indented by two, every element's attributes in a fixed order, so the same
// document always gives the same bytes.
QByteArray XmlFileBytes(const QDomDocument &doc);
// The name a file is kept under, or was to be kept under when Error gives the system's reason
// why it could not be.
struct TKeptFile
{
    QString Name;
    QString Error;
};
// Moves a damaged file aside (".damaged", then ".damaged1", ...) so a new one can take its place.
TKeptFile KeepDamagedFile(const QString &path);
// Copies a file that was read only in part to the same names, written as every file is, so the
// next save cannot lose what was not read; a copy of the same bytes kept before is used again.
TKeptFile KeepCopyOfFile(const QString &path);
// A new document with the XML declaration of the program's files.
QDomDocument NewXmlDocument();

namespace Xml {
QString BoolText(bool value);
// The first child element of that name, added at the end when there is none.
QDomElement FindOrAddChild(QDomNode parent, const QString &name);
// False, with value untouched, when the attribute is missing, not a number or out of range.
bool ReadInt(const QDomElement &element, const QString &name, int64_t min, int64_t max, int64_t &value);
template <typename T>
bool ReadNumber(const QDomElement &element, const QString &name, int64_t min, int64_t max, T &value)
{
    int64_t v = 0;
    if (!ReadInt(element, name, min, max, v))
        return false;
    value = static_cast<T>(v);
    return true;
}
bool ReadBool(const QDomElement &element, const QString &name, bool &value);
// Replaces the element's content by the text.
void SetText(QDomElement element, const QString &text);
bool ParseBool(const QString &text, bool &value);
// A kind or module type stored as a signed byte: -1 for unset (255), else 0 to last.
bool ReadKind(const QDomElement &element, const QString &name, int last, uint8_t &value);
QString KindText(uint8_t value);
} // namespace Xml

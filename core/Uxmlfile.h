#pragma once
// Reading and writing the program's XML files, and the attribute conventions they share: numbers
// as decimal text, booleans as "true" and "false". A value read back is checked against its range
// before it is taken, so a damaged file cannot put an impossible value into a record.

#include "platform/TXmlTree.h"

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

// What a file may hold before it is refused as damaged. Our reader (platform/TXmlTree) counts
// every kind of content in one pass over the bytes and costs time in proportion to them; what a
// file then costs in memory depends on what it is read into.
namespace XmlBounds {
inline constexpr qint64 MaxFileSize = qint64(32) << 20;
inline constexpr int MaxDepth = 64;
inline constexpr qint64 MaxAttributesPerElement = 256;
// Display lists, display exports and addressing files are read into records through the tree,
// at 28 bytes a node and 16 an attribute. The program's own list of 32 MB holds at most 730,000
// elements (a board is an element of 46 bytes) with four attributes each, and a text to each
// display.
inline constexpr TXmlLimits Records{MaxFileSize, MaxDepth, 1000000,
                                    1000000,     4000000,  MaxAttributesPerElement};
// The settings file is read into a document of Qt's, updated in place and written back, keeping
// what the program does not know. That document costs 0.3 KB an element, 2.5 KB the first
// attribute of one and 0.5 KB every further one, and its texts twice their bytes; the program's
// own settings are 13 elements with 37 attributes in 2 KB.
inline constexpr qint64 MaxSettingsSize = qint64(1) << 20;
inline constexpr TXmlLimits Settings{MaxSettingsSize, MaxDepth, 10000, 10000, 10000, MaxAttributesPerElement};
} // namespace XmlBounds

// A file past its bounds is refused as damaged, and so is one that is not well-formed XML. A
// settings file is read into a document (XmlBounds::Settings); it is refused too when, written
// back, it would not read again (written in UTF-8 and indented, it may grow past a bound). The
// other files are read into a tree (XmlBounds::Records).
TXmlLoadResult LoadXmlFile(const QString &path, QDomDocument &doc);
TXmlLoadResult ParseXml(const QByteArray &bytes, QDomDocument &doc);
TXmlLoadResult LoadXmlFile(const QString &path, TXmlTree &tree);
TXmlLoadResult ParseXml(const QByteArray &bytes, TXmlTree &tree);
// Whether bytes the program is about to write would read again within the bounds; why says which
// bound they pass, or what in them is not well-formed.
bool XmlReadsAgain(const QByteArray &bytes, const TXmlLimits &limits, QString &why);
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

// The attribute conventions, for the elements of Qt's document and of our tree alike.
namespace Xml {
QString BoolText(bool value);
// The first child element of that name, added at the end when there is none.
QDomElement FindOrAddChild(QDomNode parent, const QString &name);
bool ParseBool(const QString &text, bool &value);
// False, with value untouched, when the text is not a number or out of range.
bool ParseInt(const QString &text, int64_t min, int64_t max, int64_t &value);
// False, with value untouched, when the attribute is missing, not a number or out of range.
template <typename TElement>
bool ReadInt(const TElement &element, const QString &name, int64_t min, int64_t max, int64_t &value)
{
    // A missing attribute reads as an empty text, which is no number.
    return ParseInt(element.attribute(name), min, max, value);
}
template <typename TElement, typename T>
bool ReadNumber(const TElement &element, const QString &name, int64_t min, int64_t max, T &value)
{
    int64_t v = 0;
    if (!ReadInt(element, name, min, max, v))
        return false;
    value = static_cast<T>(v);
    return true;
}
template <typename TElement> bool ReadBool(const TElement &element, const QString &name, bool &value)
{
    return ParseBool(element.attribute(name), value);
}
// Replaces the element's content by the text.
void SetText(QDomElement element, const QString &text);
// A kind or module type stored as a signed byte: -1 for unset (255), else 0 to last.
template <typename TElement>
bool ReadKind(const TElement &element, const QString &name, int last, uint8_t &value)
{
    int64_t v = 0;
    if (!ReadInt(element, name, -1, last, v))
        return false;
    value = v < 0 ? 255 : static_cast<uint8_t>(v);
    return true;
}
QString KindText(uint8_t value);
} // namespace Xml

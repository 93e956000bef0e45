/*
 * Saves a display's boards as an XML document and reads them back. Under a fixed root tag, a
 * Settings element holds the grid's width and height, and a Boards element holds one element per
 * board, named BD1, BD2 and so on in list order. Reading checks, in order, the root tag and both
 * elements, that there is at least one board, the board count and the grid. Every board is then
 * parsed into a scratch list, which replaces the caller's list only when all of them load. File
 * errors carry the path and the XML layer's detail text.
 */
#include "devices/Uaddressfile.h"

#include "core/Ulngmessages.h"
#include "core/Uxmlfile.h"

#include <QDomDocument>
#include <QDomElement>
#include <cstdint>

namespace {
constexpr int MsgDataError = 28;
constexpr int MsgReadError = 37;
constexpr int MsgWriteError = 38;
constexpr int MsgNoAddresses = 277;
constexpr int MsgCountDiffers = 278;
constexpr int MsgBadStructure = 279;
const QString RootTag = QStringLiteral("TVXPX5ADR");

QString FileError(int message, const QString &path, const QString &detail)
{
    // The message, a colon, the path, then the detail on its own line.
    return LngMessages[message] + QStringLiteral(": ") + path + QLatin1Char('\n') + detail;
}

std::vector<TXmlElement> ChildElements(const TXmlElement &parent)
{
    std::vector<TXmlElement> children;
    // Every child element counts whatever its tag, so boards are matched to the display by
    // position, not by their BD names.
    for (TXmlElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        children.push_back(e);
    return children;
}

// The grid the file was written from must be the display's, or the boards would land elsewhere.
bool SameGrid(const TXmlElement &settings, const TPX5Display &display)
{
    int64_t width = 0, height = 0;
    // Both reads are bounded to 0..INT32_MAX, and either read failing refuses the grid.
    return Xml::ReadInt(settings, QStringLiteral("Width"), 0, INT32_MAX, width) &&
           Xml::ReadInt(settings, QStringLiteral("Height"), 0, INT32_MAX, height) &&
           width == int64_t(display.GridColumns()) && height == int64_t(display.BoardsDown);
}
} // namespace

QDomDocument WriteAddressDocument(const QString &version, const TPX5Display &display)
{
    QDomDocument doc = NewXmlDocument();
    QDomElement root = doc.createElement(RootTag);
    root.setAttribute(QStringLiteral("ver"), version);
    doc.appendChild(root);
    QDomElement settings = doc.createElement(QStringLiteral("Settings"));
    settings.setAttribute(QStringLiteral("Width"), QString::number(display.GridColumns()));
    settings.setAttribute(QStringLiteral("Height"), QString::number(display.BoardsDown));
    root.appendChild(settings);
    QDomElement boards = doc.createElement(QStringLiteral("Boards"));
    root.appendChild(boards);
    for (size_t i = 0; i < display.Boards.size(); ++i) {
        // Names count from 1, so the first board is BD1.
        QDomElement board = doc.createElement(QStringLiteral("BD") + QString::number(i + 1));
        display.Boards[i].SaveToXML(board);
        boards.appendChild(board);
    }
    return doc;
}

bool SaveAddressFile(const QString &path, const QString &version, const TPX5Display &display, QString &error)
{
    QString detail;
    // SaveXmlFile fills detail only when it fails; the detail is then folded into the write error.
    if (SaveXmlFile(path, WriteAddressDocument(version, display), &detail))
        return true;
    error = FileError(MsgWriteError, path, detail);
    return false;
}

bool LoadAddressFile(const QString &path, const TPX5Display &display, std::vector<TBoard> &boards,
                     QString &error)
{
    TXmlTree doc;
    const TXmlLoadResult loaded = LoadXmlFile(path, doc);
    // A damaged file gets the data error; missing and unreadable files fall through to the read
    // error after the switch.
    switch (loaded.Status) {
    case eXmlLoad::Loaded:
        return ReadAddressDocument(doc, display, boards, error);
    case eXmlLoad::Damaged:
        error = FileError(MsgDataError, path, loaded.Error);
        return false;
    case eXmlLoad::Missing:
    case eXmlLoad::Unreadable:
        break;
    }
    error = FileError(MsgReadError, path, loaded.Error);
    return false;
}

bool ReadAddressDocument(const TXmlTree &doc, const TPX5Display &display, std::vector<TBoard> &boards,
                         QString &error)
{
    const TXmlElement root = doc.documentElement();
    const TXmlElement settings = root.firstChildElement(QStringLiteral("Settings"));
    const TXmlElement boardList = root.firstChildElement(QStringLiteral("Boards"));
    // A wrong root tag and a missing Settings or Boards element all give the same structure
    // message.
    if (root.tagName() != RootTag || settings.isNull() || boardList.isNull()) {
        error = LngMessages[MsgBadStructure];
        return false;
    }
    const std::vector<TXmlElement> items = ChildElements(boardList);
    if (items.empty()) {
        error = LngMessages[MsgNoAddresses];
        return false;
    }
    // The count is checked before the grid, so a mismatch message names both counts, for example
    // 12 boards in the file against 16 on the display.
    if (items.size() != display.Boards.size()) {
        error = FormatMessage(MsgCountDiffers, int(items.size()), int(display.Boards.size()));
        return false;
    }
    if (!SameGrid(settings, display)) {
        error = LngMessages[MsgBadStructure];
        return false;
    }
    // Read whole before anything is taken: one bad board refuses the file.
    std::vector<TBoard> read(items.size());
    for (size_t i = 0; i < items.size(); ++i)
        if (!read[i].LoadFromXML(items[i])) {
            error = LngMessages[MsgBadStructure];
            return false;
        }
    // Reached only when every board loaded; the move replaces the caller's list in one step.
    boards = std::move(read);
    return true;
}

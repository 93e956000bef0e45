#pragma once
// The module addressing file (.tvxpx5a): the boards of one display with their addresses and
// ports, written from one display and read back into a display of the same shape.

#include "core/Utpx5display.h"

#include "platform/TXmlTree.h"

#include <QDomDocument>
#include <QString>
#include <vector>

// Writes the display's boards as every file is written; false, with the message to show and any old
// file whole, when the file cannot be written.
bool SaveAddressFile(const QString &path, const QString &version, const TPX5Display &display, QString &error);

// Reads the file's boards into boards only when the whole file fits the display: its grid, the
// same number of boards, every board with a port 0 to 7 and an address of hex digits. Otherwise
// false with the message to show, and boards untouched.
bool LoadAddressFile(const QString &path, const TPX5Display &display, std::vector<TBoard> &boards,
                     QString &error);

// The same on the document, for callers that hold it already.
QDomDocument WriteAddressDocument(const QString &version, const TPX5Display &display);
bool ReadAddressDocument(const TXmlTree &doc, const TPX5Display &display, std::vector<TBoard> &boards,
                         QString &error);

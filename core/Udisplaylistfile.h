#pragma once
// The display list document: displays.xml in the settings folder, and the display export file,
// which has the same form. Each display is an element with its boards and brightness schedule
// (TPX5Display::SaveToXML / LoadFromXML, defined beside these).

#include "core/Utpx5display.h"

#include "platform/TXmlTree.h"

#include <QDomDocument>
#include <QString>
#include <vector>

// The extension of the export file, without the dot.
extern const QString DisplayExportSuffix;
// The name an export is written under: the chosen one, with the extension appended unless it
// ends so.
QString DisplayExportFileName(const QString &chosen);

QDomDocument WriteDisplayList(const QString &version, const std::vector<TPX5Display> &list);
// How many displays that do not read are reported one by one; the caller counts the rest.
inline constexpr size_t DisplayFaultsShown = 3;
// Appends every display element of "Displays" that reads whole, whatever its name; one that
// does not is skipped, and the first DisplayFaultsShown of them are reported by name with what
// did not read. Returns how many were skipped.
size_t ReadDisplayList(const TXmlTree &doc, std::vector<TPX5Display> &list);
// False when the root holds anything beside its one "Displays" element (a list spelt otherwise,
// displays straight under the root, a second list): that part of the file is not read.
bool DisplayListReadWhole(const TXmlTree &doc);

// The 168 letters of a brightness table: A to K for 0 to 10, X for an hour without a value.
QString BrightnessText(const TPX5Display &display);

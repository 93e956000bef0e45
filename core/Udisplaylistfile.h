#pragma once
// The display list document: displays.xml in the settings folder, and the display export file,
// which has the same form. Each display is an element with its boards and brightness schedule
// (TPX5Display::SaveToXML / LoadFromXML, defined beside these).

#include "core/Utpx5display.h"

#include <QDomDocument>
#include <QString>
#include <vector>

// The extension of the export file, without the dot.
extern const QString DisplayExportSuffix;
// The name an export is written under: the chosen one, with the extension appended unless it
// ends so.
QString DisplayExportFileName(const QString &chosen);

QDomDocument WriteDisplayList(const QString &version, const std::vector<TPX5Display> &list);
// Appends every display element of "Displays" that reads whole, whatever its name; one that
// does not is reported by name with what did not read, and skipped. Returns how many were.
size_t ReadDisplayList(const QDomDocument &doc, std::vector<TPX5Display> &list);

// The 168 letters of a brightness table: A to K for 0 to 10, X for an hour without a value.
QString BrightnessText(const TPX5Display &display);

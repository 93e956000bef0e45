#pragma once
// The settings file (config.xml): the default display settings of the composition and the
// application settings. The document is updated in place, so what the program does not know
// stays in the file.

#include <QDomDocument>
#include <QString>
#include <cstdint>

class TComposition;
struct TAppSettings;

void WriteConfig(QDomDocument &doc, const QString &version, const TComposition &composition,
                 const TAppSettings &settings);
// Applies complete and valid default settings (a display kind, a module type and a size the
// display record accepts) to the composition (without marking it changed) and returns true; the
// application settings are read in any case. readWhole, when given, becomes false when a default
// setting is there but impossible (a size the display record refuses, a kind out of range), so
// the next save would write over what the file held.
bool ReadConfig(const QDomDocument &doc, TComposition &composition, TAppSettings &settings,
                bool *readWhole = nullptr);

#pragma once
// The settings file (config.xml): the default display settings of the composition and the
// application settings. The document is updated in place, so what the program does not know
// stays in the file.

#include <QDomDocument>
#include <QString>
#include <cstdint>

class TComposition;
struct TAppSettings;

// Sizes a settings or display list file may give: what the size dialog can enter, and a grid of
// boards no controller could exceed, so a damaged file cannot make the program allocate wildly.
inline constexpr int MaxModulesPerSide = 999;
inline constexpr int MaxBoardsPerDisplay = 1024;
bool DisplayGeometryAllowed(int64_t width, int64_t height, uint8_t displayType, uint8_t boardType);

void WriteConfig(QDomDocument &doc, const QString &version, const TComposition &composition,
                 const TAppSettings &settings);
// Applies complete and valid default settings to the composition (without marking it changed)
// and returns true; the application settings are read in any case.
bool ReadConfig(const QDomDocument &doc, TComposition &composition, TAppSettings &settings);

#pragma once
// Program-wide constants, module types and display kinds, and the small helpers that turn them
// into the texts shown in lists and labels.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>

namespace GlobalDefs {
inline constexpr int MinFrameTime = 17;
inline constexpr uint16_t OutputCount = 8;
inline constexpr int BoardPixelWidth = 16;
inline constexpr int BoardPixelHeight = 8;
inline constexpr uint16_t MaxFrameCount = 65535;
inline constexpr char FileIdentity[11] = "TVXT-PX5-K";
inline constexpr int8_t FileFormatVersion = 1;
// Glyph width, height and spacing of the six special-frame fonts, indexed by size - 1.
inline constexpr int SpecialFrameFontSizes[6][3] = {{3, 5, 1},   {6, 8, 1},   {8, 12, 2},
                                                    {11, 16, 2}, {16, 24, 3}, {22, 32, 4}};
inline constexpr int SpecialFrameGlyphCount = 18;
} // namespace GlobalDefs

extern const QStringList TimeFormats;
extern const QStringList DateFormats;
extern const QStringList TempFormats;
// Clock shape names follow the loaded language, so they are read from the message table.
QString ClockShapeName(int index);
inline constexpr int ClockShapeCount = 3;

enum eBoardType : uint8_t
{
    ebtTVX30 = 0,
    ebtTVX25 = 1,
    ebtTVX20 = 2,
    ebtTVX16 = 3,
    ebtTVX12 = 4,
    ebtTVX10 = 5,
    ebtTVX8 = 6,
    ebtNone = 255
};
inline constexpr int BoardTypeCount = 7;

struct TBoardDimensions
{
    uint32_t BoardsAcross = 0;
    uint32_t BoardsDown = 0;
    uint32_t PixelsAcross = 0;
    uint32_t PixelsDown = 0;
    bool operator==(const TBoardDimensions &) const = default;
};

// The module-type table, filled once at start by InitBoardDimensions.
extern std::map<uint8_t, TBoardDimensions> BoardDimensions;
void InitBoardDimensions();
// Dimensions of a module type; all zero for a type without a row (the table is not extended).
TBoardDimensions BoardDimensionsOf(uint8_t boardType);

enum eDisplayType : uint8_t
{
    edtRectangle = 0,
    edtRectangleDouble = 1,
    edtCross = 2,
    edtCrossDouble = 3,
    edtNone = 255
};
inline bool IsDoubleSided(uint8_t displayType)
{
    return displayType == edtRectangleDouble || displayType == edtCrossDouble;
}
inline bool IsCross(uint8_t displayType)
{
    return displayType == edtCross || displayType == edtCrossDouble;
}

QString DisplayTypeName(uint8_t displayType);
QString BoardTypeName(uint8_t boardType);
QString DisplaySizeText(int width, int height, int pixelWidth, int pixelHeight);

// Information line of a Flash file; frameTimeOut, when given, receives the frame time in ms.
// A frame rate of zero or less gives an empty text and leaves frameTimeOut untouched.
QString SWFInfoText(int frameCount, float frameRate, int *frameTimeOut = nullptr);
// Information line of a movie; empty when the length or the frame count is zero, or when the
// movie is shorter in ms than it has frames (no frame time can be given then).
QString MovieInfoText(int lengthMs, int frameCount, int *frameTimeOut = nullptr);

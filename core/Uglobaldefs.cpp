/*
 * Builds the time, date and temperature format lists and the module-type table, and turns module
 * types, display types, display sizes and media timings into display texts. Language-dependent
 * words come from the message table by number when each text is made. BoardDimensions starts
 * empty, so InitBoardDimensions must run before BoardDimensionsOf gives anything but all-zero
 * dimensions. The Flash and movie helpers each work out a duration, whole minutes and a frame
 * rate, then share TimeInfoText to fill message 235.
 */
#include "core/Uglobaldefs.h"

#include "core/Ulngmessages.h"

#include <algorithm>
#include <limits>

const QStringList TimeFormats = {"HH:MM", "HH:MM:SS"};
const QStringList DateFormats = {"DD-MM",    "DD-MM-YY",   "DD-MM-YYYY", "DD-MM YYYY", "MM-DD",
                                 "MM-DD-YY", "MM-DD-YYYY", "MM-DD YYYY", "YY-MM-DD",   "YYYY-MM-DD"};
const QStringList TempFormats = {QString::fromUtf8("+SS°C"), QString::fromUtf8("+SS.S°C")};

QString ClockShapeName(int index)
{
    // An index outside the clock-shape block gives an empty text, so index 3 with ClockShapeCount
    // 3 never reads message 253.
    if (index < 0 || index >= ClockShapeCount)
        return QString();
    return LngMessages[250 + index];
}

std::map<uint8_t, TBoardDimensions> BoardDimensions;

void InitBoardDimensions()
{
    // Assignment replaces the whole map, so calling this again rebuilds the table rather than
    // adding to it; ebtNone has its own all-zero row.
    BoardDimensions = {
        {ebtTVX30, {1, 1, 16, 8}},  {ebtTVX25, {1, 1, 16, 8}},  {ebtTVX20, {1, 2, 16, 16}},
        {ebtTVX16, {1, 2, 16, 16}}, {ebtTVX12, {2, 2, 32, 16}}, {ebtTVX10, {2, 4, 32, 32}},
        {ebtTVX8, {2, 4, 32, 32}},  {ebtNone, {0, 0, 0, 0}},
    };
}

TBoardDimensions BoardDimensionsOf(uint8_t boardType)
{
    auto it = BoardDimensions.find(boardType);
    // A type without a row gives value-initialised dimensions, all zero, the same as the ebtNone
    // row.
    return it == BoardDimensions.end() ? TBoardDimensions{} : it->second;
}

QString DisplayTypeName(uint8_t displayType)
{
    // Types 0 to 3 read the consecutive messages 162 to 165; edtNone and every other value fall
    // back to one of two shared messages.
    if (displayType <= edtCrossDouble)
        return LngMessages[162 + displayType];
    return displayType == edtNone ? LngMessages[239] : LngMessages[172];
}

QString BoardTypeName(uint8_t boardType)
{
    static const char *const names[BoardTypeCount] = {"TVX30", "TVX25", "TVX20", "TVX16",
                                                      "TVX12", "TVX10", "TVX8"};
    // The names are indexed by enum value, so ebtTVX8 (6) gives "TVX8".
    if (boardType < BoardTypeCount)
        return QString::fromLatin1(names[boardType]);
    return boardType == ebtNone ? LngMessages[239] : LngMessages[172];
}

QString DisplaySizeText(int width, int height, int pixelWidth, int pixelHeight)
{
    return QString::asprintf("%d x %d (%dpx x %dpx)", width, height, pixelWidth, pixelHeight);
}

static QString TimeInfoText(int durationMs, int minutes, int frameCount, int rate)
{
    // Minutes arrive whole, so seconds is what remains inside the last minute: 125500 ms with 2
    // minutes gives 125 - 120 = 5 s and 500 ms.
    const int seconds = durationMs / 1000 - minutes * 60;
    const int milliseconds = durationMs % 1000;
    return FormatMessage(235, minutes, seconds, milliseconds, frameCount, rate);
}

QString SWFInfoText(int frameCount, float frameRate, int *frameTimeOut)
{
    if (!(frameRate > 0.0f))
        return QString();
    // The lowest rates (down to 1/256 frame a second) give a long file a length past any int.
    const int duration = static_cast<int>(std::min(static_cast<double>(frameCount) * 1000.0 / frameRate,
                                                   double(std::numeric_limits<int>::max())));
    // The frame time is truncated: 30 frames a second gives 33 ms.
    if (frameTimeOut)
        *frameTimeOut = static_cast<int>(1000.0 / frameRate);
    // The rate shown is truncated to an int, so 0.5 frames a second shows as 0.
    return TimeInfoText(duration, duration / 60000, frameCount, static_cast<int>(frameRate));
}

QString MovieInfoText(int lengthMs, int frameCount, int *frameTimeOut)
{
    if (lengthMs <= 0 || frameCount <= 0)
        return QString();
    // Integer division: 1000 ms over 30 frames gives 33 ms a frame, and the rate passed on is 1000
    // / 33 = 30.
    const int frameTime = lengthMs / frameCount;
    // With more frames than ms, for example 20 frames in 10 ms, the frame time is 0, and the rate
    // below would divide by it.
    if (frameTime == 0)
        return QString();
    if (frameTimeOut)
        *frameTimeOut = frameTime;
    return TimeInfoText(lengthMs, (lengthMs / 1000) / 60, frameCount, 1000 / frameTime);
}

#pragma once
// The rules of the main window's spot list that need no widget: the texts of a spot's row, what
// its lower line shows in each composition mode, and when spots may be added and deleted.

#include <QString>
#include <cstdint>

class TComposition;
class TSpot;

// A composition holds at most this many spots.
inline constexpr int MaxSpotCount = 512;

// The texts of a spot's row: its position from 1 and the columns of the list.
struct TSpotRow
{
    enum eColumn
    {
        Number,
        Name,
        Duration,
        Repeats,
        StartTime,
        DayTime,
        FrameCount,
        ColumnCount
    };
    QString Texts[ColumnCount];
};

TSpotRow SpotRow(const TSpot &spot, int index);
// The lower line of a row: the start time (daily), the day and start time (weekly), the duration
// (other modes) on the left; "repeats: n" on the right in the automatic mode only.
QString SpotRowTimeText(const TSpotRow &row, uint8_t mode);
QString SpotRowRepeatText(const TSpotRow &row, uint8_t mode);

bool CanAddSpot(const TComposition &composition);
// Deleting, moving and sorting need a second spot: the last one cannot be deleted.
bool SpotActionsEnabled(const TComposition &composition);
// The digits of the spot count, which size the number column.
int SpotDigits(const TComposition &composition);

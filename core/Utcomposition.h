#pragma once
// The composition: spots in playing order, the mode the display plays them in, the display size
// every frame has, and the change markers that decide whether closing asks to save.

#include "core/Umsgroutines.h"
#include "core/Utsizehelper.h"
#include "core/Utspot.h"

#include <QString>
#include <cstdint>
#include <vector>

enum eCompositionMode : uint8_t
{
    ecmAutomatic = 0,
    ecmDaily = 1,
    ecmWeekly = 2,
    ecmManual1 = 3,
    ecmManual2 = 4
};
inline constexpr int CompositionModeCount = 5;

class TComposition
{
public:
    bool SpotWithFramesDeleted = false;
    uint8_t Mode = ecmAutomatic;
    bool Changed = false;
    int8_t FormatVersion = 0;
    std::vector<TSpot> Spots;
    QString FileName;
    TSizeHelper Size;
    int32_t CurrentSpot = -1;

    TComposition() = default;
    TComposition(const TComposition &) = delete;
    TComposition &operator=(const TComposition &) = delete;

    void AddSpot();
    bool DeleteSpot(int index);
    int GetSpotCount() const { return static_cast<int>(Spots.size()); }
    int GetFrameCount() const;
    // Unsaved changes: a spot with frames deleted, the mode or order changed, or a spot's frames
    // changed since they were last written or read.
    bool IsModified() const;

    // Returns where the spot that stood at `follow` stands after the sort (-1 for none), so that
    // a selection can go with it.
    int SortSpots(int follow = -1);
    void MoveSpotUp(int spot);
    void MoveSpotDown(int spot);
    void MoveSpot(int from, int to);

    void SetDisplaySettings(int width, int height, uint8_t displayType, uint8_t boardType);
    void SetMode(uint8_t mode);
    void AssignMode(uint8_t mode) { Mode = mode; }
    // Writes the whole file or nothing: the previous file stays whole until every byte is on
    // disk. Success stores the name and clears the change markers; failure changes nothing.
    bool SaveToFile(const QString &fileName, QString *error = nullptr);
    // The quick check before an open: identity, mode and display size record.
    static bool ReadFileHeader(const QString &fileName, TSizeHelper &size, uint8_t &mode);

    // Points every spot at the composition's size record and numbers them by position.
    void Renumber();
    // Replaces out with the schedule block (device data blocks unit). Refuses, out untouched,
    // more than 512 spots or a spot of more than 65535 frames (ercRangeExceeded), an unknown
    // mode or, in weekly mode, a day beyond Sunday (ercDataError).
    eResultCode BuildScheduleBlock(std::vector<uint8_t> &out) const;

private:
    void ExchangeSpots(int a, int b);
};

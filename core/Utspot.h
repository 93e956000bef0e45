#pragma once
// One spot: a named, numbered sequence of frames with its repeat count and start time.

#include "core/Utfrm.h"
#include "core/Utsizehelper.h"

#include <QString>
#include <cstdint>
#include <vector>

class TLEWriter;

class TSpot
{
public:
    bool Modified = false;
    const TSizeHelper *Size = nullptr; // the composition's size record; not owned
    uint16_t RepeatCount = 1;
    uint8_t Hour = 0;
    uint8_t Minute = 0;
    uint8_t Day = 0;
    std::vector<TFrm> Frames;
    QString Name;
    int16_t Number = 0;
    int32_t SelectionAnchor = 0;

    TSpot();
    explicit TSpot(const TSizeHelper *size);
    TSpot(const TSpot &other);
    TSpot &operator=(const TSpot &other);
    TSpot(TSpot &&other) noexcept;
    TSpot &operator=(TSpot &&other) noexcept;

    // Exchanges everything but Number and SelectionAnchor: contents move, positions stay.
    void Swap(TSpot &other) noexcept;
    void Init();
    void SetDisplaySize(const TSizeHelper *size) { Size = size; }

    int GetFrameCount() const { return static_cast<int>(Frames.size()); }
    uint64_t GetDuration() const;
    uint64_t GetDurationText(QString &text) const;

    bool IsModified() const { return Modified; }
    void SetModified() { Modified = true; }
    void ClearModified() { Modified = false; }

    void SelectFrames(int first, int last);
    void SelectAllFrames(bool value);
    void SelectFramesTo(int index);
    bool AllFramesSelected() const;
    void DeleteSelectedFrames();
    // Replaces out with the 70-byte header sent before the spot's frames (device data blocks
    // unit): the name in the device's code page, at most 68 bytes, then Number big-endian.
    void BuildWireHeader(std::vector<uint8_t> &out) const;

    // Clears Modified when the whole spot was written.
    bool SaveToStream(TLEWriter &stream);
};

// Longest spot name a file holds, in UTF-16 code units.
inline constexpr int SpotNameMaxChars = 260;

bool CompareSpotsByName(const TSpot &a, const TSpot &b);
bool CompareSpotsByTime(const TSpot &a, const TSpot &b);
bool CompareSpotsByDayTime(const TSpot &a, const TSpot &b);

QString DurationToStr(uint64_t ms);
QString SpotTimeToStr(const TSpot &spot);
QString SpotDayTimeToStr(const TSpot &spot);

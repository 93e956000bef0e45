#pragma once
// How the display draws the time, the date, the temperature and an analogue clock over a frame.

#include <cstdint>

class TLEReader;
class TLEWriter;

struct TBGR
{
    uint8_t B = 0, G = 0, R = 0;
    // Colour value red + 256 * green + 65536 * blue.
    uint32_t Value() const { return R + (uint32_t(G) << 8) + (uint32_t(B) << 16); }
    static TBGR FromValue(uint32_t value)
    {
        return {uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)};
    }
    bool operator==(const TBGR &) const = default;
};

struct TSpecialFrame
{
    uint8_t TimeShown = 0;
    uint8_t DateShown = 0;
    uint8_t TempShown = 0;
    uint8_t ClockStyle = 0;
    int16_t TimeX = 0, TimeY = 0;
    int16_t DateX = 0, DateY = 0;
    int16_t TempX = 0, TempY = 0;
    int16_t ClockX = 0, ClockY = 0;
    uint8_t TimeFormat = 0;
    uint8_t DateFormat = 0;
    uint8_t TempFormat = 0;
    uint8_t ClockSize = 0;
    uint8_t TimeSize = 0;
    uint8_t DateSize = 0;
    uint8_t TempSize = 0;
    TBGR TimeColor{0xFF, 0xFF, 0xFF};
    TBGR DateColor{0xFF, 0xFF, 0xFF};
    TBGR TempColor{0xFF, 0xFF, 0xFF};
    TBGR ClockFrameColor{0xBD, 0x65, 0x00};
    TBGR ClockBodyColor{0x53, 0x34, 0x0D};
    TBGR SecondColor{0xFF, 0xFF, 0xFF};
    TBGR MinuteColor{0xDB, 0x79, 0x0C};
    TBGR HourColor{0x9B, 0x9C, 0x9A};
    uint8_t ClockOpacity = 255;
    uint8_t ElementOrder = 228;
    uint8_t ClockTransparent = 1;
    int32_t ClockWidth = 0;
    int32_t ClockHeight = 0;

    bool operator==(const TSpecialFrame &) const = default;

    // The 55-byte file record; the outline and face colours and the element order are not in it.
    bool SaveToStream(TLEWriter &stream) const;
    void LoadFromStream(TLEReader &stream);
};

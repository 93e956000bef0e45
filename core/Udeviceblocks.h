#pragma once
// Sizes of the byte blocks that the display controller takes; the builders and the reader are
// members of the display, composition and spot records.

#include <cstddef>

namespace DeviceBlocks {
inline constexpr size_t DisplayConfigBlockSize = 709;
// Room after the configuration block that the display list fills with the special-frame fonts.
inline constexpr size_t FontBlockSize = 76842;
inline constexpr size_t ScheduleBlockSize = 8759;
inline constexpr size_t MaxScheduleSpots = 512;
inline constexpr size_t SpotHeaderSize = 70;
inline constexpr size_t SpotNameSize = 68;
// Board positions of the position map, both sides together.
inline constexpr size_t PositionCells = 128;
inline constexpr size_t SlotsPerPort = 16;
} // namespace DeviceBlocks

#pragma once
// The display size record: modules, derived pixels, display kind and module type.

#include <cstdint>

class TSizeHelper
{
public:
    int32_t Width = 1;
    int32_t Height = 1;
    int32_t PixelWidth = 1;
    int32_t PixelHeight = 1;
    uint8_t DisplayType = 255;
    uint8_t BoardType = 255;

    void Set(int width, int height, uint8_t displayType, uint8_t boardType);
    int PixelCount() const { return PixelWidth * PixelHeight; }
    bool operator==(const TSizeHelper &) const = default;
};

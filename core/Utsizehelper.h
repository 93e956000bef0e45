#pragma once
// The display size record: modules, derived pixels, display kind and module type.

#include <cstdint>

class TLEReader;
class TLEWriter;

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

    // The 10-byte file form: module type, display kind, width, height; the read derives the
    // pixels and fails the stream on a size no frame could have.
    void SaveToStream(TLEWriter &stream) const;
    void LoadFromStream(TLEReader &stream);
};

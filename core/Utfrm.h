#pragma once
// One frame: pixel bytes (blue, green, red, top row first), display time and selection, and the
// settings of a special frame.

#include "core/Utspecialframe.h"
#include "platform/TFrameMemory.h"

class TLEReader;
class TLEWriter;

#include <cstdint>
#include <memory>
#include <vector>

class TFrm
{
public:
    bool Special = false;
    uint32_t Time = 0;
    bool Selected = false;
    TFramePixels Pixels;
    std::unique_ptr<TSpecialFrame> SpecialFrame;

    TFrm() = default;
    TFrm(int pixelCount, uint32_t timeMs);
    TFrm(const TFrm &other);
    TFrm &operator=(const TFrm &other);
    TFrm(TFrm &&) noexcept = default;
    TFrm &operator=(TFrm &&) noexcept = default;

    void Swap(TFrm &other) noexcept;
    void ToggleSelected() { Selected = !Selected; }
    void SetSpecial(bool special);
    // Whether the pixel bytes are exactly those of a display of pixelCount pixels; frames read
    // from a file keep what was stored, and readers check this before indexing the pixels.
    bool SaveToStream(TLEWriter &stream) const;
    // Reads the pixel bytes as stored, whatever their count; a count beyond the rest of the
    // stream fails before anything is allocated.
    bool LoadFromStream(TLEReader &stream);
    bool PixelsFit(int pixelCount) const
    {
        return pixelCount >= 0 && Pixels.size() == static_cast<size_t>(pixelCount) * 3;
    }
};

inline bool FrameIsSelected(const TFrm &frame)
{
    return frame.Selected;
}

/*
 * Holds a display size in modules across and down with the pixel size derived from the module
 * type, and stores it as a fixed record. Loading reads the whole record first and changes nothing
 * when the stream failed. When the size is refused, it changes nothing and marks the stream
 * failed.
 */
#include "core/Utsizehelper.h"

#include "core/Uglobaldefs.h"
#include "platform/TLEStream.h"

#include <limits>

void TSizeHelper::Set(int width, int height, uint8_t displayType, uint8_t boardType)
{
    Width = width;
    Height = height;
    DisplayType = displayType;
    BoardType = boardType;
    // Set does no range check of its own. LoadFromStream calls it only after SizeIsPossible has
    // accepted the same numbers.
    const TBoardDimensions dims = BoardDimensionsOf(boardType);
    PixelWidth = static_cast<int32_t>(dims.PixelsAcross) * width;
    PixelHeight = static_cast<int32_t>(dims.PixelsDown) * height;
}

void TSizeHelper::SaveToStream(TLEWriter &stream) const
{
    stream.WriteU8(BoardType);
    stream.WriteU8(DisplayType);
    stream.WriteI32(Width);
    stream.WriteI32(Height);
}

namespace {
// A frame holds 3 bytes a pixel in a vector indexed by int, so the pixel size must stay in range.
bool SizeIsPossible(int32_t width, int32_t height, uint8_t boardType)
{
    if (width < 0 || height < 0)
        return false;
    const TBoardDimensions dims = BoardDimensionsOf(boardType);
    const int64_t across = int64_t(dims.PixelsAcross) * width;
    const int64_t down = int64_t(dims.PixelsDown) * height;
    constexpr int64_t most = std::numeric_limits<int32_t>::max();
    // Dividing instead of multiplying keeps the test in range. With down at 1000 the bound is
    // 2147483647 / 3 / 1000 = 715827 pixels across. A height of zero skips the division.
    return across <= most && down <= most && (down == 0 || across <= most / 3 / down);
}
} // namespace

void TSizeHelper::LoadFromStream(TLEReader &stream)
{
    const uint8_t boardType = stream.ReadU8();
    const uint8_t displayType = stream.ReadU8();
    const int32_t width = stream.ReadI32();
    const int32_t height = stream.ReadI32();
    if (!stream.Ok())
        return;
    if (!SizeIsPossible(width, height, boardType)) {
        stream.Fail();
        return;
    }
    Set(width, height, displayType, boardType);
}

#include "core/Utsizehelper.h"

#include "core/Uglobaldefs.h"

void TSizeHelper::Set(int width, int height, uint8_t displayType, uint8_t boardType)
{
    Width = width;
    Height = height;
    DisplayType = displayType;
    BoardType = boardType;
    const TBoardDimensions dims = BoardDimensionsOf(boardType);
    PixelWidth = static_cast<int32_t>(dims.PixelsAcross) * width;
    PixelHeight = static_cast<int32_t>(dims.PixelsDown) * height;
}

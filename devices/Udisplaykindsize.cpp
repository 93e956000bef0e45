/*
 * Works out, for each display kind and module type, the module counts, the surface in square
 * metres and the board counts for the kind-and-size dialog. It checks width and height text
 * against module and board limits, returning a message number with the field at fault.
 */
#include "devices/Udisplaykindsize.h"

#include "core/Uglobaldefs.h"
#include "core/Unumberfields.h"

#include <algorithm>

namespace {
// Module types whose modules are half as high as wide build the tall cross.
bool TallCrossModule(uint8_t boardType)
{
    return boardType == ebtTVX30 || boardType == ebtTVX25 || boardType == ebtTVX12;
}

// Corner modules a cross face leaves out.
int CrossCorners(uint8_t boardType)
{
    return TallCrossModule(boardType) ? 8 : 4;
}

struct TModuleMetres
{
    float Width;
    float Height;
};

TModuleMetres ModuleMetres(uint8_t boardType)
{
    switch (boardType) {
    case ebtTVX30:
        // Module widths and heights in metres; an unknown type gives zero surface.
        return {0.5f, 0.25f};
    case ebtTVX25:
        return {0.4f, 0.2f};
    case ebtTVX20:
        return {0.32f, 0.32f};
    case ebtTVX16:
        return {0.256f, 0.256f};
    case ebtTVX12:
        return {0.4f, 0.2f};
    case ebtTVX10:
        return {0.32f, 0.32f};
    case ebtTVX8:
        return {0.256f, 0.256f};
    default:
        return {0.f, 0.f};
    }
}
} // namespace

int CrossHeight(uint8_t boardType)
{
    // In modules; ebtNone also counts as tall.
    return TallCrossModule(boardType) || boardType == ebtNone ? 6 : 3;
}

bool IsValidSizeField(const QString &text)
{
    int value = 0;
    // Valid only as a whole number from 1 to KindSizeMaxModules.
    return ParseWholeNumber(text, value) && value >= 1 && value <= KindSizeMaxModules;
}

int SizeFieldValue(const QString &text)
{
    int value = 0;
    // Text that does not parse counts as 1.
    return ParseWholeNumber(text, value) ? value : 1;
}

int ModuleCount(uint8_t kind, int width, int height, uint8_t boardType)
{
    switch (kind) {
    case edtRectangle:
        return width * height;
    case edtRectangleDouble:
        return 2 * width * height;
    case edtCross:
        // A cross has a fixed count whatever the width and height.
        return TallCrossModule(boardType) ? 10 : 5;
    case edtCrossDouble:
        return TallCrossModule(boardType) ? 20 : 10;
    default:
        return 0;
    }
}

float DisplaySurface(uint8_t kind, int width, int height, uint8_t boardType)
{
    // Kinds after edtCrossDouble have no surface.
    if (kind > edtCrossDouble)
        return 0.f;
    const TModuleMetres m = ModuleMetres(boardType);
    // Both faces of a two-sided cross have the same corners, and the surface is that of one face.
    const int corners = IsCross(kind) ? CrossCorners(boardType) : 0;
    // A TVX20 cross of 3 by 3 covers 9 × 0.1024 - 4 × 0.1024 = 0.512 m². No kind doubles the
    // surface.
    return float(width) * m.Width * (float(height) * m.Height) - float(corners) * m.Width * m.Height;
}

uint64_t RectangleBoardCount(uint8_t kind, int width, int height, uint8_t boardType)
{
    if (kind != edtRectangle && kind != edtRectangleDouble)
        return 0;
    const TBoardDimensions dims = BoardDimensionsOf(boardType);
    // Negative sizes count as 0 and the product is taken in 64 bits.
    const uint64_t boards =
        uint64_t(std::max(width, 0)) * dims.BoardsAcross * uint64_t(std::max(height, 0)) * dims.BoardsDown;
    return kind == edtRectangleDouble ? 2 * boards : boards;
}

bool BoardLimitExceeded(uint8_t kind, int width, int height, uint8_t boardType)
{
    // Reaching the limit exactly is still allowed.
    return RectangleBoardCount(kind, width, height, boardType) > uint64_t(KindSizeBoardLimit);
}

TKindSizeCheck CheckKindAndSize(uint8_t kind, const QString &widthText, const QString &heightText,
                                uint8_t boardType)
{
    // Checks run in order and the first failure is returned; the board type comes before the
    // sizes.
    if (boardType >= BoardTypeCount)
        return {187, eKindSizeField::BoardType};
    // Zero modules would make a record no frame fits.
    if (!IsValidSizeField(widthText))
        return {205, eKindSizeField::Width};
    if (!IsValidSizeField(heightText))
        return {204, eKindSizeField::Height};
    // Both texts already passed validation, so toInt reads the same numbers. The board limit is
    // reported on the width field.
    if (BoardLimitExceeded(kind, widthText.toInt(), heightText.toInt(), boardType))
        return {203, eKindSizeField::Width};
    // A default TKindSizeCheck when every check passes.
    return {};
}

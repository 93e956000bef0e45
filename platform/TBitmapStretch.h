#pragma once
// Stretching a source area of the 24-bit bitmap into a target area of another size. Only the
// part of the target area inside the target is computed, so large enlargements cost no more
// than the target. Source areas reaching outside the source are clipped to it first.
//
// Mapping: target column i (0 .. dw - 1) of the area takes source columns
// [floor(i * sw / dw), floor((i + 1) * sw / dw)), at least one; rows likewise.
// Nearest takes the first pixel of that box; Area takes the mean of the box, rounded half up
// (the smoothing stretch of pictures). Enlarging, both give the same pixels.

#include "platform/TBitmap24.h"

enum class eStretchMode
{
    Nearest,
    Area
};

void StretchRect(TBitmap24 &target, int dx, int dy, int dw, int dh, const TBitmap24 &source, int sx, int sy,
                 int sw, int sh, eStretchMode mode);

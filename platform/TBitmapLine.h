#pragma once
// Pen lines on the 24-bit bitmap, as a canvas draws them: from the first point up to, not
// including, the second. Pixels outside the bitmap are skipped.
//
// Of n = max(|dx|, |dy|) pixels, pixel i lies at the start plus i * (dx, dy) / n with each
// coordinate rounded to the nearest integer; a half is rounded towards the start point.

#include "platform/TBitmap24.h"

#include <cstdint>

void DrawLine(TBitmap24 &target, int x0, int y0, int x1, int y1, uint32_t color);

#pragma once
// Exact pixel copies and fills on the 24-bit bitmap. Every operation clips against both
// bitmaps, so offsets may be negative and areas may reach past either edge; what falls outside
// is skipped. Source and target may be the same bitmap only where the areas do not overlap.

#include "platform/TBitmap24.h"
#include "platform/TRect.h"

#include <cstdint>

// The area of the target inside r takes the colour (0x00BBGGRR).
void FillRect(TBitmap24 &target, const TRect &r, uint32_t color);
// w x h pixels from (sx, sy) of the source to (dx, dy) of the target.
void CopyRect(TBitmap24 &target, int dx, int dy, const TBitmap24 &source, int sx, int sy, int w, int h);
// The same, each target byte AND the source byte: a black source pixel makes black.
void AndRect(TBitmap24 &target, int dx, int dy, const TBitmap24 &source, int sx, int sy, int w, int h);
// The same as CopyRect, leaving the target as it is wherever the source pixel has the key colour.
void CopyKeyed(TBitmap24 &target, int dx, int dy, const TBitmap24 &source, int sx, int sy, int w, int h,
               uint32_t key);

// The bitmap turned or mirrored as an EXIF orientation says to show it: 1 as it is, 2 mirrored
// left to right, 3 turned half round, 4 upside down, 5 mirrored about the diagonal from the top
// left, 6 turned a quarter clockwise, 7 mirrored about the other diagonal, 8 turned a quarter
// anticlockwise. Other values leave it as it is.
void Orient(TBitmap24 &bitmap, int orientation);

// Two-colour linear gradient over r (clipped): along x when horizontal, else along y. Of n steps,
// step i takes each channel (c1 * (n - 1 - i) + c2 * i) / (n - 1) rounded half up, so the first
// step is exactly c1 and the last exactly c2.
void GradientFill(TBitmap24 &target, const TRect &r, uint32_t c1, uint32_t c2, bool horizontal);

// The overlap of a w x h area at (dx, dy) of the target and at (sx, sy) of the source, moved to
// lie inside both; false when nothing is left. Shared by the copying primitives.
struct TClip
{
    int dx, dy, sx, sy, w, h;
};
bool ClipCopy(TClip &c, int targetW, int targetH, int sourceW, int sourceH);

// Calls op(targetRow, sourceRow, pixels) for each row of the clipped overlap.
template <class TRowOp>
void ForEachClippedRow(TBitmap24 &target, int dx, int dy, const TBitmap24 &source, int sx, int sy, int w,
                       int h, TRowOp op)
{
    TClip c{dx, dy, sx, sy, w, h};
    if (!ClipCopy(c, target.Width(), target.Height(), source.Width(), source.Height()))
        return;
    for (int y = 0; y < c.h; ++y)
        op(target.Row(c.dy + y) + c.dx * 3, source.Row(c.sy + y) + c.sx * 3, c.w);
}

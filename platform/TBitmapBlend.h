#pragma once
// Alpha blending onto the 24-bit bitmap, clipped like the copies of TBitmapOps.
//
// Rounding: with source s, target d and alpha a (0..255), each channel becomes
// (s * a + d * (255 - a) + 127) / 255, so alpha 255 gives s and alpha 0 leaves d exactly.

#include "platform/TBitmap24.h"

#include <cstdint>

inline uint8_t BlendChannel(uint8_t source, uint8_t target, unsigned alpha)
{
    const unsigned v = source * alpha + target * (255 - alpha) + 127;
    // v / 255 for every v below 65535, without a division.
    return uint8_t((v + 1 + (v >> 8)) >> 8);
}

// w x h pixels from (sx, sy) of the source over (dx, dy) of the target with one alpha.
void BlendConstant(TBitmap24 &target, int dx, int dy, const TBitmap24 &source, int sx, int sy, int w, int h,
                   uint8_t alpha);
// An ARGB picture (0xAARRGGBB, not premultiplied, rows of w values) over the target at (dx, dy),
// each pixel with its own alpha.
void BlendArgb(TBitmap24 &target, int dx, int dy, const uint32_t *argb, int w, int h);

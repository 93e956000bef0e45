#pragma once
// The special-frame fonts as the display controller takes them after the configuration block:
// the six font pictures one after the other, font 1 first, each glyph one run of its pixels row
// by row, three bytes a pixel in the order red, green, blue.

#include "core/Uspecialframefonts.h"
#include "platform/TBitmap24.h"

#include <array>
#include <cstddef>
#include <cstdint>

using TFontPictures = std::array<TBitmap24, SpecialFrameFontCount>;

// Bytes of the packed fonts: 76842 with pictures of the fonts' sizes.
size_t FontBlockBytes();
// Writes the packed fonts into block, which holds size bytes. 0 when they were written;
// otherwise nothing is written and the result is the number (1 to 6) of the first font whose
// picture is missing or not of its font's size, or SpecialFrameFontCount + 1 when the block is
// too small for them.
int PackFontBlock(const TFontPictures &fonts, uint8_t *block, size_t size);

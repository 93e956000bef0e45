#pragma once
// JPEG decoding with libjpeg, into the 24-bit bitmap.

#include "platform/TBitmap24.h"

#include <cstddef>
#include <cstdint>

// Decodes a whole JPEG file held in memory. Grey and colour pictures are accepted; a damaged or
// truncated stream, a colour model libjpeg cannot turn into RGB (CMYK) or a picture whose
// declared size TBitmap24::PictureSizeAllowed refuses gives false and leaves the target unchanged.
bool ReadJpeg(const uint8_t *data, size_t size, TBitmap24 &target);

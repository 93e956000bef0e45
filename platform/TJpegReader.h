#pragma once
// JPEG decoding with libjpeg, into the 24-bit bitmap.

#include "platform/TBitmap24.h"

#include <cstddef>
#include <cstdint>

// Decodes a whole JPEG file held in memory. Grey and colour pictures are accepted; a damaged or
// truncated stream, a colour model libjpeg cannot turn into RGB (CMYK) or a picture whose
// declared size TBitmap24::PictureSizeAllowed refuses gives false and leaves the target unchanged.
bool ReadJpeg(const uint8_t *data, size_t size, TBitmap24 &target);

// The picture size that the header states; false for data that does not start as a JPEG.
bool ReadJpegSize(const uint8_t *data, size_t size, int &width, int &height);
// The numerator over 8 of the smallest scale libjpeg decodes at (1/8 to 8/8) that still gives at
// least minWidth x minHeight pixels; 8 (the whole picture) when even that is not enough.
int JpegScaleFor(int width, int height, int minWidth, int minHeight);
// Decodes at the scale JpegScaleFor chooses: a preview that shows a large picture small needs only
// a fraction of the work of a full decode. Failures as for ReadJpeg.
bool ReadJpegScaled(const uint8_t *data, size_t size, int minWidth, int minHeight, TBitmap24 &target);

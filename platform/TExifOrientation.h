#pragma once
// The orientation that a picture file's EXIF data states: how the picture is to be shown, as 1
// (as stored) to 8 (see TBitmapOps' Orient). Every reader gives 1 when the file states none or
// its EXIF data cannot be read, and reads only what lies before the picture data, each part
// within its own length.

#include <cstddef>
#include <cstdint>

// From the APP1 segments of a JPEG file.
int ReadJpegOrientation(const uint8_t *data, size_t size);
// From the eXIf chunk of a PNG file.
int ReadPngOrientation(const uint8_t *data, size_t size);

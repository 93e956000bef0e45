#pragma once
// What the structure of a BMP or GIF file says of its picture before the pixels are decoded.
// The toolkit's readers state a BMP stored from its top row down as of negative height, and make
// a whole picture of a file cut short: black rows in a BMP, rows made up in a GIF. A picture that
// ends before its pixels is damaged, and its bytes tell so before a picture of its size is made;
// walking them costs no more than their length.

#include <cstddef>
#include <cstdint>

struct TBmpLayout
{
    int Width = 0, Height = 0; // the picture's, rows from the top or from the bottom alike
    bool TopDown = false;
    bool Whole = false; // the file holds every pixel its headers declare
};

// False for bytes that are no BMP of a form the toolkit's reader takes: headers of 12, 40, 64,
// 108 or 124 bytes, 1, 4, 8, 16, 24 or 32 bits a pixel, uncompressed, run-length coded (4 and 8
// bits) or with bit fields (16 and 32 bits).
bool ReadBmpLayout(const uint8_t *data, size_t size, TBmpLayout &layout);

// Whether a GIF file holds every pixel of its first picture, the one that is shown: its coded
// data, read up to where the file ends, gives the picture's width times its height in pixels.
bool GifHoldsFirstPicture(const uint8_t *data, size_t size);

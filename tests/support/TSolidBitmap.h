#pragma once
// A bitmap of one colour, the starting point of many drawing tests.

#include "platform/TBitmap24.h"

#include <cstdint>

inline TBitmap24 Solid(int w, int h, uint32_t color)
{
    TBitmap24 b(w, h);
    b.Fill(color);
    return b;
}

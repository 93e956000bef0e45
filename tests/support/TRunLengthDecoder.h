#pragma once
// Expands a compressed frame payload back to its R, G, B pixels, so tests can check the encoder
// against the raw payload; false for a payload that does not parse.

#include <cstddef>
#include <cstdint>
#include <vector>

inline bool ExpandRunLength(const uint8_t *data, size_t size, std::vector<uint8_t> &rgb)
{
    rgb.clear();
    size_t at = 0;
    while (at < size) {
        if (data[at] != 0xFF) {
            if (at + 4 > size)
                return false;
            for (int k = 0; k <= data[at]; ++k)
                rgb.insert(rgb.end(), data + at + 1, data + at + 4);
            at += 4;
        } else {
            if (at + 2 > size || at + 2 + 3 * (size_t(data[at + 1]) + 1) > size)
                return false;
            const size_t bytes = 3 * (size_t(data[at + 1]) + 1);
            rgb.insert(rgb.end(), data + at + 2, data + at + 2 + bytes);
            at += 2 + bytes;
        }
    }
    return true;
}

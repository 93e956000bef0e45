#pragma once
// The first 25 bytes of a composition file minus the spot count: identity with its version
// letter, the composition mode and the display size record.

#include "core/Utsizehelper.h"

#include <cstdint>

class TLEReader;
class TLEWriter;

struct TCompoFileHeader
{
    int8_t FormatVersion = 0;
    uint8_t Mode = 0;
    TSizeHelper Size;
};

// Always writes the current format version.
void WriteCompoFileHeader(TLEWriter &stream, uint8_t mode, const TSizeHelper &size);
// False for a short read, a foreign identity, an unknown mode or an impossible size; the version
// letter itself is not checked.
bool ReadCompoFileHeader(TLEReader &stream, TCompoFileHeader &header);

/*
 * Writes and reads the fixed head of a composition file: a ten-byte identity whose last byte
 * carries the format version as a letter, one mode byte and the display size record. Reading fills
 * a local record and assigns it to the caller's header only once the whole read has succeeded, so
 * a failed read leaves the header unchanged.
 */
#include "core/Ucompofileheader.h"

#include "core/Uglobaldefs.h"
#include "core/Utcomposition.h"
#include "platform/TLEStream.h"

#include <cstring>

namespace {
constexpr size_t IdentityLength = 10;
constexpr size_t IdentityStemLength = IdentityLength - 1;
constexpr char FirstVersionLetter = 'K';
} // namespace

void WriteCompoFileHeader(TLEWriter &stream, uint8_t mode, const TSizeHelper &size)
{
    char identity[IdentityLength];
    std::memcpy(identity, GlobalDefs::FileIdentity, IdentityStemLength);
    // Version 0 writes the base letter itself, version 1 the next letter, and so on.
    identity[IdentityStemLength] = char(FirstVersionLetter + GlobalDefs::FileFormatVersion);
    stream.WriteBytes(identity, IdentityLength);
    stream.WriteU8(mode);
    size.SaveToStream(stream);
}

bool ReadCompoFileHeader(TLEReader &stream, TCompoFileHeader &header)
{
    char identity[IdentityLength];
    if (!stream.ReadBytes(identity, IdentityLength) ||
        std::memcmp(identity, GlobalDefs::FileIdentity, IdentityStemLength) != 0)
        return false;
    const uint8_t letter = uint8_t(identity[IdentityStemLength]);
    TCompoFileHeader read;
    // The subtraction wraps in unsigned bytes, so a letter below the base gives a negative version
    // instead of a failure.
    read.FormatVersion = int8_t(uint8_t(letter - uint8_t(FirstVersionLetter)));
    read.Mode = stream.ReadU8();
    // An unknown mode marks the stream failed, so the Ok check below rejects the header.
    if (read.Mode >= CompositionModeCount)
        stream.Fail();
    read.Size.LoadFromStream(stream);
    if (!stream.Ok())
        return false;
    header = read;
    return true;
}

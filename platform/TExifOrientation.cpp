#include "platform/TExifOrientation.h"

#include <algorithm>

namespace {
constexpr uint8_t ExifHeader[] = {'E', 'x', 'i', 'f', 0, 0};

bool StartsWith(const uint8_t *data, size_t size, const uint8_t *start, size_t length)
{
    return size >= length && std::equal(start, start + length, data);
}

// EXIF data is a TIFF file: its byte order, 42, and where its first directory starts, whose
// entries hold the orientation.
int TiffOrientation(const uint8_t *tiff, size_t length)
{
    if (length < 8 || tiff[0] != tiff[1] || (tiff[0] != 'I' && tiff[0] != 'M'))
        return 1;
    const bool big = tiff[0] == 'M';
    // Callers keep at + 4 within the length.
    const auto u16 = [&](size_t at) {
        return big ? uint32_t(tiff[at]) << 8 | tiff[at + 1] : uint32_t(tiff[at + 1]) << 8 | tiff[at];
    };
    const auto u32 = [&](size_t at) {
        return big ? u16(at) << 16 | u16(at + 2) : u16(at + 2) << 16 | u16(at);
    };
    const size_t directory = u32(4);
    if (u16(2) != 42 || directory > length - 2)
        return 1;
    const size_t entries = u16(directory);
    constexpr uint32_t OrientationTag = 0x0112, Short = 3;
    // Each entry: tag, type, count, then the value itself when it fits in four bytes.
    for (size_t entry = directory + 2, i = 0; i < entries && entry + 12 <= length; ++i, entry += 12) {
        if (u16(entry) != OrientationTag)
            continue;
        const uint32_t value = u16(entry + 8);
        return u16(entry + 2) == Short && u32(entry + 4) == 1 && value >= 1 && value <= 8 ? int(value) : 1;
    }
    return 1;
}
} // namespace

int ReadJpegOrientation(const uint8_t *data, size_t size)
{
    if (!data || size < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return 1;
    constexpr uint8_t App1 = 0xE1, StartOfScan = 0xDA, End = 0xD9;
    size_t at = 2;
    while (at + 4 <= size && data[at] == 0xFF) {
        const uint8_t marker = data[at + 1];
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        if (marker == StartOfScan || marker == End)
            break;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) { // markers without a length
            at += 2;
            continue;
        }
        const size_t length = size_t(data[at + 2]) << 8 | data[at + 3];
        if (length < 2 || length > size - at - 2)
            break;
        // The first APP1 segment that holds EXIF data; others hold XMP packets.
        const uint8_t *segment = data + at + 4;
        if (marker == App1 && StartsWith(segment, length - 2, ExifHeader, sizeof ExifHeader))
            return TiffOrientation(segment + sizeof ExifHeader, length - 2 - sizeof ExifHeader);
        at += 2 + length;
    }
    return 1;
}

int ReadPngOrientation(const uint8_t *data, size_t size)
{
    static constexpr uint8_t Signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!data || !StartsWith(data, size, Signature, sizeof Signature))
        return 1;
    // Chunks: length, type, data, check sum; the picture data (IDAT) ends what is read.
    const auto is = [](const uint8_t *type, const char *name) { return std::equal(type, type + 4, name); };
    for (size_t at = sizeof Signature; size - at >= 12;) {
        const size_t length =
            size_t(data[at]) << 24 | size_t(data[at + 1]) << 16 | size_t(data[at + 2]) << 8 | data[at + 3];
        const uint8_t *type = data + at + 4;
        if (length > size - at - 12 || is(type, "IDAT") || is(type, "IEND"))
            break;
        if (is(type, "eXIf")) {
            // Some writers keep the header of the JPEG segment.
            const uint8_t *exif = type + 4;
            const size_t header =
                StartsWith(exif, length, ExifHeader, sizeof ExifHeader) ? sizeof ExifHeader : 0;
            return TiffOrientation(exif + header, length - header);
        }
        at += 12 + length;
    }
    return 1;
}

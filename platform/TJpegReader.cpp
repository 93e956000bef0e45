#include "platform/TJpegReader.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <limits>

#include <jpeglib.h>

#include <jerror.h>

namespace {
struct TJpegError
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void ErrorExit(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<TJpegError *>(info->err)->jump, 1);
}

// A stream that ends early would decode as grey below the cut; that is a damaged file, not a
// picture, so the warning is turned into a failure. Other warnings (stray bytes) are harmless.
void EmitMessage(j_common_ptr info, int level)
{
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        ErrorExit(info);
}

void OutputMessage(j_common_ptr) {}

void SetUpErrors(jpeg_decompress_struct &info, TJpegError &error)
{
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = ErrorExit;
    error.manager.emit_message = EmitMessage;
    error.manager.output_message = OutputMessage;
}

int ScaledSide(int side, int numerator)
{
    return int((int64_t(side) * numerator + 7) / 8);
}

// More than any scale gives: the whole picture.
constexpr int Whole = std::numeric_limits<int>::max();

// No object with a destructor may live in this frame: a libjpeg error leaves it by longjmp.
// Without a target only the header is read, for its size.
bool Decode(const uint8_t *data, size_t size, int minWidth, int minHeight, TBitmap24 *out, int *width,
            int *height)
{
    jpeg_decompress_struct info;
    TJpegError error;
    SetUpErrors(info, error);
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    if (!out) {
        *width = int(info.image_width);
        *height = int(info.image_height);
        jpeg_destroy_decompress(&info);
        return true;
    }
    if (!TBitmap24::PictureSizeAllowed(int64_t(info.image_width), int64_t(info.image_height))) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_EXT_BGR;
    info.scale_num =
        unsigned(JpegScaleFor(int(info.image_width), int(info.image_height), minWidth, minHeight));
    info.scale_denom = 8;
    jpeg_start_decompress(&info);
    if (info.output_components != 3 || !out->Resize(int(info.output_width), int(info.output_height))) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out->Row(int(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}
} // namespace

bool ReadJpeg(const uint8_t *data, size_t size, TBitmap24 &target)
{
    return ReadJpegScaled(data, size, Whole, Whole, target);
}

bool ReadJpegScaled(const uint8_t *data, size_t size, int minWidth, int minHeight, TBitmap24 &target)
{
    TBitmap24 decoded;
    if (!data || size == 0 || !Decode(data, size, minWidth, minHeight, &decoded, nullptr, nullptr))
        return false;
    target = std::move(decoded);
    return true;
}

int JpegScaleFor(int width, int height, int minWidth, int minHeight)
{
    for (int numerator = 1; numerator < 8; ++numerator)
        if (ScaledSide(width, numerator) >= minWidth && ScaledSide(height, numerator) >= minHeight)
            return numerator;
    return 8;
}

bool ReadJpegSize(const uint8_t *data, size_t size, int &width, int &height)
{
    if (!data || size == 0)
        return false;
    return Decode(data, size, 0, 0, nullptr, &width, &height);
}

namespace {
// The orientation in an APP1 segment's payload: 0 when the segment holds no EXIF data (an XMP
// packet), else its tag's value, or 1 when the data states none or cannot be read.
int ExifOrientation(const uint8_t *segment, size_t size)
{
    static constexpr uint8_t Exif[] = {'E', 'x', 'i', 'f', 0, 0};
    if (size < sizeof Exif || !std::equal(Exif, Exif + sizeof Exif, segment))
        return 0;
    // A TIFF file: its byte order, 42, and where its first directory starts.
    const uint8_t *tiff = segment + sizeof Exif;
    const size_t length = size - sizeof Exif;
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
        if (marker == App1)
            if (const int orientation = ExifOrientation(data + at + 4, length - 2))
                return orientation;
        at += 2 + length;
    }
    return 1;
}

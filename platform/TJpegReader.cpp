#include "platform/TJpegReader.h"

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

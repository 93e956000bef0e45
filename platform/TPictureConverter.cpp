/*
 * Converts pixels between 24-bit BGR rows and FFmpeg pictures through libswscale scalers, in both
 * directions. For formats whose colour samples cover blocks of pixels, the picture is first copied
 * by PadRows into a buffer sized by PaddedPictureSize, converted there, and the real size is cut
 * back out afterwards. TBgrToPicture must be opened before Convert and keeps one scaler and one
 * reusable frame. TPictureToBgr needs no opening and remakes its scaler only when its key changes,
 * setting the picture's colour range and matrix again whenever they differ from those last set.
 */
#include "platform/TPictureConverter.h"

#include <algorithm>
#include <cstring>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace {
// At the same size nothing is averaged: the filter only brings colour samples to full resolution.
constexpr int SameSizeFlags = SWS_BICUBIC | SWS_FULL_CHR_H_INT | SWS_ACCURATE_RND;
constexpr int ScalingFlags = SWS_AREA;

// True for a known format that is not flagged RGB and has at least three components; a null
// descriptor counts as not YUV, so such a format is never padded.
bool IsYuv(const AVPixFmtDescriptor *desc)
{
    return desc && !(desc->flags & AV_PIX_FMT_FLAG_RGB) && desc->nb_components >= 3;
}

// Rows of pixels the size of the padded picture: each row's last pixel repeated to the right,
// the last row repeated below.
void PadRows(const uint8_t *rows, int stride, int rowBytes, int height, int pixelBytes, uint8_t *to,
             int toStride, int toRowBytes, int toHeight)
{
    for (int y = 0; y < toHeight; ++y) {
        // Rows past the source's last are read from its last row: with height 3 and toHeight 4,
        // row 3 copies row 2.
        const uint8_t *row = rows + size_t(std::min(y, height - 1)) * size_t(stride);
        uint8_t *out = to + size_t(y) * size_t(toStride);
        std::memcpy(out, row, size_t(rowBytes));
        // From rowBytes on, each step writes one pixel's bytes copied from the source row's last
        // pixel, until the padded row is full.
        for (int x = rowBytes; x < toRowBytes; x += pixelBytes)
            std::memcpy(out + x, row + rowBytes - pixelBytes, size_t(pixelBytes));
    }
}

// The size a conversion into or out of the format works at: the picture's, made a whole number
// of the format's colour blocks.
void PaddedPictureSize(int format, int width, int height, int &paddedWidth, int &paddedHeight)
{
    const AVPixFmtDescriptor *desc = av_pix_fmt_desc_get(AVPixelFormat(format));
    // The block is 2 to the chroma shift: 4:2:0 has shifts 1 and 1, so a 5x3 picture becomes 6x4,
    // while formats that are not YUV keep their size.
    const int across = IsYuv(desc) ? 1 << desc->log2_chroma_w : 1;
    const int down = IsYuv(desc) ? 1 << desc->log2_chroma_h : 1;
    paddedWidth = (width + across - 1) / across * across;
    paddedHeight = (height + down - 1) / down * down;
}
} // namespace

TBgrToPicture::~TBgrToPicture()
{
    sws_freeContext(m_scaler);
    av_frame_free(&m_picture);
}

bool TBgrToPicture::Open(int width, int height, int format)
{
    // Freeing both first lets Open be called again for another size or format without leaking the
    // previous scaler and frame.
    sws_freeContext(m_scaler);
    av_frame_free(&m_picture);
    m_width = width;
    m_height = height;
    m_format = format;
    PaddedPictureSize(format, width, height, m_paddedWidth, m_paddedHeight);
    m_padded.clear();
    // m_padded stays empty when no rounding is needed, which tells Convert to hand the caller's
    // pixels straight to the scaler.
    if (m_paddedWidth != width || m_paddedHeight != height)
        m_padded.resize(size_t(m_paddedWidth) * size_t(m_paddedHeight) * 3);
    m_scaler = sws_getContext(m_paddedWidth, m_paddedHeight, AV_PIX_FMT_BGR24, m_paddedWidth, m_paddedHeight,
                              AVPixelFormat(format), SameSizeFlags, nullptr, nullptr, nullptr);
    if (!m_scaler)
        return false;
    const AVPixFmtDescriptor *desc = av_pix_fmt_desc_get(AVPixelFormat(format));
    m_range = AVCOL_RANGE_UNSPECIFIED;
    m_matrix = AVCOL_SPC_UNSPECIFIED;
    if (IsYuv(desc)) {
        // The converter's own choice: the matrix of standard television, full range for the
        // formats made for pictures.
        int *inverse = nullptr, *table = nullptr;
        int sourceRange = 0, range = 0, brightness = 0, contrast = 0, saturation = 0;
        sws_getColorspaceDetails(m_scaler, &inverse, &sourceRange, &table, &range, &brightness, &contrast,
                                 &saturation);
        // A nonzero destination range from the scaler is reported as full (JPEG) range, zero as
        // limited (MPEG) range.
        m_range = range ? AVCOL_RANGE_JPEG : AVCOL_RANGE_MPEG;
        m_matrix = AVCOL_SPC_SMPTE170M;
    }
    return NewPicture();
}

bool TBgrToPicture::NewPicture()
{
    av_frame_free(&m_picture);
    m_picture = av_frame_alloc();
    if (!m_picture)
        return false;
    m_picture->format = m_format;
    m_picture->width = m_paddedWidth;
    m_picture->height = m_paddedHeight;
    // The buffers are allocated at the padded size so that the scaler can write whole colour
    // blocks.
    if (av_frame_get_buffer(m_picture, 0) < 0) {
        av_frame_free(&m_picture);
        return false;
    }
    // The encoder codes the real size; the padding stays in the buffers.
    m_picture->width = m_width;
    m_picture->height = m_height;
    m_picture->color_range = AVColorRange(m_range);
    m_picture->colorspace = AVColorSpace(m_matrix);
    return true;
}

AVFrame *TBgrToPicture::Convert(const uint8_t *pixels)
{
    // An encoder that keeps the last picture gets a new one rather than one written over.
    if ((!m_picture || !av_frame_is_writable(m_picture)) && !NewPicture())
        return nullptr;
    const uint8_t *source = pixels;
    // The caller's rows are copied into m_padded, whose stride is the padded width times three
    // bytes.
    if (!m_padded.empty()) {
        PadRows(pixels, m_width * 3, m_width * 3, m_height, 3, m_padded.data(), m_paddedWidth * 3,
                m_paddedWidth * 3, m_paddedHeight);
        source = m_padded.data();
    }
    const uint8_t *planes[4] = {source, nullptr, nullptr, nullptr};
    const int strides[4] = {m_paddedWidth * 3, 0, 0, 0};
    sws_scale(m_scaler, planes, strides, 0, m_paddedHeight, m_picture->data, m_picture->linesize);
    return m_picture;
}

TPictureToBgr::~TPictureToBgr()
{
    sws_freeContext(m_scaler);
    av_frame_free(&m_padded);
}

const AVFrame *TPictureToBgr::PaddedPicture(const AVFrame &picture, int paddedWidth, int paddedHeight)
{
    const auto format = AVPixelFormat(picture.format);
    // The padded frame is reused while its format and size match; any change frees it and
    // allocates a fresh one.
    if (!m_padded || m_padded->format != format || m_padded->width != paddedWidth ||
        m_padded->height != paddedHeight) {
        av_frame_free(&m_padded);
        m_padded = av_frame_alloc();
        if (!m_padded)
            return nullptr;
        m_padded->format = format;
        m_padded->width = paddedWidth;
        m_padded->height = paddedHeight;
        if (av_frame_get_buffer(m_padded, 0) < 0) {
            av_frame_free(&m_padded);
            return nullptr;
        }
    }
    const AVPixFmtDescriptor *desc = av_pix_fmt_desc_get(format);
    int steps[4] = {};
    // steps receives each plane's largest pixel step in bytes, which PadRows uses as the size of
    // the pixel it repeats.
    av_image_fill_max_pixsteps(steps, nullptr, desc);
    for (int plane = 0; plane < av_pix_fmt_count_planes(format); ++plane) {
        // Planes 1 and 2 hold the colour samples.
        const bool colour = plane == 1 || plane == 2;
        // Colour planes hold fewer rows, rounded up: a picture 5 rows high with chroma shift 1 has
        // 3 colour rows.
        const int height = colour ? AV_CEIL_RSHIFT(picture.height, desc->log2_chroma_h) : picture.height;
        const int toHeight = colour ? AV_CEIL_RSHIFT(paddedHeight, desc->log2_chroma_h) : paddedHeight;
        PadRows(picture.data[plane], picture.linesize[plane],
                av_image_get_linesize(format, picture.width, plane), height, steps[plane],
                m_padded->data[plane], m_padded->linesize[plane],
                av_image_get_linesize(format, paddedWidth, plane), toHeight);
    }
    // The range and matrix are carried over because Configure reads them from the padded frame,
    // not from the decoded picture.
    m_padded->color_range = picture.color_range;
    m_padded->colorspace = picture.colorspace;
    return m_padded;
}

void TPictureToBgr::Configure(const AVFrame &picture)
{
    const AVPixFmtDescriptor *desc = av_pix_fmt_desc_get(AVPixelFormat(picture.format));
    // RGB or unknown formats need no YUV coefficients, so the scaler is left as it is.
    if (!desc || (desc->flags & AV_PIX_FMT_FLAG_RGB))
        return;
    // The range and matrix the movie states, as the ffmpeg program takes them.
    const int range = picture.color_range == AVCOL_RANGE_JPEG ? 1 : 0;
    const int matrix = picture.colorspace == AVCOL_SPC_UNSPECIFIED ? SWS_CS_DEFAULT : int(picture.colorspace);
    if (range != m_range || matrix != m_matrix) {
        // The source side gets the movie's matrix and range, the destination the default
        // coefficients at full range; brightness 0 and contrast and saturation of 1<<16 (1.0 in
        // 16.16 fixed point) leave the picture unchanged.
        sws_setColorspaceDetails(m_scaler, sws_getCoefficients(matrix), range,
                                 sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16, 1 << 16);
        m_range = range;
        m_matrix = matrix;
    }
}

bool TPictureToBgr::Convert(const AVFrame &picture, uint8_t *bits, int width, int height)
{
    const auto format = AVPixelFormat(picture.format);
    const bool sameSize = picture.width == width && picture.height == height;
    // What the scaler reads and writes: the picture and the bits, or both padded.
    const AVFrame *source = &picture;
    int outWidth = width, outHeight = height;
    uint8_t *out = bits;
    if (sameSize) {
        PaddedPictureSize(format, width, height, outWidth, outHeight);
        // Padding is used only for planar formats whose size is not a whole number of blocks;
        // otherwise the sizes go back to the caller's and the picture is converted directly.
        if ((outWidth != width || outHeight != height) &&
            (av_pix_fmt_desc_get(format)->flags & AV_PIX_FMT_FLAG_PLANAR)) {
            source = PaddedPicture(picture, outWidth, outHeight);
            if (!source)
                return false;
            m_paddedBits.resize(size_t(outWidth) * size_t(outHeight) * 3);
            out = m_paddedBits.data();
        } else {
            outWidth = width;
            outHeight = height;
        }
    }
    // The key holds the source size, which is the padded one when padding is used, so switching
    // between padded and direct input remakes the scaler.
    const TScalerKey key{source->width, source->height, format, outWidth, outHeight, sameSize};
    if (!m_scaler || key != m_scalerKey) {
        // A new scaler, which knows no range or matrix yet.
        sws_freeContext(m_scaler);
        m_scaler =
            sws_getContext(source->width, source->height, format, outWidth, outHeight, AV_PIX_FMT_BGR24,
                           sameSize ? SameSizeFlags : ScalingFlags, nullptr, nullptr, nullptr);
        m_scalerKey = key;
        // -1 matches no range or matrix, so Configure sets the new scaler's details on its first
        // picture.
        m_range = m_matrix = -1;
    }
    if (!m_scaler)
        return false;
    Configure(*source);
    uint8_t *planes[4] = {out, nullptr, nullptr, nullptr};
    const int strides[4] = {outWidth * 3, 0, 0, 0};
    // sws_scale returns the number of rows written; anything but the full output height counts as
    // failure.
    if (sws_scale(m_scaler, source->data, source->linesize, 0, source->height, planes, strides) != outHeight)
        return false;
    // When the output went to m_paddedBits, only the first width*3 bytes of each of the first
    // height rows are copied back: for 5x3 out of 6x4 that is 15 of every 18 bytes, over three
    // rows.
    if (out != bits)
        for (int y = 0; y < height; ++y)
            std::memcpy(bits + size_t(y) * size_t(width) * 3, out + size_t(y) * size_t(outWidth) * 3,
                        size_t(width) * 3);
    return true;
}

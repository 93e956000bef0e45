#pragma once
// Converting between 24-bit pixels (blue, green, red, top row first, rows without padding) and
// FFmpeg's pictures, both ways: the AVI writer's frames into an encoder's format, and a movie's
// decoded pictures back into pixels.
//
// Formats that keep one colour sample for a block of two or four pixels (4:2:0, 4:2:2, 4:1:1,
// 4:1:0) are converted at a size made a whole number of such blocks, the last column and row
// repeated: at an odd size the last colour sample then belongs to its own pixels, where the
// converter would otherwise spread the colour samples over the picture and lose colour along the
// right and bottom edges. At the same size both directions bring colour to full resolution with
// accurate rounding, and the writer states the colour matrix and range it used, so that a reader
// takes them back.

#include <array>
#include <cstdint>
#include <vector>

struct AVFrame;
struct SwsContext;

// 24-bit pixels into pictures of one size and format, for an encoder.
class TBgrToPicture
{
public:
    TBgrToPicture() = default;
    ~TBgrToPicture();
    TBgrToPicture(const TBgrToPicture &) = delete;
    TBgrToPicture &operator=(const TBgrToPicture &) = delete;

    // False when the format cannot be converted to or memory is short.
    bool Open(int width, int height, int format);
    // The picture of width * height * 3 bytes, ready for the encoder (who may keep a reference to
    // it: the next call gives a new picture then); null when memory is short.
    AVFrame *Convert(const uint8_t *pixels);
    // The colour range (AVColorRange) and matrix (AVColorSpace) the pictures are made with.
    int ColourRange() const { return m_range; }
    int ColourMatrix() const { return m_matrix; }

private:
    bool NewPicture();
    SwsContext *m_scaler = nullptr;
    AVFrame *m_picture = nullptr;
    int m_width = 0, m_height = 0, m_paddedWidth = 0, m_paddedHeight = 0, m_format = -1;
    int m_range = 0, m_matrix = 0;
    std::vector<uint8_t> m_padded; // the pixels at the padded size, when it differs
};

// Decoded pictures into 24-bit pixels of a size the caller gives.
class TPictureToBgr
{
public:
    TPictureToBgr() = default;
    ~TPictureToBgr();
    TPictureToBgr(const TPictureToBgr &) = delete;
    TPictureToBgr &operator=(const TPictureToBgr &) = delete;

    // Scaled down or up with an area filter, into width * height * 3 bytes, with the range and
    // matrix the picture states; a picture of that very size has nothing to average, and its
    // colour comes to full resolution with the bicubic filter, as the writer made it. False when
    // the picture's format cannot be converted or memory is short.
    bool Convert(const AVFrame &picture, uint8_t *bits, int width, int height);

private:
    void Configure(const AVFrame &picture);
    const AVFrame *PaddedPicture(const AVFrame &picture, int paddedWidth, int paddedHeight);
    // What the scaler was made for: the source's size and format, the size made, the same size.
    // (FFmpeg's cached scalers would be made anew for every full-range picture.)
    using TScalerKey = std::array<int, 6>;
    SwsContext *m_scaler = nullptr;
    TScalerKey m_scalerKey{};
    // The range and matrix the scaler was given, so they are set on a change only.
    int m_range = -1, m_matrix = -1;
    AVFrame *m_padded = nullptr;
    std::vector<uint8_t> m_paddedBits;
};

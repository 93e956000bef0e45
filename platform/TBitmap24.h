#pragma once
// The 24-bit bitmap that every frame, picture and work surface of the generator lives in.
//
// Pixel layout: rows from the top, each row exactly Width() * 3 bytes with no padding, the next
// row directly after it; a pixel is three bytes blue, green, red. This is the layout of a frame's
// pixel buffer, so frames and bitmaps exchange rows with plain copies.
//
// Colours are passed as colour values: red + 256 * green + 65536 * blue (0x00BBGGRR); the
// highest byte is ignored. Pixel operations outside the bitmap do nothing (reads give 0), so
// callers may draw partly outside.
//
// A QImage over the same bytes (Format_BGR888 with an explicit bytes-per-line) lets QPainter
// draw text and shapes onto the bitmap; it stays valid until the bitmap is resized or destroyed.

#include <QImage>
#include <cstdint>
#include <vector>

class TBitmap24
{
public:
    // Larger pictures are refused rather than allocated.
    static constexpr int MaxSide = 16384;

    TBitmap24() = default;
    // Black pixels; a size out of range gives an empty bitmap.
    TBitmap24(int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int RowLength() const { return m_width * 3; }
    bool IsEmpty() const { return m_width == 0 || m_height == 0; }

    static bool SizeAllowed(int width, int height)
    {
        return width >= 0 && height >= 0 && width <= MaxSide && height <= MaxSide;
    }
    // A picture read from a file may declare any size; more than this many pixels is refused
    // before a pixel is allocated, as a picture that cannot be read.
    static constexpr int64_t MaxPicturePixels = 100'000'000;
    static bool PictureSizeAllowed(int64_t width, int64_t height)
    {
        return width >= 0 && height >= 0 && width <= MaxSide && height <= MaxSide &&
               width * height <= MaxPicturePixels;
    }
    // The new size with every pixel black; false, with the bitmap unchanged, for a size out of
    // range (negative or above MaxSide).
    bool Resize(int width, int height);
    void Clear() { Resize(0, 0); }

    uint8_t *Bits() { return m_bits.data(); }
    const uint8_t *Bits() const { return m_bits.data(); }
    size_t ByteCount() const { return m_bits.size(); }
    uint8_t *Row(int y) { return m_bits.data() + size_t(y) * RowLength(); }
    const uint8_t *Row(int y) const { return m_bits.data() + size_t(y) * RowLength(); }

    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }
    uint32_t Pixel(int x, int y) const;
    void SetPixel(int x, int y, uint32_t color);
    void Fill(uint32_t color);

    // A painter's view of these very bytes (see above); a null image when the bitmap is empty.
    QImage Image();
    // A copy of the pixels in a QImage of its own.
    QImage ToImage() const;
    // Takes the size and pixels of any QImage. Transparent and translucent pixels are composed
    // over black (each channel times alpha / 255, rounded), so a picture's cut-out parts come
    // out black on the display. False, with the bitmap unchanged, for a null or too large image.
    bool FromImage(const QImage &image);

    bool operator==(const TBitmap24 &) const = default;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<uint8_t> m_bits;
};

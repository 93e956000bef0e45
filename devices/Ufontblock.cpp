/*
 * Sizes and packs the special-frame font pictures for the controller. FontBlockBytes sums three
 * bytes a pixel over each font's expected picture size. PackFontBlock checks every picture against
 * those sizes, then checks the block length, and only then writes each font glyph by glyph.
 */
#include "devices/Ufontblock.h"

#include "core/Uglobaldefs.h"

#include <QSize>

size_t FontBlockBytes()
{
    size_t bytes = 0;
    for (int n = 1; n <= SpecialFrameFontCount; ++n) {
        const QSize size = SpecialFrameFontPictureSize(n);
        // The size_t casts keep the product out of int range limits.
        bytes += size_t(size.width()) * size_t(size.height()) * 3;
    }
    return bytes;
}

int PackFontBlock(const TFontPictures &fonts, uint8_t *block, size_t size)
{
    // Every picture is checked before the first byte is written.
    for (int n = 1; n <= SpecialFrameFontCount; ++n) {
        const TBitmap24 &picture = fonts[size_t(n - 1)];
        const QSize expected = SpecialFrameFontPictureSize(n);
        if (picture.Width() != expected.width() || picture.Height() != expected.height())
            return n;
    }
    if (size < FontBlockBytes())
        return SpecialFrameFontCount + 1;

    uint8_t *out = block;
    for (const TBitmap24 &picture : fonts) {
        // Glyphs sit side by side, each an equal slice of the picture's width.
        const int w = picture.Width() / GlobalDefs::SpecialFrameGlyphCount;
        const int h = picture.Height();
        for (int k = 0; k < GlobalDefs::SpecialFrameGlyphCount; ++k)
            for (int j = 0; j < h; ++j) {
                // Row j of glyph k starts k glyph widths into the picture's row j.
                const uint8_t *pixel = picture.Row(j) + size_t(k) * size_t(w) * 3;
                for (int i = 0; i < w; ++i, pixel += 3) {
                    // Pictures keep blue, green, red; the controller reads red first.
                    *out++ = pixel[2];
                    *out++ = pixel[1];
                    *out++ = pixel[0];
                }
            }
    }
    return 0;
}

/*
 * Tests the low-level operations on 24-bit bitmaps: rectangle copy and fill, AND mask, keyed copy,
 * alpha blending, gradients and stretching. Source and target positions may reach past either
 * bitmap, and each operation must clip to both without writing outside. Most expected values are
 * worked out by hand; the last test checks stretching against a reference mapping rebuilt pixel by
 * pixel over pseudo-random cases.
 */
#include "platform/TBitmapBlend.h"
#include "platform/TBitmapOps.h"
#include "platform/TBitmapStretch.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {
// A bitmap whose pixel (x, y) holds the colour x + 16 * y in red, so positions can be read back.
TBitmap24 Numbered(int w, int h)
{
    TBitmap24 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.SetPixel(x, y, uint32_t(x + 16 * y));
    return b;
}
} // namespace

TEST(BitmapPrimitives, CopiesClipBothBitmapsWithNegativeOffsets)
{
    const TBitmap24 source = Numbered(4, 4);
    TBitmap24 target(3, 3);
    target.Fill(0xEEEEEE);
    CopyRect(target, -1, 1, source, 0, -1, 4, 4);
    // Target (0, 1) takes source (1, 0); rows of the source above 0 and the target's outside are skipped.
    EXPECT_EQ(target.Pixel(0, 0), 0xEEEEEEu);
    EXPECT_EQ(target.Pixel(0, 1), 0xEEEEEEu); // source row -1 does not exist
    // The offsets map target = source + (-1, 2), so target (0, 2) reads source (1, 0), value 1,
    // and target (2, 2) reads source (3, 0), value 3.
    EXPECT_EQ(target.Pixel(0, 2), 1u);
    EXPECT_EQ(target.Pixel(2, 2), 3u);
    CopyRect(target, 5, 5, source, 0, 0, 4, 4); // wholly outside: nothing, no overrun
    // Rectangles are left, top, right, bottom with the far edges excluded, so this one clipped
    // covers only (0, 0).
    FillRect(target, {-5, -5, 1, 1}, 0x010203);
    EXPECT_EQ(target.Pixel(0, 0), 0x010203u);
    EXPECT_EQ(target.Pixel(1, 0), 0xEEEEEEu);
}

TEST(BitmapPrimitives, MaskAndKeyColour)
{
    TBitmap24 target(2, 1);
    target.Fill(0xF0F0F0);
    TBitmap24 mask(2, 1);
    mask.SetPixel(0, 0, 0x0F00FF);
    // Each byte is ANDed: F0F0F0 & 0F00FF = 0000F0; the unset mask pixel is 0 and clears the
    // target.
    AndRect(target, 0, 0, mask, 0, 0, 2, 1);
    EXPECT_EQ(target.Pixel(0, 0), 0x0000F0u);
    EXPECT_EQ(target.Pixel(1, 0), 0u);

    TBitmap24 glyph(2, 1);
    glyph.SetPixel(0, 0, 0xFF00FF);
    glyph.SetPixel(1, 0, 0x123456);
    target.Fill(0x777777);
    // Source pixels equal to the key colour are skipped and leave the target as it was.
    CopyKeyed(target, 0, 0, glyph, 0, 0, 2, 1, 0xFF00FF);
    EXPECT_EQ(target.Pixel(0, 0), 0x777777u);
    EXPECT_EQ(target.Pixel(1, 0), 0x123456u);
}

TEST(BitmapPrimitives, BlendRoundsHalfUpAndKeepsTheEnds)
{
    struct Case
    {
        uint8_t s, d, a, expected;
    };
    // Alpha 0 gives the target and 255 the source; the last case, 11 - 128 / 255 = 10.498, lies
    // just below a half and must round down to 10.
    for (const Case c : {Case{200, 100, 0, 100},
                         {200, 100, 255, 200},
                         {255, 0, 127, 127},
                         {255, 0, 128, 128},
                         {0, 255, 1, 254},
                         {10, 11, 128, 10}})
        EXPECT_EQ(BlendChannel(c.s, c.d, c.a), c.expected) << int(c.s) << " " << int(c.d) << " " << int(c.a);

    TBitmap24 target(2, 1), source(2, 1);
    source.Fill(0xFFFFFF);
    // The 5 x 5 area is cut to the single target pixel at (1, 0); white at alpha 51 over black
    // gives 255 * 51 / 255 = 51, 0x33 in each channel.
    BlendConstant(target, 1, 0, source, 0, 0, 5, 5, 51);
    EXPECT_EQ(target.Pixel(0, 0), 0u);
    EXPECT_EQ(target.Pixel(1, 0), 0x333333u);

    const uint32_t argb[2] = {0x80FF0000, 0x00FFFFFF}; // half red, fully transparent white
    target.Fill(0);
    BlendArgb(target, 0, 0, argb, 2, 1);
    // Alpha 0x80 = 128 on red 255 over black gives 128, in the low byte.
    EXPECT_EQ(target.Pixel(0, 0), 0x000080u);
    EXPECT_EQ(target.Pixel(1, 0), 0u);
}

TEST(BitmapPrimitives, GradientRunsExactlyFromFirstToLastColour)
{
    TBitmap24 b(5, 3);
    GradientFill(b, {0, 0, 5, 3}, 0x000000, 0x0000FF, true);
    const uint32_t expected[5] = {0, 64, 128, 191, 255}; // 255 * i / 4 rounded half up
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 3; ++y)
            EXPECT_EQ(b.Pixel(x, y), expected[x]) << x << "," << y;
    // False runs the gradient down the rows: the middle row of three is halfway, 0x202020.
    GradientFill(b, {0, 0, 5, 3}, 0x102030, 0x302010, false);
    EXPECT_EQ(b.Pixel(4, 0), 0x102030u);
    EXPECT_EQ(b.Pixel(0, 1), 0x202020u);
    EXPECT_EQ(b.Pixel(2, 2), 0x302010u);
}

TEST(BitmapPrimitives, StretchNearestAndAreaMean)
{
    TBitmap24 source(4, 2);
    for (int x = 0; x < 4; ++x) {
        source.SetPixel(x, 0, uint32_t(x * 10));
        source.SetPixel(x, 1, uint32_t(x * 10 + 1));
    }
    TBitmap24 half(2, 1);
    StretchRect(half, 0, 0, 2, 1, source, 0, 0, 4, 2, eStretchMode::Area);
    // Means of {0, 10, 1, 11} = 5.5 and {20, 30, 21, 31} = 25.5, rounded half up.
    EXPECT_EQ(half.Pixel(0, 0), 6u);
    EXPECT_EQ(half.Pixel(1, 0), 26u);
    // Nearest takes the first pixel of each 2 x 2 box: source (0, 0) = 0 and (2, 0) = 20.
    StretchRect(half, 0, 0, 2, 1, source, 0, 0, 4, 2, eStretchMode::Nearest);
    EXPECT_EQ(half.Pixel(0, 0), 0u);
    EXPECT_EQ(half.Pixel(1, 0), 20u);

    // Enlarging by 2 in both modes repeats each pixel; a target area beyond the edge is cut.
    for (eStretchMode mode : {eStretchMode::Nearest, eStretchMode::Area}) {
        TBitmap24 big(5, 3);
        // The target area starts one column left of the bitmap: target column 1 is area column 2,
        // source column 1, value 10, and (4, 2) is area (5, 2), source (2, 1), value 21.
        StretchRect(big, -1, 0, 8, 4, source, 0, 0, 4, 2, mode);
        EXPECT_EQ(big.Pixel(0, 0), 0u);
        EXPECT_EQ(big.Pixel(1, 0), 10u);
        EXPECT_EQ(big.Pixel(4, 2), 21u);
    }
}

// Every visible target pixel against the mapping written out pixel by pixel, for areas inside
// the source on targets they cross in every way: each column and row the same, shrunk, enlarged,
// clipped on either side.
TEST(BitmapPrimitives, StretchFollowsTheBoxMappingWhereverTheAreaIsClipped)
{
    TBitmap24 source(23, 17);
    // Varied bytes, so a pixel taken from the wrong source position rarely has the right value.
    for (size_t i = 0; i < source.ByteCount(); ++i)
        source.Bits()[i] = uint8_t(i * 151 + i / 7);
    // A fixed seed makes the same 3000 cases run each time.
    uint32_t seed = 12345;
    const auto next = [&seed](int below) {
        seed = seed * 1103515245 + 12345;
        return int((seed >> 8) % uint32_t(below));
    };
    for (int n = 0; n < 3000; ++n) {
        // The source origin is chosen so the area stays inside the 23 x 17 source.
        const int sw = 1 + next(23), sh = 1 + next(17), sx = next(24 - sw), sy = next(18 - sh);
        const int dw = next(3) == 0 ? sw : 1 + next(40), dh = next(3) == 0 ? sh : 1 + next(30);
        // Offsets from -20 to 29 and -15 to 24 let the area hang off either side of the 19 x 13
        // target or miss it.
        const int dx = next(50) - 20, dy = next(40) - 15;
        const eStretchMode mode = next(2) ? eStretchMode::Nearest : eStretchMode::Area;
        TBitmap24 got(19, 13);
        got.Fill(0x123456);
        TBitmap24 want = got;
        StretchRect(got, dx, dy, dw, dh, source, sx, sy, sw, sh, mode);
        for (int y = std::max(dy, 0); y < std::min(dy + dh, want.Height()); ++y)
            for (int x = std::max(dx, 0); x < std::min(dx + dw, want.Width()); ++x) {
                // Target column i covers source columns from i * sw / dw up to (i + 1) * sw / dw,
                // at least one; shrinking 4 to 2, column 0 covers 0 and 1.
                const int c0 = (x - dx) * sw / dw, c1 = std::max(c0 + 1, (x - dx + 1) * sw / dw);
                const int r0 = (y - dy) * sh / dh, r1 = std::max(r0 + 1, (y - dy + 1) * sh / dh);
                // Nearest, or enlarging in both directions, takes only the box's first pixel;
                // otherwise Area averages the whole box.
                const bool whole = mode == eStretchMode::Nearest || (sw <= dw && sh <= dh);
                for (int ch = 0; ch < 3; ++ch) {
                    int sum = 0, count = 0;
                    for (int r = r0; r < (whole ? r0 + 1 : r1); ++r)
                        for (int c = c0; c < (whole ? c0 + 1 : c1); ++c, ++count)
                            sum += source.Row(sy + r)[3 * (sx + c) + ch];
                    // Adding half the count before dividing rounds the mean half up.
                    want.Row(y)[3 * x + ch] = uint8_t((sum + count / 2) / count);
                }
            }
        ASSERT_EQ(got, want) << "target " << dx << "," << dy << " " << dw << "x" << dh << " from " << sx
                             << "," << sy << " " << sw << "x" << sh
                             << (mode == eStretchMode::Nearest ? " nearest" : " area");
    }
}

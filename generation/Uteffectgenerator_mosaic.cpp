// The content broken into ever larger blocks of its average colours.
#include "generation/Uteffectgenerator.h"

#include "core/Uglobaldefs.h"
#include "core/Umsgroutines.h"
#include "platform/TBitmapOps.h"

#include <algorithm>
#include <cmath>

namespace {
// Shown for the untouched content, which is the first frame before any reversal.
constexpr uint32_t ClearTime = 1000;
constexpr uint32_t BlockTime = 150;

// Every a x a block filled with the mean of its pixels at every s-th row and column.
void Pixelate(TBitmap24 &bitmap, int a, int s)
{
    const int w = bitmap.Width(), h = bitmap.Height();
    const int across = int(std::ceil(float(w) / float(a))), down = int(std::ceil(float(h) / float(a)));
    for (int i = 0; i < down; ++i)
        for (int j = 0; j < across; ++j) {
            uint32_t sum[3] = {0, 0, 0}, count = 0;
            for (int u = 0; u < a && a * i + u < h; u += s)
                for (int v = 0; v < a && a * j + v < w; v += s) {
                    const uint8_t *p = bitmap.Row(a * i + u) + (a * j + v) * 3;
                    for (int c = 0; c < 3; ++c)
                        sum[c] += p[c];
                    ++count;
                }
            if (count == 0)
                continue;
            const uint32_t blue = sum[0] / count, green = sum[1] / count, red = sum[2] / count;
            FillRect(bitmap, {a * j, a * i, a * j + a, a * i + a}, red | (green << 8) | (blue << 16));
        }
}

// Small steps while the blocks are small against the display, then ever larger ones.
int NextBlockSize(int a, int longest)
{
    if (a <= longest * 0.125)
        return a + 1;
    if (a <= longest * 0.25)
        return 2 * a;
    if (a <= longest * 0.5)
        return 4 * a;
    return 8 * a;
}
} // namespace

void TEffectGenerator::GenerateMosaic(uint8_t &result)
{
    int32_t show = 0;
    if (!Param("Show", show, result))
        return;
    TBitmap24 picture;
    RenderTextFrame(&picture);
    const TBitmap24 clear = picture;

    std::vector<TFrm> own;
    const auto append = [&](uint32_t timeMs) {
        const uint8_t code = AppendBitmapFrame(&picture, &own, timeMs);
        if (code != ercSuccess)
            result = code;
        return code == ercSuccess;
    };
    // With Show 0, the sequence starts on the clear content and is reversed at the end, so it runs
    // from large blocks back to the clear picture.
    if (show == 0 && !append(ClearTime))
        return;
    const int longest = std::max(Width, Height);
    // s takes the previous block size before a grows, so larger blocks sample the picture more
    // sparsely. The first step, with s = 1, reads every pixel.
    for (int a = 2, s = 1; a <= longest; s = a, a = NextBlockSize(a, longest)) {
        Pixelate(picture, a, s);
        if (!append(BlockTime))
            return;
        // Restored so each frame pixelates the original content rather than the previous frame's
        // blocks.
        picture = clear;
    }
    if (show == 0)
        std::reverse(own.begin(), own.end());
    Frames = std::move(own);
}

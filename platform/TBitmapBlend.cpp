/*
 * Both blends apply BlendChannel to each byte of the clipped overlap: BlendConstant uses one alpha
 * for every pixel, and BlendArgb takes each pixel's alpha from its top byte.
 */
#include "platform/TBitmapBlend.h"

#include "platform/TBitmapOps.h"

void BlendConstant(TBitmap24 &target, int dx, int dy, const TBitmap24 &source, int sx, int sy, int w, int h,
                   uint8_t alpha)
{
    ForEachClippedRow(target, dx, dy, source, sx, sy, w, h, [alpha](uint8_t *out, const uint8_t *in, int n) {
        for (int i = 0; i < n * 3; ++i)
            out[i] = BlendChannel(in[i], out[i], alpha);
    });
}

void BlendArgb(TBitmap24 &target, int dx, int dy, const uint32_t *argb, int w, int h)
{
    // The array is clipped as a w x h source at origin 0, 0, so only the part that lands on the
    // target is read; a null array draws nothing.
    TClip c{dx, dy, 0, 0, w, h};
    if (!argb || !ClipCopy(c, target.Width(), target.Height(), w, h))
        return;
    for (int y = 0; y < c.h; ++y) {
        uint8_t *out = target.Row(c.dy + y) + c.dx * 3;
        const uint32_t *in = argb + size_t(c.sy + y) * w + c.sx;
        for (int x = 0; x < c.w; ++x, out += 3) {
            const unsigned a = in[x] >> 24;
            out[0] = BlendChannel(uint8_t(in[x]), out[0], a);
            out[1] = BlendChannel(uint8_t(in[x] >> 8), out[1], a);
            out[2] = BlendChannel(uint8_t(in[x] >> 16), out[2], a);
        }
    }
}

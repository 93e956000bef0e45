// The still text effects: plain, fading, blurring and scrambling background, noise.
#include "generation/Uteffectgenerator.h"

#include "core/Uglobaldefs.h"
#include "platform/TBitmapBlend.h"
#include "platform/TBitmapOps.h"

#include <array>
#include <vector>

namespace {
constexpr uint32_t FrameTime = GlobalDefs::MinFrameTime;
constexpr int BlurBorder = 6;
constexpr int BlurSteps = 20;
constexpr uint32_t BlurFrameTime = 500;
constexpr int ScrambleSwaps = 100;
constexpr uint32_t ScrambleLastTime = 1000;
constexpr int NoiseFrames = 128;
// Binomial weights over 64: exact in floating point, so the float sum truncated equals the
// integer sum shifted right by 6.
constexpr std::array<uint32_t, 7> BlurKernel = {1, 6, 15, 20, 15, 6, 1};

// The border of e (BlurBorder pixels around the picture) mirrors the picture, rows first.
void MirrorBorder(TBitmap24 &e, int w, int h)
{
    const int ew = e.Width(), eh = e.Height();
    for (int d = 0; d < BlurBorder; ++d) {
        CopyRect(e, 0, 5 - d, e, 0, 6 + d, ew, 1);
        CopyRect(e, 0, h + 6 + d, e, 0, h + 5 - d, ew, 1);
    }
    for (int d = 0; d < BlurBorder; ++d) {
        CopyRect(e, 5 - d, 0, e, 6 + d, 0, 1, eh);
        CopyRect(e, w + 6 + d, 0, e, w + 5 - d, 0, 1, eh);
    }
}

// One blur of c: mirrored into e, the 7-tap kernel down then across, each output the sum of the
// 7 pixels ending at it, and c taken back at (9, 9), where the kernel is centred. Only the
// pixels that are taken back are computed.
void BlurOnce(TBitmap24 &c, TBitmap24 &e, TBitmap24 &v)
{
    const int w = c.Width(), h = c.Height();
    CopyRect(e, BlurBorder, BlurBorder, c, 0, 0, w, h);
    MirrorBorder(e, w, h);
    // Down: rows 9 .. h + 8 of columns 3 .. w + 8, which the pass across reads.
    for (int y = 9; y < h + 9; ++y) {
        const uint8_t *r[7];
        for (int k = 0; k < 7; ++k)
            r[k] = e.Row(y - 6 + k);
        uint8_t *out = v.Row(y);
        for (int x = 3 * 3; x < (w + 9) * 3; ++x)
            out[x] = uint8_t((BlurKernel[0] * r[0][x] + BlurKernel[1] * r[1][x] + BlurKernel[2] * r[2][x] +
                              BlurKernel[3] * r[3][x] + BlurKernel[4] * r[4][x] + BlurKernel[5] * r[5][x] +
                              BlurKernel[6] * r[6][x]) >>
                             6);
    }
    // Across, straight into c: the 7 pixels from column x + 3 of v.
    for (int y = 0; y < h; ++y) {
        const uint8_t *in = v.Row(y + 9) + 3 * 3;
        uint8_t *out = c.Row(y);
        for (int x = 0; x < w * 3; ++x)
            out[x] = uint8_t((BlurKernel[0] * in[x] + BlurKernel[1] * in[x + 3] + BlurKernel[2] * in[x + 6] +
                              BlurKernel[3] * in[x + 9] + BlurKernel[4] * in[x + 12] +
                              BlurKernel[5] * in[x + 15] + BlurKernel[6] * in[x + 18]) >>
                             6);
    }
}
} // namespace

void TEffectGenerator::GenerateStatic(uint8_t &)
{
    TBitmap24 c, o;
    SizeBitmap(c);
    SizeBitmap(o);
    Random->Randomize();
    const uint8_t kind = Creation->ContentKind;
    if (kind == eckPicture) {
        PaintBackground(c);
        AddBitmapFrame(&c, FrameTime);
        return;
    }
    if (kind != eckText)
        return;
    const int variant = Creation->VariantIndex;
    PaintBackground(c);
    if (variant == 0 || variant == 1)
        PaintText(c);

    auto fadeFrame = [&](int alpha) {
        Blend.SourceConstantAlpha = uint8_t(alpha);
        o.Fill(0);
        BlendConstant(o, 0, 0, c, 0, 0, Width, Height, Blend.SourceConstantAlpha);
        AddBitmapFrame(&o, FrameTime);
    };
    auto stillBackgroundFrame = [&](TGpGraphics &g, int alpha) {
        PaintBackground(c);
        PaintTextGdiPlusAlpha(g, uint8_t(alpha));
        AddBitmapFrame(&c, FrameTime);
    };
    auto textFrame = [&](uint32_t time) {
        TBitmap24 frame = c;
        PaintText(frame);
        AddBitmapFrame(&frame, time);
    };

    switch (variant) {
    case 0:
        AddBitmapFrame(&c, FrameTime);
        break;
    case 1:
        for (int a = 0; a <= 254; ++a)
            fadeFrame(a);
        AddBitmapFrame(&c, FrameTime);
        for (int a = 254; a >= 1; --a)
            fadeFrame(a);
        Blend.SourceConstantAlpha = 0;
        break;
    case 2: {
        TGpGraphics g{c};
        const size_t first = Frames.size();
        for (int a = 0; a <= 254; ++a)
            stillBackgroundFrame(g, a);
        AddBitmapFrame(&c, FrameTime);
        if (Frames.size() == first + 256) {
            // Fading out shows the frames of fading in backwards.
            for (size_t a = 254; a >= 1 && Frames.size() < GlobalDefs::MaxFrameCount; --a)
                Frames.push_back(Frames[first + a]);
            SetTextAlpha(1);
        } else {
            for (int a = 254; a >= 1; --a)
                stillBackgroundFrame(g, a);
        }
        PaintBackground(c);
        AddBitmapFrame(&c, FrameTime);
        break;
    }
    case 3: {
        textFrame(BlurFrameTime);
        TBitmap24 e(Width + 2 * BlurBorder, Height + 2 * BlurBorder), v(e.Width(), e.Height());
        for (int i = 0; i < BlurSteps; ++i) {
            BlurOnce(c, e, v);
            textFrame(BlurFrameTime);
        }
        break;
    }
    case 4: {
        PaintText(c);
        const int bw = Width / 16, bh = Height / 8;
        TBitmap24 scratch(bw, bh);
        struct TSwap
        {
            int x1, y1, x2, y2;
        };
        std::array<TSwap, ScrambleSwaps> swaps;
        auto swapBlocks = [&](const TSwap &s) {
            CopyRect(scratch, 0, 0, c, s.x1, s.y1, bw, bh);
            CopyRect(c, s.x1, s.y1, c, s.x2, s.y2, bw, bh);
            CopyRect(c, s.x2, s.y2, scratch, 0, 0, bw, bh);
            AddBitmapFrame(&c, FrameTime);
        };
        for (TSwap &s : swaps) {
            s.x1 = int(Random->Below(16)) * bw;
            s.y1 = int(Random->Below(8)) * bh;
            s.x2 = int(Random->Below(16)) * bw;
            s.y2 = int(Random->Below(8)) * bh;
            swapBlocks(s);
        }
        for (auto s = swaps.rbegin(); s != swaps.rend(); ++s)
            swapBlocks(*s);
        AddBitmapFrame(&c, ScrambleLastTime);
        break;
    }
    case 5:
    case 6: {
        std::vector<uint8_t> noise(c.ByteCount());
        for (int f = 0; f < NoiseFrames; ++f) {
            uint8_t *p = c.Bits();
            const size_t pixels = c.ByteCount() / 3;
            if (variant == 5) {
                Random->FillBelow(noise.data(), pixels, 255);
                for (size_t i = 0; i < pixels; ++i)
                    p[i * 3] = p[i * 3 + 1] = p[i * 3 + 2] = noise[i];
            } else {
                // Drawn blue, red, green for each pixel.
                Random->FillBelow(noise.data(), pixels * 3, 255);
                for (size_t i = 0; i < pixels; ++i) {
                    p[i * 3] = noise[i * 3];
                    p[i * 3 + 2] = noise[i * 3 + 1];
                    p[i * 3 + 1] = noise[i * 3 + 2];
                }
            }
            PaintText(c);
            AddBitmapFrame(&c, FrameTime);
        }
        break;
    }
    default:
        break;
    }
}

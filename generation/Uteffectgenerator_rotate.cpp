// The content turning about the display's centre.
#include "generation/Uteffectgenerator.h"

#include "core/Uglobaldefs.h"
#include "core/Umsgroutines.h"
#include "platform/TBitmapOps.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
constexpr float Pi = 3.14159265359f;

// The frame takes the part of the turned square that covers the display: square pixel (x, y)
// of the D x D area takes the source pixel that the inverse rotation by angle a about
// (D / 2, D / 2) finds there; pixels outside that area, or mapped outside it, stay black.
// Only the covered part is computed, as the rest of the square is never shown.
void RotateInto(TBitmap24 &frame, const TBitmap24 &source, int d, float a, int left, int top)
{
    const float c = std::cos(a), s = std::sin(a), r = float(d) * 0.5f;
    const float tx = (1 - c) * r + s * r, ty = -s * r + (1 - c) * r;
    frame.Fill(0);
    // The square's columns that the frame shows, and for each row their source positions, with
    // the same float steps per pixel (the row's terms are the same for every pixel of it).
    const int px0 = std::max(0, -left), px1 = std::min(frame.Width(), d - left);
    std::vector<int> sxs(size_t(std::max(0, px1 - px0))), sys(sxs.size());
    for (int py = 0; py < frame.Height(); ++py) {
        const int y = py + top;
        if (y < 0 || y >= d)
            continue;
        const float ys = float(y) * s, yc = float(y) * c;
        for (int px = px0; px < px1; ++px) {
            const float x = float(px + left);
            sxs[size_t(px - px0)] = int(x * c - ys + tx);
            sys[size_t(px - px0)] = int(x * s + yc + ty);
        }
        uint8_t *out = frame.Row(py);
        for (int px = px0; px < px1; ++px) {
            const int sx = sxs[size_t(px - px0)], sy = sys[size_t(px - px0)];
            if (sx >= 0 && sx < d && sy >= 0 && sy < d) {
                const uint8_t *in = source.Row(sy) + sx * 3;
                uint8_t *to = out + px * 3;
                to[0] = in[0];
                to[1] = in[1];
                to[2] = in[2];
            }
        }
    }
}
} // namespace

void TEffectGenerator::GenerateRotate(uint8_t &result)
{
    int32_t clockwise = 0, count = 0;
    if (!Param("Clockwise", clockwise, result) || !Param("FramesCount", count, result))
        return;
    // The diagonal, so the turned content never leaves the square; a square side of whole
    // four-pixel units.
    const int d = int(std::sqrt(double(Width) * Width + double(Height) * Height));
    const int side = (8 * d + 31) / 32 * 4;

    TBitmap24 content;
    RenderTextFrame(&content);
    TBitmap24 source(side, side);
    CopyRect(source, (side - Width) / 2, (side - Height) / 2, content, 0, 0, Width, Height);
    // The square is drawn back onto the display at ((w - S) / 2, (h - S) / 2), truncated.
    const int left = -((Width - side) / 2), top = -((Height - side) / 2);

    std::vector<TFrm> own;
    const float step = count > 0 ? 360.0f / float(count) : 0.0f;
    for (int32_t k = 0; k < count; ++k) {
        RotateInto(content, source, d, float(k) * step * Pi / 180.0f, left, top);
        if (const uint8_t code = AppendBitmapFrame(&content, &own, GlobalDefs::MinFrameTime);
            code != ercSuccess) {
            result = code;
            return;
        }
    }
    // Built counterclockwise; played backwards it turns clockwise and ends upright.
    if (clockwise == 0)
        std::reverse(own.begin(), own.end());
    Frames = std::move(own);
}

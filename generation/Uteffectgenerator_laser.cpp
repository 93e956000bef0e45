// The content drawn out line by line from one edge, its last line stretched like a beam.
#include "generation/Uteffectgenerator.h"

#include "core/Uglobaldefs.h"
#include "core/Umsgroutines.h"
#include "platform/TBitmapOps.h"

namespace {
constexpr uint32_t HoldTime = 500;

// Columns (rows when vertical) [from, to) of the content, and the rest of each row (column)
// in the colour of the line at `beam`; beam < 0 draws no beam.
void DrawBeamFrame(TBitmap24 &frame, const TBitmap24 &content, bool vertical, int from, int to, int beam)
{
    const int w = content.Width(), h = content.Height();
    frame.Fill(0);
    if (vertical)
        CopyRect(frame, 0, from, content, 0, from, w, to - from);
    else
        CopyRect(frame, from, 0, content, from, 0, to - from, h);
    if (beam < 0)
        return;
    const int n = vertical ? h : w;
    for (int across = 0; across < (vertical ? w : h); ++across)
        for (int along = 0; along < n; ++along) {
            if (along >= from && along < to)
                continue;
            if (vertical)
                frame.SetPixel(across, along, content.Pixel(across, beam));
            else
                frame.SetPixel(along, across, content.Pixel(beam, across));
        }
}
} // namespace

void TEffectGenerator::GenerateLaser(uint8_t &result)
{
    int32_t direction = 0;
    if (!Param("Direction", direction, result))
        return;
    if (direction < 0 || direction > 3)
        return;
    const bool vertical = direction >= 2, nearSide = direction == 1 || direction == 2;
    const int n = vertical ? Height : Width;

    TBitmap24 content, frame;
    RenderTextFrame(&content);
    FillBitmap(frame, Creation->Picture1);
    // Two lines a frame in the first half, one in the second.
    for (int i = 0; i <= n; ++i) {
        if (i % 2 != 0 && i < n / 2)
            continue;
        if (nearSide) {
            DrawBeamFrame(frame, content, vertical, 0, i, i > 0 ? i - 1 : -1);
        } else {
            const int s = n - i;
            DrawBeamFrame(frame, content, vertical, s, n, s > 0 && s < n ? s : -1);
        }
        if (const uint8_t code = AddBitmapFrame(&frame, GlobalDefs::MinFrameTime); code != ercSuccess) {
            result = code;
            return;
        }
    }
    if (const uint8_t code = AddBitmapFrame(&frame, HoldTime); code != ercSuccess)
        result = code;
}

// Running lights round the display's edge over the content.
#include "generation/Uteffectgenerator.h"

#include "core/Uglobaldefs.h"
#include "core/Umsgroutines.h"

#include <algorithm>
#include <utility>

namespace {
// The run is FrameCount / length whole passes of length frames. Lengths 32, 16, 8 and 4 give 2, 4,
// 8 and 16 passes, each 64 frames.
constexpr int FrameCount = 64;
constexpr uint32_t White = 0xFFFFFF;

// The edge pixels clockwise from the top left corner; each corner comes twice in a row.
std::vector<std::pair<int, int>> BorderRing(int w, int h)
{
    std::vector<std::pair<int, int>> ring;
    ring.reserve(2 * size_t(w) + 2 * size_t(h));
    for (int x = 0; x < w; ++x)
        ring.emplace_back(x, 0);
    for (int y = 0; y < h; ++y)
        ring.emplace_back(w - 1, y);
    for (int x = w - 1; x >= 0; --x)
        ring.emplace_back(x, h - 1);
    for (int y = h - 1; y >= 0; --y)
        ring.emplace_back(0, y);
    return ring;
}

// Blue lands in the high byte and red in the low byte. Each argument must stay under 256 or it
// spills into the next channel.
uint32_t Rgb(uint32_t blue, uint32_t green, uint32_t red)
{
    return red | (green << 8) | (blue << 16);
}

// The light pattern of a variant: a ramp up and down, or white followed by a ramp or by random
// colours.
std::vector<uint32_t> LightPattern(int kind, IRandomSource &random)
{
    // With bases under 95, the brightest ramp value is 94 + 15 * 10 = 244 for kinds 0 and 1, and
    // 94 + 7 * 20 = 234 for kind 2, so every channel stays under 256.
    const uint32_t blue = random.Below(95), green = random.Below(95), red = random.Below(95);
    const auto ramp = [&](uint32_t j, uint32_t step) {
        return Rgb(blue + step * j, green + step * j, red + step * j);
    };
    std::vector<uint32_t> pattern;
    switch (kind) {
    case 0:
        for (uint32_t j = 0; j < 32; ++j)
            pattern.push_back(ramp(j < 16 ? j : 31 - j, 10));
        break;
    case 1:
    case 2: {
        const uint32_t length = kind == 1 ? 16 : 8, step = kind == 1 ? 10 : 20;
        pattern.push_back(White);
        for (uint32_t j = 1; j < length; ++j)
            pattern.push_back(ramp(j, step));
        break;
    }
    default:
        pattern.push_back(White);
        for (int j = 1; j < 4; ++j) {
            const uint32_t b = random.Below(255), g = random.Below(255), r = random.Below(255);
            pattern.push_back(Rgb(b, g, r));
        }
        break;
    }
    return pattern;
}
} // namespace

void TEffectGenerator::GenerateLasVegas(uint8_t &result)
{
    int32_t clockwise = 0;
    if (!Param("Clockwise", clockwise, result))
        return;
    TBitmap24 content, frame;
    RenderTextFrame(&content);
    FillBitmap(frame, Creation->Picture1);
    const auto ring = BorderRing(Width, Height);

    Random->Randomize();
    // Maps any VariantIndex, negative included, into 0..3. For example, -1 gives (-1 + 4) % 4 = 3.
    const int kind = ((Creation->VariantIndex % 4) + 4) % 4;
    std::vector<uint32_t> pattern = LightPattern(kind, *Random);
    // Kind 0 ramps up and back down symmetrically, so it is never reversed.
    if (kind != 0 && clockwise == 0)
        std::reverse(pattern.begin(), pattern.end());

    const size_t length = pattern.size();
    std::vector<TFrm> own;
    for (int pass = 0; pass < FrameCount / int(length); ++pass)
        for (size_t o = 0; o < length; ++o) {
            frame = content;
            for (size_t j = 0; j < ring.size(); ++j)
                frame.SetPixel(ring[j].first, ring[j].second, pattern[(o + j) % length]);
            if (const uint8_t code = AppendBitmapFrame(&frame, &own, GlobalDefs::MinFrameTime);
                code != ercSuccess) {
                result = code;
                return;
            }
        }
    // Built with the lights running counterclockwise.
    if (clockwise != 0)
        std::reverse(own.begin(), own.end());
    // Frames is replaced by the locally built list.
    Frames = std::move(own);
}

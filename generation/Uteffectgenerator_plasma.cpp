// Plasma: a palette of sines run over the display, the text on top.
#include "generation/Uteffectgenerator.h"

#include "core/Uglobaldefs.h"

#include <array>
#include <cmath>

namespace {
constexpr int PlasmaFrames = 255;
constexpr double PlasmaPi = 3.14159265359;

std::array<uint8_t, 256> PlasmaPalette()
{
    std::array<uint8_t, 256> palette{};
    for (int d = 0; d < 256; ++d)
        palette[size_t(d)] = uint8_t(128 + 127 * std::sin((d + 1) * PlasmaPi / 128));
    return palette;
}
} // namespace

void TEffectGenerator::GeneratePlasma(uint8_t &)
{
    static const std::array<uint8_t, 256> palette = PlasmaPalette();
    // Which of A, X and K goes to blue, green and red, by variant; other variants stay black.
    static constexpr int channels[6][3] = {{0, 1, 2}, {1, 0, 2}, {2, 1, 0}, {1, 2, 0}, {0, 1, 2}, {2, 0, 1}};
    const int variant = Creation->VariantIndex;
    TBitmap24 p;
    SizeBitmap(p);
    for (int i = 0; i < PlasmaFrames; ++i) {
        p.Fill(0);
        if (variant >= 0 && variant < 6) {
            const int *order = channels[variant];
            const unsigned k0 = palette[size_t(i)];
            for (int y = 0; y < Height; ++y) {
                // Rows are counted from the bottom of the frame.
                uint8_t *row = p.Row(Height - 1 - y);
                const uint8_t a = palette[size_t((y + i) % 256)];
                for (int x = 0; x < Width; ++x) {
                    const unsigned j = unsigned(y) * unsigned(Width) + unsigned(x);
                    const uint8_t values[3] = {a, palette[uint8_t(x - i)], palette[(k0 + j / 64) % 256]};
                    for (int c = 0; c < 3; ++c)
                        row[x * 3 + c] = values[order[c]];
                }
            }
        }
        PaintText(p);
        AddBitmapFrame(&p, GlobalDefs::MinFrameTime);
    }
}

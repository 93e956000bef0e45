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
    // The channel (0 blue, 1 green, 2 red) that takes A, X and K, by variant; other variants
    // stay black.
    static constexpr int channels[6][3] = {{0, 1, 2}, {1, 0, 2}, {2, 1, 0}, {2, 0, 1}, {0, 1, 2}, {1, 2, 0}};
    const int variant = Creation->VariantIndex;
    TBitmap24 p;
    SizeBitmap(p);
    for (int i = 0; i < PlasmaFrames; ++i) {
        p.Fill(0);
        if (variant >= 0 && variant < 6) {
            const int ca = channels[variant][0], cx = channels[variant][1], ck = channels[variant][2];
            const unsigned k0 = palette[size_t(i)];
            for (int y = 0; y < Height; ++y) {
                // Rows are counted from the bottom of the frame.
                uint8_t *row = p.Row(Height - 1 - y);
                const uint8_t a = palette[size_t((y + i) % 256)];
                const unsigned j0 = unsigned(y) * unsigned(Width);
                for (int x = 0; x < Width; ++x) {
                    uint8_t *px = row + x * 3;
                    px[ca] = a;
                    px[cx] = palette[uint8_t(x - i)];
                    px[ck] = palette[(k0 + (j0 + unsigned(x)) / 64) % 256];
                }
            }
        }
        PaintText(p);
        AddBitmapFrame(&p, GlobalDefs::MinFrameTime);
    }
}

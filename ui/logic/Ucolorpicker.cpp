/*
 * Converts between the picker's three byte positions and a colour value through the shared HSV
 * routines, and paints the hue strip and the saturation-value square. Colour values keep red in
 * the low byte, green in the next and blue above it; Rgb turns such a value into a Qt pixel.
 */
#include "ui/logic/Ucolorpicker.h"

#include "generation/Ucolorconversion.h"

#include <algorithm>
#include <array>

namespace {
QRgb Rgb(uint32_t color)
{
    return qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

uint32_t ColorOf(float r, float g, float b)
{
    // Channels are expected in 0..1; each is scaled to 0..255 and truncated, so 0.5 gives 127.
    return uint32_t(r * 255) | uint32_t(g * 255) << 8 | uint32_t(b * 255) << 16;
}

struct TBand
{
    int Top;
    uint32_t From, To; // colour values
};

// The last band runs to the strip's last row, so no row stays unpainted.
constexpr std::array<TBand, 6> Bands = {{{0, 0x0000FF, 0xFF00FF},
                                         {42, 0xFF00FF, 0x800000},
                                         {85, 0x800000, 0xFFFF00},
                                         {127, 0xFFFF00, 0x008000},
                                         {170, 0x008000, 0x00FFFF},
                                         {212, 0x00FFFF, 0x0000FF}}};
} // namespace

int PickerHue(uint8_t huePosition)
{
    // Row 0 gives 255 * 359 / 255 = 359 degrees and row 255 gives 0; row 128 gives 127 * 359 / 255
    // = 178.
    return (255 - huePosition) * 359 / 255;
}

uint32_t PickerColor(const TPickerPositions &positions)
{
    float r = 0, g = 0, b = 0;
    // The value row is flipped, so that row 0 passes 1.0 as the value and row 255 passes 0.
    HSVToRGB(float(PickerHue(positions.Hue)), positions.Saturation / 255.0f, (255 - positions.Value) / 255.0f,
             r, g, b);
    return ColorOf(r, g, b);
}

TPickerPositions PickerPositions(uint32_t color)
{
    const float r = float(color & 0xFF), g = float((color >> 8) & 0xFF), b = float((color >> 16) & 0xFF);
    float h = 0, s = 0, v = 0;
    // The saturation result is scaled by 255 and clamped, the value result is used as it comes,
    // and the hue is mapped from degrees back onto 255 rows.
    RGBToHSV(r, g, b, h, s, v);
    TPickerPositions p;
    p.Saturation = uint8_t(std::clamp(int(s * 255), 0, 255));
    p.Value = uint8_t(255 - int(v));
    // This is the inverse of PickerHue: 359 degrees gives 359 * 255 / 359 = 255, which is row 0,
    // and 0 degrees gives row 255.
    p.Hue = uint8_t(255 - std::clamp(int(h * 255 / 359), 0, 255));
    return p;
}

QImage PickerStripImage()
{
    QImage strip(PickerStripWidth, PickerSide, QImage::Format_RGB32);
    for (size_t i = 0; i < Bands.size(); ++i) {
        const TBand &band = Bands[i];
        // Each band ends where the next one begins. Band 0 spans 42 rows, so at y = 21 a channel
        // running from 0 to 255 reaches 0 + 255 * 21 / 42 = 127.
        const int bottom = i + 1 < Bands.size() ? Bands[i + 1].Top : PickerSide;
        const int span = bottom - band.Top;
        for (int y = band.Top; y < bottom; ++y) {
            uint32_t color = 0;
            for (int shift : {0, 8, 16}) {
                const int from = int(band.From >> shift & 0xFF), to = int(band.To >> shift & 0xFF);
                color |= uint32_t(from + (to - from) * (y - band.Top) / span) << shift;
            }
            std::fill_n(reinterpret_cast<QRgb *>(strip.scanLine(y)), PickerStripWidth, Rgb(color));
        }
    }
    return strip;
}

QImage NewPickerSquare()
{
    QImage square(PickerSquare, PickerSquare, QImage::Format_RGB32);
    square.fill(Qt::black);
    return square;
}

void RenderPickerSquare(QImage &square, uint8_t huePosition)
{
    const float hue = float(PickerHue(huePosition));
    for (int x = 0; x < PickerSquare; ++x)
        for (int j = 0; j < PickerSquare; ++j) {
            // The rows therefore carry the value j = 255 - y: row 1 gets 254/255 and the bottom
            // row, 254, gets 1/255. Row 0 would need j = 255, which the loop never reaches.
            const int y = PickerSquare - j; // 255 for j = 0: outside the picture
            // The same test keeps the writes inside a square smaller than PickerSquare.
            if (y >= square.height() || x >= square.width())
                continue;
            float r = 0, g = 0, b = 0;
            HSVToRGB(hue, x / 255.0f, j / 255.0f, r, g, b);
            reinterpret_cast<QRgb *>(square.scanLine(y))[x] = Rgb(ColorOf(r, g, b));
        }
}

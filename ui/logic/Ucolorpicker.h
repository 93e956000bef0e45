#pragma once
// The hue-saturation-value colour picker of the effect settings: a hue strip of 256 rows beside a
// square whose columns are the saturation and whose rows are the value of the chosen hue. The
// picker keeps three byte positions (the strip row, the square column and the square row); these
// are turned into a colour value and back. Every conversion truncates toward zero.

#include <QImage>
#include <cstdint>

struct TPickerPositions
{
    uint8_t Hue = 0;          // strip row: 0 is 359 degrees, 255 is 0 degrees
    uint8_t Saturation = 255; // square column: 0 grey, 255 full colour
    uint8_t Value = 0;        // square row: 0 full brightness, 255 black

    bool operator==(const TPickerPositions &) const = default;
};

inline constexpr int PickerStripWidth = 20;
inline constexpr int PickerSide = 256;   // rows of the strip, columns and rows of the square's box
inline constexpr int PickerSquare = 255; // the square's own picture

// The hue of a strip row, in whole degrees.
int PickerHue(uint8_t huePosition);
// The colour value (red + 256 * green + 65536 * blue) at the positions.
uint32_t PickerColor(const TPickerPositions &positions);
// Where a colour lies; coarser than the colour itself, so it is kept beside them.
TPickerPositions PickerPositions(uint32_t color);

// The strip: six vertical gradients through red, fuchsia, navy, aqua, green, yellow and red.
QImage PickerStripImage();
// Redraws the square for the hue of the strip row. The square's top row is never drawn.
void RenderPickerSquare(QImage &square, uint8_t huePosition);
// A new square, black.
QImage NewPickerSquare();

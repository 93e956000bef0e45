#pragma once
// The background of a special frame as the special-frame editors build it: a gradient, one colour
// or a placed picture, with the corners of a cross display cut away.

#include "core/Utappsettings.h"
#include "platform/TBitmap24.h"

#include <cstdint>

class TEffectGenerator;

// Background types of the settings.
inline constexpr uint8_t SpecialBackgroundGradient = 0;
inline constexpr uint8_t SpecialBackgroundColor = 1;
inline constexpr uint8_t SpecialBackgroundPicture = 2;
// The gradient direction as the editor shows it; the settings' first-run 0 runs top to bottom too.
inline constexpr uint8_t GradientLeftToRight = 1;
inline constexpr uint8_t GradientTopToBottom = 2;

// The direction the editor shows for a stored one.
inline uint8_t ShownGradientDirection(uint8_t stored)
{
    return stored == GradientLeftToRight ? GradientLeftToRight : GradientTopToBottom;
}

// The simple editor's background: top colour to bottom colour.
void FillVerticalGradient(TBitmap24 &background, uint32_t top, uint32_t bottom);

// Draws the background of the settings over the whole bitmap (of the display's size), then masks
// a cross display (kind 2 or 3) with the generator's cross mask. A picture type without a path
// leaves the bitmap as it was. A picture that does not load leaves it as it was too and gives
// false. The picture is placed as the generator places pictures.
bool BuildSpecialFrameBackground(TBitmap24 &background, const TBackgroundSettings &settings,
                                 TEffectGenerator &generator, uint8_t displayType);

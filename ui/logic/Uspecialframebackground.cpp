/*
 * Builds special-frame backgrounds: a vertical gradient for the simple editor, and for the full
 * editor a gradient, a plain colour or a placed picture, chosen by the settings' type. A cross
 * display is then masked. A picture is loaded into a local bitmap and lent to the generator's work
 * bitmap only while it is placed.
 */
#include "ui/logic/Uspecialframebackground.h"

#include "core/Uglobaldefs.h"
#include "generation/Upictureloader.h"
#include "generation/Uteffectgenerator.h"
#include "platform/TBitmapOps.h"

#include <utility>

void FillVerticalGradient(TBitmap24 &background, uint32_t top, uint32_t bottom)
{
    // Passing false gives the top-to-bottom gradient.
    GradientFill(background, {0, 0, background.Width(), background.Height()}, top, bottom, false);
}

namespace {
bool PlaceBackgroundPicture(TBitmap24 &background, const TBackgroundSettings &settings,
                            TEffectGenerator &generator)
{
    TEffectImageOptions options;
    options.Path = settings.PicturePath;
    options.Placement = settings.PictureDisplayMode;
    options.BackColor = settings.PictureBackground;
    TBitmap24 picture;
    // A picture that fails to load, or loads empty, returns before the fill, so the background
    // stays untouched.
    if (!LoadPicture(picture, options) || picture.IsEmpty())
        return false;
    background.Fill(options.BackColor);
    // The generator places what its work bitmap holds; what that held before comes back after.
    std::swap(generator.WorkBitmap, picture);
    generator.PlacePicture(background, options.Placement);
    std::swap(generator.WorkBitmap, picture);
    return true;
}
} // namespace

bool BuildSpecialFrameBackground(TBitmap24 &background, const TBackgroundSettings &settings,
                                 TEffectGenerator &generator, uint8_t displayType)
{
    bool built = true;
    switch (settings.Type) {
    case SpecialBackgroundGradient:
        GradientFill(background, {0, 0, background.Width(), background.Height()}, settings.Color1,
                     settings.Color2, settings.GradientDirection == GradientLeftToRight);
        break;
    case SpecialBackgroundColor:
        background.Fill(settings.Color3);
        break;
    case SpecialBackgroundPicture:
        if (!settings.PicturePath.isEmpty())
            built = PlaceBackgroundPicture(background, settings, generator);
        break;
    // Unknown types leave the bitmap as it was and still report success.
    default:
        break;
    }
    // Masking runs even after a picture failed; built stays false. The mask is ANDed from the
    // top-left corner over a square with the side of the mask's width.
    if (IsCross(displayType)) {
        const int side = generator.CrossMask.Width();
        AndRect(background, 0, 0, generator.CrossMask, 0, 0, side, side);
    }
    return built;
}

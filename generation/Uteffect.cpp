/*
 * Returns an effect to its defaults: static, no content, variants or settings.
 */
#include "generation/Uteffect.h"

void TEffect::Clear()
{
    Id = eefStatic;
    ContentMask = 0;
    Key.clear();
    PictureSet = false;
    Variants.clear();
    Settings.clear();
}

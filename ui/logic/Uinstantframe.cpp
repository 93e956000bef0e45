/*
 * Keeps the instant page's one-spot composition in step with the edited composition's display
 * settings. It fills the page's first spot with the generator's preview as its single frame, and
 * leaves the page untouched while it is being sent.
 */
#include "ui/logic/Uinstantframe.h"

#include "core/Uglobaldefs.h"
#include "core/Umsgroutines.h"
#include "core/Utcomposition.h"
#include "generation/Uteffectgenerator.h"

void AdoptDisplaySettings(TComposition &page, const TComposition &edited)
{
    const TSizeHelper &size = edited.Size;
    page.SetDisplaySettings(size.Width, size.Height, size.DisplayType, size.BoardType);
}

uint8_t RegenerateInstantFrame(TEffectGenerator &generator, TComposition &page, const TComposition &edited,
                               bool sending, TBitmap24 &picture)
{
    // Forces the text source, so the preview shows the typed text whatever the editor used before.
    generator.Creation->ContentKind = eckText;
    if (!sending)
        AdoptDisplaySettings(page, edited);
    generator.RenderPreview(picture);
    if (sending || page.Spots.empty())
        return ercSuccess;
    std::vector<TFrm> &frames = page.Spots.front().Frames;
    frames.clear();
    return generator.AppendBitmapFrame(&picture, &frames, GlobalDefs::MinFrameTime);
}

void ResetInstantSpot(TComposition &page, const TComposition &edited)
{
    AdoptDisplaySettings(page, edited);
    for (TSpot &spot : page.Spots)
        spot.Frames.clear();
}

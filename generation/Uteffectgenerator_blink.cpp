// Blinking text and background, in opposite phase.
#include "generation/Uteffectgenerator.h"

#include "core/Uglobaldefs.h"
#include "core/Umsgroutines.h"
#include "platform/TBitmapBlend.h"

namespace {
constexpr uint8_t BlinkLevels[10] = {0, 51, 102, 153, 204, 255, 204, 153, 102, 51};

eTextHint HintOfQuality(uint8_t quality)
{
    switch (quality) {
    case 3:
        return eTextHint::SingleBit;
    case 4:
        return eTextHint::AntiAlias;
    case 5:
        return eTextHint::ClearType;
    default:
        return eTextHint::Default;
    }
}
} // namespace

void TEffectGenerator::GenerateBlink(uint8_t &result)
{
    int32_t repeats = 0, background = 0, foreground = 0;
    if (!Param("Repeats", repeats, result) || !Param("BKG", background, result) ||
        !Param("FRG", foreground, result))
        return;
    TBitmap24 p, b;
    SizeBitmap(p);
    SizeBitmap(b);
    PaintBackground(b);
    if (repeats < 1)
        return;
    TGpGraphics g{p, HintOfQuality(Creation->Text1.Quality)};
    // Every cycle draws the same frames: the first is drawn, the others are copies of it.
    const size_t first = Frames.size();
    for (const uint8_t a : BlinkLevels) {
        if (background != 0) {
            p.Fill(0);
            Blend.SourceConstantAlpha = a;
            BlendConstant(p, 0, 0, b, 0, 0, Width, Height, a);
        } else {
            PaintBackground(p);
        }
        if (foreground != 0)
            PaintTextGdiPlusAlpha(g, uint8_t(255 - a));
        if (Creation->VariantIndex == 1)
            PaintTextGdiPlus(g);
        // A full list takes no more frames; the remaining cycles would only be dropped.
        if (AddBitmapFrame(&p, GlobalDefs::MinFrameTime) == ercFrameListFull)
            return;
    }
    const size_t cycle = Frames.size() - first;
    for (int32_t repeat = 1; repeat < repeats; ++repeat)
        for (size_t i = 0; i < cycle; ++i) {
            if (Frames.size() >= GlobalDefs::MaxFrameCount)
                return;
            Frames.push_back(Frames[first + i]);
        }
}

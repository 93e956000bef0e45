// Zoom: the content stretched about the display's centre, step by step.
#include "generation/Uteffectgenerator.h"

#include "core/Uglobaldefs.h"
#include "core/Umsgroutines.h"
#include "platform/TBitmapStretch.h"

void TEffectGenerator::GenerateZoom(uint8_t &result)
{
    int32_t from = 0, to = 0;
    if (!Param("From", from, result) || !Param("To", to, result))
        return;
    TBitmap24 c, o;
    SizeBitmap(c);
    SizeBitmap(o);
    PaintBackground(c);
    PaintText(c);
    const bool growing = from < to;
    const double step = growing ? 0.02 : -0.02;
    float s = float(from);
    while (growing ? s <= float(to) : s >= float(to)) {
        o.Fill(0);
        const double halfW = Width * 0.5, halfH = Height * 0.5;
        StretchRect(o, int(halfW - halfW * s), int(halfH - halfH * s), int(Width * double(s)),
                    int(Height * double(s)), c, 0, 0, Width, Height, eStretchMode::Area);
        if (AddBitmapFrame(&o, GlobalDefs::MinFrameTime) == ercFrameListFull)
            return;
        // The sum in double, stored back in single precision, as the frame counts assume.
        const float next = float(double(s) + step);
        // Scales so large that the step is lost in rounding would never end.
        if (next == s)
            return;
        s = next;
    }
}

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
    // The single-precision sum decides how many frames there are; each frame is drawn at its
    // exact scale, from + i / 50, so that 0 to 1 ends on the whole picture and not a pixel short.
    const int64_t sign = growing ? 1 : -1;
    float s = float(from);
    for (int64_t i = 0; growing ? s <= float(to) : s >= float(to); ++i) {
        const int64_t fiftieths = int64_t(from) * 50 + sign * i;
        o.Fill(0);
        // width * (1 - scale) / 2 and width * scale, truncated towards zero.
        StretchRect(o, int(int64_t(Width) * (50 - fiftieths) / 100),
                    int(int64_t(Height) * (50 - fiftieths) / 100), int(int64_t(Width) * fiftieths / 50),
                    int(int64_t(Height) * fiftieths / 50), c, 0, 0, Width, Height, eStretchMode::Area);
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

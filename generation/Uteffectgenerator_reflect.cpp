// A large translucent copy of the text passing behind the text.
#include "generation/Uteffectgenerator.h"

#include "core/Uglobaldefs.h"
#include "core/Umsgroutines.h"

#include <algorithm>

namespace {
constexpr float Enlargement = 1.4f;
constexpr float Step = 2.0f;
} // namespace

void TEffectGenerator::GenerateTextReflect(uint8_t &result)
{
    int32_t direction = 0, transparency = 0;
    if (!Param("Direction", direction, result) || !Setting("Transparency", transparency, result))
        return;
    const TEffectTextOptions &t = Creation->Text1;
    // A slider value outside 0 .. 100 would wrap the alpha byte.
    const uint8_t alpha = uint8_t(std::clamp(transparency, 0, 100) * 255 / 100);
    const uint32_t argb = ColorToArgb(t.TextColor, alpha);
    const float points = float(WorkFont.PointSize) * Enlargement;
    const QString text = t.Text.left(t.TextLength);

    TRectF box{0, 0, GpTextRect.Width * Enlargement, GpTextRect.Height * Enlargement};
    box.X = (float(Width) - box.Width) * 0.5f;
    box.Y = (float(Height) - box.Height) * 0.5f;

    TBitmap24 frame;
    FillBitmap(frame, Creation->Picture1);
    TGpGraphics graphics{frame};
    const auto addFrame = [&]() {
        PaintBackground(frame);
        m_textLayers.Argb(graphics.Hint, WorkFont.Face, points, t.FontStyle, text, box, t.GpFormat.Alignment)
            .DrawArgb(frame, box, argb);
        PaintText(frame);
        return AddBitmapFrame(&frame, GlobalDefs::MinFrameTime);
    };
    if (direction < 0 || direction > 3)
        return;
    // The moving edge, by direction: from the far side down, or from just outside up; the
    // other edge stays centred.
    const bool horizontal = direction <= 1, falling = direction == 0 || direction == 3;
    float &edge = horizontal ? box.X : box.Y;
    const float extent = horizontal ? box.Width : box.Height;
    const float span = float(horizontal ? Width : Height);
    for (edge = falling ? span : float(int(-extent)); falling ? edge > -extent : edge < span;
         edge += falling ? -Step : Step)
        if (const uint8_t code = addFrame(); code != ercSuccess) {
            result = code;
            return;
        }
}

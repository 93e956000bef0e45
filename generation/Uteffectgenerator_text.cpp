// Text layout and text painting of the generator.
#include "generation/Uteffectgenerator.h"

#include "platform/TBitmapOps.h"

namespace {
// Lays out the first text and paints it. PrepareTextAndPicture picks the point size, places the
// text rectangle on a three-by-three grid, derives the shadow rectangle and the float rectangles
// and format used by the ARGB path, then fills WorkBitmap with the back colour and may load the
// picture. The painting methods read the rectangles, format and font that it leaves behind. Each
// draws the shadow first and then the text through m_textLayers; the translucent path sets the
// brush ARGB values before drawing.
constexpr int SmallestFittedSize = 3;
constexpr int LargestFittedSize = 72;

// Counts only CR LF pairs, so a lone LF adds no line; "a\r\nb\r\nc" gives 2.
int CountLineBreaks(const QString &text)
{
    int breaks = 0;
    for (qsizetype i = 0; i + 1 < text.size(); ++i)
        if (text[i] == u'\r' && text[i + 1] == u'\n')
            ++breaks;
    return breaks;
}
} // namespace

void TEffectGenerator::PrepareText()
{
    PrepareTextAndPicture(true);
}

void TEffectGenerator::PrepareTextAndPicture(bool loadPicture)
{
    TEffectTextOptions &t = Creation->Text1;
    const QString text = t.Text.left(t.TextLength);
    WorkFont.Face = t.FontName;
    WorkFont.Style = t.FontStyle & 0x0F;

    // Mode 0 fits both ways, 1 width only, 2 height only, 3 takes the given size; any other mode
    // keeps the current PointSize. If size 3 already fails, the result is 2; if even 72 fits, the
    // loop ends at 73 and 72 is kept.
    if (t.SizeMode <= 2) {
        // The largest size that still fits; one below the first that does not.
        const QStringList lines = SplitTextLines(text);
        int size = SmallestFittedSize;
        for (; size <= LargestFittedSize; ++size) {
            WorkFont.PointSize = size;
            const QSize extent = LinesExtent(*Metrics, WorkFont, lines);
            const bool tooHigh = extent.height() > Height, tooWide = extent.width() > Width;
            if ((t.SizeMode == 0 && (tooHigh || tooWide)) || (t.SizeMode == 1 && tooWide) ||
                (t.SizeMode == 2 && tooHigh))
                break;
        }
        WorkFont.PointSize = size > LargestFittedSize ? LargestFittedSize : size - 1;
    } else if (t.SizeMode == 3) {
        WorkFont.PointSize = t.FontSize;
    }

    const int lines = 1 + CountLineBreaks(text);
    // Rectangle height is lines times one line's height: 3 lines of 12 pixels give 36.
    const int h = lines * TextHeight(*Metrics, WorkFont, t.Text);

    // Placement 5 gives column 1 (centred) and row 2 (bottom).
    const int column = t.TextPlacement / 3, row = t.TextPlacement % 3;
    TextRect.Left = 0;
    TextRect.Right = Width;
    static constexpr uint32_t columns[3] = {dtLeft, dtCenter, dtRight};
    // Placements past the grid fall into the bottom row, left-aligned.
    const bool onGrid = t.TextPlacement <= 8;
    TextFormat = dtNoPrefix | dtNoClip | (onGrid ? columns[column] : dtLeft);
    switch (onGrid ? row : 2) {
    case 0:
        TextRect.Top = 0;
        TextRect.Bottom = h;
        break;
    case 1:
        // Truncated: Height 32 and h 15 give Top 8.
        TextRect.Top = int((Height - h) * 0.5);
        TextRect.Bottom = TextRect.Top + h;
        break;
    default:
        TextRect.Top = Height - h;
        TextRect.Bottom = Height;
        break;
    }
    // The offset moves the text after placement, so it can move it partly off the display.
    TextRect.Offset(t.OffsetX, t.OffsetY);

    t.GpFontStyle = WorkFont.Style;
    t.GpFont = {WorkFont.Face, float(WorkFont.PointSize), t.GpFontStyle};
    t.GpFormat.Flags = TGpStringFormat::NoWrapNoClip;
    // Matches the column chosen for TextFormat, including the left alignment of off-grid
    // placements.
    t.GpFormat.Alignment = !onGrid || column == 0 ? egaNear : column == 1 ? egaCenter : egaFar;

    PrepareTextBackground();

    GpTextRect = {float(TextRect.Left), float(TextRect.Top), float(TextRect.Width()),
                  float(TextRect.Height())};
    // Taken after the offset, so the shadow follows the moved text.
    ShadowRect = TextRect;
    ShadowOffset(ShadowRect);
    GpShadowRect = {float(ShadowRect.Left), float(ShadowRect.Top), float(ShadowRect.Width()),
                    float(ShadowRect.Height())};
    WorkFont.Color = t.TextColor;
    WorkBitmap.Fill(t.BackColor1);
    if (loadPicture && Creation->ContentKind == eckPicture)
        LoadNamedPicture(Creation->Picture1);
}

// Directions 0, 2 and 3 are explicit; 1 and every other value move the shadow one left and one
// down.
void TEffectGenerator::ShadowOffset(TRect &rect) const
{
    switch (Creation->Text1.ShadowDirection) {
    case 0:
        rect.Offset(1, 1);
        break;
    case 2:
        rect.Offset(1, -1);
        break;
    case 3:
        rect.Offset(-1, -1);
        break;
    default:
        rect.Offset(-1, 1);
        break;
    }
}

void TEffectGenerator::FixFontQuality()
{
    WorkFont.Quality = Creation->Text1.Quality;
}

void TEffectGenerator::PaintText(TBitmap24 &target)
{
    FixFontQuality();
    PaintTextOnCanvas(target);
}

void TEffectGenerator::PaintTextOnCanvas(TBitmap24 &target)
{
    // The shadow rectangle of the layout, even when a renderer has moved TextRect since.
    DrawTextAndShadow(target, TextRect, ShadowRect);
}

void TEffectGenerator::PaintTextInRect(TBitmap24 &target, const TRect &rect)
{
    FixFontQuality();
    TRect shadow = rect;
    ShadowOffset(shadow);
    DrawTextAndShadow(target, rect, shadow);
}

// The shadow goes first so the text covers it; WorkFont.Color ends as the text colour.
void TEffectGenerator::DrawTextAndShadow(TBitmap24 &target, const TRect &textRect, const TRect &shadowRect)
{
    const TEffectTextOptions &t = Creation->Text1;
    if (t.Shadow) {
        WorkFont.Color = t.ShadowColor;
        m_textLayers.Canvas(WorkFont, t.Text, shadowRect.Width(), TextFormat)
            .DrawCanvas(target, shadowRect, t.ShadowColor);
    }
    WorkFont.Color = t.TextColor;
    m_textLayers.Canvas(WorkFont, t.Text, textRect.Width(), TextFormat)
        .DrawCanvas(target, textRect, t.TextColor);
}

void TEffectGenerator::PaintTextGdiPlusAlpha(TGpGraphics &graphics, uint8_t alpha)
{
    SetTextAlpha(alpha);
    DrawGdiPlusText(graphics);
}

// Only the brush values change; the shadow brush keeps its previous alpha while Shadow is off.
void TEffectGenerator::SetTextAlpha(uint8_t alpha)
{
    TEffectTextOptions &t = Creation->Text1;
    if (t.Shadow) {
        t.ShadowArgb = ColorToArgb(t.ShadowColor, alpha);
        t.ShadowBrush.Argb = t.ShadowArgb;
    }
    t.TextArgb = ColorToArgb(t.TextColor, alpha);
    t.TextBrush.Argb = t.TextArgb;
}

void TEffectGenerator::PaintTextGdiPlus(TGpGraphics &graphics)
{
    // Opaque brushes of the current colours every time, so an earlier translucent call leaves
    // nothing behind.
    PaintTextGdiPlusAlpha(graphics, 0xFF);
}

// Draws only the first TextLength characters, the shadow first.
void TEffectGenerator::DrawGdiPlusText(TGpGraphics &graphics)
{
    const TEffectTextOptions &t = Creation->Text1;
    const QString text = t.Text.left(t.TextLength);
    const auto draw = [&](const TRectF &r, uint32_t argb) {
        m_textLayers
            .Argb(graphics.Hint, t.GpFont.Family, t.GpFont.SizePoints, t.GpFont.Style, text, r,
                  t.GpFormat.Alignment)
            .DrawArgb(graphics.Target, r, argb);
    };
    if (t.Shadow)
        draw(GpShadowRect, t.ShadowBrush.Argb);
    draw(GpTextRect, t.TextBrush.Argb);
}

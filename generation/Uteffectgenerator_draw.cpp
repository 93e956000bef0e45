// Backgrounds, pictures and scratch bitmaps of the generator, and the live preview.
#include "generation/Uteffectgenerator.h"

#include "generation/Upictureloader.h"
#include "platform/TBitmapBlend.h"
#include "platform/TBitmapOps.h"
#include "platform/TBitmapStretch.h"

#include <algorithm>

// Gives the bitmap the generator's own Width and Height, going through SizeBitmapTo so a bitmap
// that already has that size keeps its pixels.
void TEffectGenerator::SizeBitmap(TBitmap24 &bitmap) const
{
    SizeBitmapTo(bitmap, Width, Height);
}

// Resizes only when either side differs. Callers that need a uniform surface fill it afterwards,
// as FillBitmap does.
void TEffectGenerator::SizeBitmapTo(TBitmap24 &bitmap, int width, int height)
{
    // Keeping the pixels of a bitmap that already has the size, as a canvas does.
    if (bitmap.Width() != width || bitmap.Height() != height)
        bitmap.Resize(width, height);
}

// Sizes the bitmap to the display, then paints all of it in the option's BackColor, so a reused
// bitmap starts uniform.
void TEffectGenerator::FillBitmap(TBitmap24 &bitmap, const TEffectImageOptions &options) const
{
    SizeBitmap(bitmap);
    bitmap.Fill(options.BackColor);
}

// Builds BackgroundBitmap for text content from Text1.BackgroundKind: 0 is a gradient over
// DisplayRect, 1 is solid BackColor1, 2 is a picture placed over its back colour, and 3 is a copy
// of FrameBackground. Any other kind leaves BackgroundBitmap as it was. PaintBackground later
// copies from this bitmap.
void TEffectGenerator::PrepareTextBackground()
{
    const TEffectTextOptions &t = Creation->Text1;
    switch (t.BackgroundKind) {
    case 0:
        SizeBitmap(BackgroundBitmap);
        // The last argument is true only when GradientDirection is 0.
        GradientFill(BackgroundBitmap, DisplayRect, t.BackColor1, t.BackColor2, t.GradientDirection == 0);
        break;
    case 1:
        SizeBitmap(BackgroundBitmap);
        BackgroundBitmap.Fill(t.BackColor1);
        break;
    case 2:
        FillBitmap(BackgroundBitmap, t.BackgroundPicture);
        // WorkBitmap is the bitmap PlacePicture reads, so it also gets the display size and the
        // back colour before the load.
        FillBitmap(WorkBitmap, t.BackgroundPicture);
        // The load must come before PlacePicture, since PlacePicture draws whatever WorkBitmap
        // holds at that moment.
        LoadNamedPicture(t.BackgroundPicture);
        PlacePicture(BackgroundBitmap, t.BackgroundPicture.Placement);
        break;
    case 3:
        // An assignment, so BackgroundBitmap takes FrameBackground's size, which may differ from
        // the display's.
        BackgroundBitmap = t.FrameBackground;
        break;
    default:
        break;
    }
}

// Paints the background of the current content kind into target. Text copies the prepared
// BackgroundBitmap, and a picture is placed over its back colour. Other kinds leave target
// untouched.
void TEffectGenerator::PaintBackground(TBitmap24 &target)
{
    switch (Creation->ContentKind) {
    case eckText: {
        const TEffectTextOptions &t = Creation->Text1;
        // The gradient shows only where the prepared background does not reach.
        if (BackgroundBitmap.Width() < Width || BackgroundBitmap.Height() < Height)
            GradientFill(target, DisplayRect, t.BackColor1, t.BackColor2, false);
        CopyRect(target, 0, 0, BackgroundBitmap, 0, 0, Width, Height);
        break;
    }
    case eckPicture:
        // Nothing here loads Picture1, so PlacePicture draws the bitmap WorkBitmap currently
        // holds.
        FillRect(target, DisplayRect, Creation->Picture1.BackColor);
        PlacePicture(target, Creation->Picture1.Placement);
        break;
    default:
        break;
    }
}

// Returns true when LoadPicture fills WorkBitmap. Otherwise it records a non-empty path in
// UnreadPictures once, with no duplicates.
bool TEffectGenerator::LoadNamedPicture(const TEffectImageOptions &picture)
{
    if (LoadPicture(WorkBitmap, picture))
        return true;
    // No path: a colour alone was asked for.
    if (!picture.Path.isEmpty() && !UnreadPictures.contains(picture.Path))
        UnreadPictures << picture.Path;
    return false;
}

// Draws WorkBitmap into target by placement. 0 fits the height and centres horizontally, 1 fits
// the width and centres vertically, 2 stretches to fill, 3 tiles from the top left, and 4 centres
// at natural size.
void TEffectGenerator::PlacePicture(TBitmap24 &target, int placement)
{
    const TBitmap24 &picture = WorkBitmap;
    const int pw = picture.Width(), ph = picture.Height();
    const int tw = target.Width(), th = target.Height();
    // Stretching a picture that already has the display's exact size would change nothing, so
    // placements 0 to 2 become the plain centred copy.
    if (placement <= 2 && pw == Width && ph == Height)
        placement = 4;
    // Without this, k would divide by zero and the tiling loop would never advance, since x += 0.
    if (pw == 0 || ph == 0)
        return;
    switch (placement) {
    case 0: {
        // Example: target 320x240 and picture 160x80 give k = 3, a 480x240 image, and x = (320 -
        // 480) * 0.5 = -80, overflowing both sides equally.
        const float k = float(th) / float(ph);
        StretchRect(target, int((tw - k * pw) * 0.5), 0, int(pw * k), th, picture, 0, 0, pw, ph,
                    eStretchMode::Area);
        break;
    }
    case 1: {
        const float k = float(tw) / float(pw);
        StretchRect(target, 0, int((th - k * ph) * 0.5), tw, int(ph * k), picture, 0, 0, pw, ph,
                    eStretchMode::Area);
        break;
    }
    case 2:
        StretchRect(target, 0, 0, tw, th, picture, 0, 0, pw, ph, eStretchMode::Area);
        break;
    case 3:
        for (int x = 0; x < tw; x += pw)
            for (int y = 0; y < th; y += ph)
                CopyRect(target, x, y, picture, 0, 0, pw, ph);
        break;
    case 4:
        // A picture larger than the target gets negative offsets: a 400-wide picture in 320 starts
        // at x = -40.
        CopyRect(target, (tw - pw) / 2, (th - ph) / 2, picture, 0, 0, pw, ph);
        break;
    default:
        break;
    }
}

// When rebuild is non-null and true, composes both pictures into the cached TwoPictureBitmap. A
// null or false rebuild reuses the cache. Text is drawn on top only when Text1 has a length.
void TEffectGenerator::RenderTwoPictures(TBitmap24 &target, const bool *rebuild)
{
    if (rebuild && *rebuild) {
        TBitmap24 first, second;
        FillBitmap(first, Creation->Picture1);
        FillBitmap(second, Creation->Picture2);
        // Both pictures pass through WorkBitmap, so each load must be placed before the next load
        // replaces it.
        LoadNamedPicture(Creation->Picture1);
        PlacePicture(first, Creation->Picture1.Placement);
        LoadNamedPicture(Creation->Picture2);
        PlacePicture(second, Creation->Picture2.Placement);
        FillBitmap(TwoPictureBitmap, Creation->Picture1);
        // The seam starts at a third of the width and is a third wide. With Width 300, columns
        // 0-99 show the first picture, 100-199 blend, and 200-299 show the second.
        CrossFadeColumns(&TwoPictureBitmap, &first, &second, Width / 3, Width / 3, true);
    }
    CopyRect(target, 0, 0, TwoPictureBitmap, 0, 0, TwoPictureBitmap.Width(), TwoPictureBitmap.Height());
    if (Creation->Text1.TextLength != 0)
        PaintText(target);
}

// Copies first before the split and second after it, then blends first back over the seam with
// alpha falling from 255. Any null pointer makes it do nothing.
void TEffectGenerator::CrossFadeColumns(TBitmap24 *target, const TBitmap24 *first, const TBitmap24 *second,
                                        int start, int width, bool horizontal)
{
    if (!target || !first || !second)
        return;
    Blend.BlendOp = 0;
    Blend.AlphaFormat = 0;
    // Example: width 100 gives step 2, so alphas run 255, 253 … 57. A width of 0 or less gives a
    // hard cut with no blending.
    const int step = width > 0 ? 255 / width : 0;
    // Columns (or rows) outside the target are skipped; the seam keeps its alphas where it is
    // partly off the edge.
    const int span = horizontal ? Width : Height;
    // Clamping keeps both copy extents within 0 .. span when start lies off the display.
    const int split = std::clamp(start, 0, span);
    if (horizontal) {
        CopyRect(*target, 0, 0, *first, 0, 0, split, Height);
        CopyRect(*target, split, 0, *second, split, 0, Width - split, Height);
    } else {
        CopyRect(*target, 0, 0, *first, 0, 0, Width, split);
        CopyRect(*target, 0, split, *second, 0, split, Width, Height - split);
    }
    for (int i = 0; i < width; ++i) {
        const int at = start + i;
        // step * i never exceeds 255 because step = 255 / width and i < width, so the byte does
        // not wrap.
        Blend.SourceConstantAlpha = uint8_t(255 - step * i);
        if (at < 0 || at >= span)
            continue;
        if (horizontal)
            BlendConstant(*target, at, 0, *first, at, 0, 1, Height, Blend.SourceConstantAlpha);
        else
            BlendConstant(*target, 0, at, *first, 0, at, Width, 1, Blend.SourceConstantAlpha);
    }
}

// A null bitmap is ignored. The background goes first so the text lands on top.
void TEffectGenerator::RenderTextFrame(TBitmap24 *bitmap)
{
    if (!bitmap)
        return;
    SizeBitmap(*bitmap);
    PaintBackground(*bitmap);
    PaintText(*bitmap);
}

// Prepares the text, sizes target to the display, then draws by content kind. Flash and movie show
// a resource logo fitted to the height on black. Other kinds leave target only sized.
void TEffectGenerator::RenderPreview(TBitmap24 &target, const bool *rebuild)
{
    PrepareText();
    SizeBitmap(target);
    switch (Creation->ContentKind) {
    case eckText:
    case eckPicture:
        PaintBackground(target);
        PaintText(target);
        break;
    case eckTwoPictures:
        RenderTwoPictures(target, rebuild);
        break;
    case eckFlash:
    case eckMovie:
        target.Fill(0);
        // The logo replaces WorkBitmap's contents, since PlacePicture draws from WorkBitmap.
        LoadJpegResource(WorkBitmap, Creation->ContentKind == eckFlash ? QStringLiteral("ID_SWF_LOGO")
                                                                       : QStringLiteral("ID_VIDEO_LOGO"));
        PlacePicture(target, 0);
        PaintText(target);
        break;
    default:
        break;
    }
    // The mask is combined over its own size from the top left.
    if (Cross)
        AndRect(target, 0, 0, CrossMask, 0, 0, CrossMask.Width(), CrossMask.Height());
}

// Transitions from one picture to another: blinds, sliding strips, the flare and the soft
// transitions (cross-fade, soft wipes, dissolve).
#include "generation/Uteffectgenerator.h"

#include "core/Uglobaldefs.h"
#include "core/Umsgroutines.h"
#include "platform/TBitmapBlend.h"
#include "platform/TBitmapOps.h"
#include "platform/TBitmapStretch.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {
constexpr uint32_t ClosingTime = 400;
constexpr uint32_t DissolveClosingTime = 1000;
constexpr int SoftEdge = 16;
constexpr int DissolveBatch = 64;
constexpr uint32_t White = 0xFFFFFF;

// Alphas of the flare strip: a short rise to the peak (entry 16), then a long tail.
constexpr std::array<uint8_t, 24> FlareProfile = {1,   2,   3,   4,   4,   11,  19,  26, 33, 48, 62, 85,
                                                  109, 147, 180, 205, 255, 202, 135, 75, 39, 20, 5,  1};
constexpr int FlarePeak = 16;

// Where "TextPlacement" puts the text: on every frame, or once on picture 1 or picture 2.
enum eTextOn : int32_t
{
    etoEveryFrame = 0,
    etoFirst = 1,
    etoSecond = 2
};

// One picture on its background at the display's size; false when the file cannot be read,
// leaving the bitmap in the background colour.
bool PreparePicture(TEffectGenerator &g, TBitmap24 &target, const TEffectImageOptions &picture)
{
    g.FillBitmap(target, picture);
    const bool read = g.LoadNamedPicture(picture);
    g.PlacePicture(target, picture.Placement);
    return read;
}

void PutTextOn(TEffectGenerator &g, int32_t textOn, TBitmap24 &a, TBitmap24 &b)
{
    if (textOn == etoFirst)
        g.PaintText(a);
    else if (textOn == etoSecond)
        g.PaintText(b);
}

// Blinds, strips and flare draw whatever could be read, an unreadable picture as its colour; the
// generation then fails for it (see TEffectGenerator::Generate).
void PrepareTwoPictures(TEffectGenerator &g, int32_t textOn, TBitmap24 &a, TBitmap24 &b)
{
    PreparePicture(g, a, g.Creation->Picture1);
    PreparePicture(g, b, g.Creation->Picture2);
    PutTextOn(g, textOn, a, b);
}

// Adds the frame, with the text drawn on it first when it goes on every frame.
bool Emit(TEffectGenerator &g, TBitmap24 &frame, int32_t textOn, uint32_t timeMs, uint8_t &result)
{
    if (textOn == etoEveryFrame && g.Creation->Text1.TextLength != 0)
        g.PaintText(frame);
    return TEffectGenerator::FrameAccepted(g.AddBitmapFrame(&frame, timeMs), result);
}

void CrossFade(TEffectGenerator &g, const TBitmap24 &a, const TBitmap24 &b, int32_t textOn, uint8_t &result)
{
    TBitmap24 &out = g.WorkBitmap;
    for (int alpha = 0; alpha < 255; ++alpha) {
        g.Blend.SourceConstantAlpha = uint8_t(alpha);
        out = a;
        BlendConstant(out, 0, 0, b, 0, 0, g.Width, g.Height, uint8_t(alpha));
        if (!Emit(g, out, textOn, GlobalDefs::MinFrameTime, result))
            return;
    }
    g.Blend.SourceConstantAlpha = 255;
}

void SoftWipe(TEffectGenerator &g, const TBitmap24 &a, const TBitmap24 &b, int32_t direction, int32_t textOn,
              uint8_t &result)
{
    if (direction < 0 || direction > 3)
        return;
    const bool across = direction <= 1;
    const int n = (across ? g.Width : g.Height) + SoftEdge;
    // 1 and 2 move the seam forwards (B gives way to A), 0 and 3 backwards; it starts and ends
    // just off the display, so the last frame of 0 and 3 keeps part of the seam.
    const bool forwards = direction == 1 || direction == 2;
    for (int i = 0; i < n + SoftEdge; ++i) {
        const int p = forwards ? -SoftEdge + i : n - i;
        g.CrossFadeColumns(&g.WorkBitmap, &a, &b, p, SoftEdge, across);
        if (!Emit(g, g.WorkBitmap, textOn, GlobalDefs::MinFrameTime, result))
            return;
    }
}

void Dissolve(TEffectGenerator &g, const TBitmap24 &a, const TBitmap24 &b, int32_t textOn, uint8_t &result)
{
    const int w = g.Width, h = g.Height;
    g.Random->Randomize();
    TBitmap24 c = a;
    std::vector<bool> chosen(size_t(w) * size_t(h), false);
    const int frames = w * h / DissolveBatch;
    for (int f = 0; f < frames; ++f) {
        for (int i = 0; i < DissolveBatch; ++i) {
            int x, y;
            do {
                x = int(g.Random->Below(uint32_t(w)));
                y = int(g.Random->Below(uint32_t(h)));
            } while (chosen[size_t(y) * w + x]);
            chosen[size_t(y) * w + x] = true;
            std::copy_n(b.Row(y) + x * 3, 3, c.Row(y) + x * 3);
        }
        // Text goes on the shown copy, so it is drawn once per frame and never builds up in C.
        g.WorkBitmap = c;
        if (!Emit(g, g.WorkBitmap, textOn, GlobalDefs::MinFrameTime, result))
            return;
    }
    g.WorkBitmap = b;
    TEffectGenerator::FrameAccepted(g.AddBitmapFrame(&g.WorkBitmap, DissolveClosingTime), result);
}
} // namespace

void TEffectGenerator::GenerateShutters(uint8_t &result)
{
    int32_t direction, across, down, textOn;
    if (!Param("Direction", direction, result) || !Setting("StripesH", across, result) ||
        !Setting("StripesV", down, result) || !Setting("TextPlacement", textOn, result))
        return;
    TStripLayout cells;
    if (!StripLayout(direction, across, down, true, cells, result))
        return;
    const bool columns = cells.Columns;
    const int n = cells.Count, c = cells.Size;
    TBitmap24 a, b, out;
    PrepareTwoPictures(*this, textOn, a, b);
    // Direction 1 opens one step further before the closing frame; 0 and 3 grow from the
    // cell's far edge. The blinds are stretched nearest-neighbour.
    const int steps = direction == 1 ? c : c - 1;
    const bool fromFarEdge = direction == 0 || direction == 3;
    for (int t = 0; t < steps; ++t) {
        out = a;
        for (int k = 0; k < n; ++k) {
            const int cell = k * c, at = fromFarEdge ? cell + c - t : cell;
            if (columns)
                StretchRect(out, at, 0, t, Height, b, cell, 0, c, Height, eStretchMode::Nearest);
            else
                StretchRect(out, 0, at, Width, t, b, 0, cell, Width, c, eStretchMode::Nearest);
        }
        if (!Emit(*this, out, textOn, GlobalDefs::MinFrameTime, result))
            return;
    }
    out = b;
    Emit(*this, out, textOn, ClosingTime, result);
}

void TEffectGenerator::GenerateStripes(uint8_t &result)
{
    int32_t direction, across, down, textOn;
    if (!Param("Direction", direction, result) || !Setting("StripesH", across, result) ||
        !Setting("StripesV", down, result) || !Setting("TextPlacement", textOn, result))
        return;
    // 0 and 1: horizontal bands sliding along x; 2 and 3: vertical bands sliding along y.
    TStripLayout cells;
    if (!StripLayout(direction, across, down, false, cells, result))
        return;
    const bool bands = !cells.Columns;
    const int travel = bands ? Width : Height, n = cells.Count, c = cells.Size;
    TBitmap24 a, b, out;
    PrepareTwoPictures(*this, textOn, a, b);
    // 0 and 3 bring the strips of picture 1 together over picture 2 and end on picture 1.
    const bool closing = direction == 0 || direction == 3;
    const int frames = closing ? travel + 1 : travel;
    for (int i = 0; i < frames; ++i) {
        const int p = closing ? travel - i : i;
        out = b;
        for (int k = 0; k < n; ++k) {
            const int shift = k % 2 == 0 ? -p : p;
            if (bands)
                CopyRect(out, shift, k * c, a, 0, k * c, Width, c);
            else
                CopyRect(out, k * c, shift, a, k * c, 0, c, Height);
        }
        if (!Emit(*this, out, textOn, GlobalDefs::MinFrameTime, result))
            return;
    }
    out = closing ? a : b;
    Emit(*this, out, textOn, ClosingTime, result);
}

void TEffectGenerator::GenerateFlare(uint8_t &result)
{
    int32_t color, textOn, direction;
    if (!Setting("Flare", color, result) || !Setting("TextPlacement", textOn, result) ||
        !Param("Direction", direction, result))
        return;
    if (direction < 0 || direction > 3)
        return;
    TBitmap24 a, b;
    PrepareTwoPictures(*this, textOn, a, b);
    SizeBitmap(WorkBitmap);

    // 1 and 2 run forwards with the tail behind the peak; 0 and 3 run backwards, mirrored.
    const bool forwards = direction == 1 || direction == 2;
    std::array<uint32_t, FlareProfile.size()> strip;
    const int last = int(strip.size()) - 1;
    for (int i = 0; i <= last; ++i)
        strip[size_t(forwards ? i : last - i)] = ColorToArgb(uint32_t(color), FlareProfile[size_t(i)]);
    strip[size_t(forwards ? FlarePeak : last - FlarePeak)] = ColorToArgb(White);
    // The strip's left (or top) end relative to the moving boundary j.
    const int offset = forwards ? -16 : -8;

    const bool across = direction <= 1;
    const int span = across ? Width : Height;
    // Direction 0 uncovers picture 1 over picture 2; the others picture 2 over picture 1.
    const TBitmap24 &base = direction == 0 ? b : a, &cover = direction == 0 ? a : b;
    const int start = -8, end = span + 16;
    for (int i = 0; i <= end - start; ++i) {
        const int j = forwards ? start + i : end - i;
        WorkBitmap = base;
        const int covered = std::max(0, j);
        if (across) {
            CopyRect(WorkBitmap, 0, 0, cover, 0, 0, covered, Height);
            for (int y = 0; y < Height; ++y)
                BlendArgb(WorkBitmap, j + offset, y, strip.data(), int(strip.size()), 1);
        } else {
            CopyRect(WorkBitmap, 0, 0, cover, 0, 0, Width, covered);
            for (int x = 0; x < Width; ++x)
                BlendArgb(WorkBitmap, x, j + offset, strip.data(), 1, int(strip.size()));
        }
        if (!Emit(*this, WorkBitmap, textOn, GlobalDefs::MinFrameTime, result))
            return;
    }
}

void TEffectGenerator::GenerateImageTransform(uint8_t &result)
{
    int32_t direction, textOn;
    if (!Param("Direction", direction, result) || !Setting("TextPlacement", textOn, result))
        return;
    TBitmap24 a, b;
    if (!PreparePicture(*this, a, Creation->Picture1) || !PreparePicture(*this, b, Creation->Picture2)) {
        result = ercFileError;
        return;
    }
    PutTextOn(*this, textOn, a, b);
    SizeBitmap(WorkBitmap);
    switch (Creation->VariantIndex) {
    case 0:
        CrossFade(*this, a, b, textOn, result);
        break;
    case 1:
    case 2:
    case 3:
    case 4:
        SoftWipe(*this, a, b, direction, textOn, result);
        break;
    case 5:
        Dissolve(*this, a, b, textOn, result);
        break;
    default:
        break;
    }
}

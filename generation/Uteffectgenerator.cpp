/*
 * Keeps the effect catalogue, the display geometry with its scratch bitmaps and cross mask, and
 * the list of generated frames. SetDisplayGeometry sizes the display and, for a cross display,
 * builds the mask that each bitmap-to-frame conversion ANDs into the pixels. Generate prepares the
 * text and picture, looks the chosen effect up in a table of member-function renderers and runs
 * the match. The renderers append to Frames through the add methods, which refuse frames once
 * MaxFrameCount are held. AddFramesToSpot then copies or moves the frames into a spot.
 */
#include "generation/Uteffectgenerator.h"

#include "core/Uglobaldefs.h"
#include "core/Umsgroutines.h"
#include "generation/Uteffectfiller.h"
#include "platform/TBitmapOps.h"
#include "platform/TBusyCursor.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {
using TRenderer = void (TEffectGenerator::*)(uint8_t &);

// Pairs an effect id with the renderer member to call; Generate scans the table in order and calls
// the first match.
struct TDispatch
{
    eEffectType Id;
    TRenderer Renderer;
};

// Every effect id with frames of its own; the rest (many lines among them) make none.
constexpr TDispatch Renderers[] = {
    {eefStatic, &TEffectGenerator::GenerateStatic},
    {eefPlasma, &TEffectGenerator::GeneratePlasma},
    {eefRotate, &TEffectGenerator::GenerateRotate},
    {eefPictures, &TEffectGenerator::GeneratePictures},
    {eefPicturesFromFlash, &TEffectGenerator::GeneratePicturesFromFlash},
    {eefPicturesFromMovie, &TEffectGenerator::GeneratePicturesFromMovie},
    {eefBlink, &TEffectGenerator::GenerateBlink},
    {eefMove, &TEffectGenerator::GenerateMove},
    {eefMove_In_Out, &TEffectGenerator::GenerateMoveInOut},
    {eefZoom, &TEffectGenerator::GenerateZoom},
    {eefShutters, &TEffectGenerator::GenerateShutters},
    {eefStripes, &TEffectGenerator::GenerateStripes},
    {eefFlare, &TEffectGenerator::GenerateFlare},
    {eefTextReflect, &TEffectGenerator::GenerateTextReflect},
    {eefLasVegas, &TEffectGenerator::GenerateLasVegas},
    {eefWinter, &TEffectGenerator::GenerateWinter},
    {eefLaser, &TEffectGenerator::GenerateLaser},
    {eefRandomDisappear, &TEffectGenerator::GenerateRandomDisappear},
    {eefMosaic, &TEffectGenerator::GenerateMosaic},
    {eefReveal3, &TEffectGenerator::GenerateReveal3},
    {eefReveal4, &TEffectGenerator::GenerateReveal4},
    {eefImageTransform, &TEffectGenerator::GenerateImageTransform},
};

// The mask is ANDed into pixel bytes, so white (all bits set) keeps a pixel and black clears it.
constexpr uint32_t White = 0xFFFFFF;
} // namespace

TEffectGenerator::TEffectGenerator()
    : Creation(std::make_unique<TEffectCreationHelper>()), Random(std::make_unique<TRandomSource>()),
      Metrics(std::make_unique<TQtTextMetrics>())
{
    // Effects is still empty here, so Fill does run; the null geometry then starts the generator
    // on a 1 x 1 display.
    TEffectFiller().Fill(&Effects);
    SetDisplayGeometry(nullptr);
}

TEffectGenerator::~TEffectGenerator() = default;

void TEffectGenerator::SetDisplayGeometry(const TSizeHelper *size)
{
    // Stored before the check, so even a rejected record stays in SizeRecord; BuildCrossMask reads
    // it, so it must be called after this line.
    SizeRecord = size;
    if (size && TBitmap24::SizeAllowed(size->PixelWidth, size->PixelHeight) && size->PixelWidth > 0 &&
        size->PixelHeight > 0) {
        Width = size->PixelWidth;
        Height = size->PixelHeight;
        Cross = IsCross(size->DisplayType);
        BuildCrossMask();
    } else {
        // Also a record whose pixel size no bitmap can take: the safe 1 x 1 display.
        Width = Height = 1;
        Cross = false;
    }
    DisplayRect = {0, 0, Width, Height};
    WorkBitmap.Resize(Width, Height);
    BackgroundBitmap.Resize(Width, Height);
}

void TEffectGenerator::BuildCrossMask()
{
    if (!SizeRecord)
        return;
    // The module type is a signed byte here, so "none" (255) counts as a small module.
    const int u = int8_t(SizeRecord->BoardType) >= 4 ? 32 : 16;
    // For u = 16 the mask is 48 x 48, with black 16 x 16 corners at (0,0), (32,0), (0,32) and
    // (32,32), leaving a white plus shape.
    CrossMask.Resize(3 * u, 3 * u);
    CrossMask.Fill(White);
    for (auto [x, y] : {std::pair{0, 0}, {2 * u, 0}, {0, 2 * u}, {2 * u, 2 * u}})
        FillRect(CrossMask, {x, y, x + u, y + u}, 0);
    MaskWork.Resize(CrossMask.Width(), CrossMask.Height());
}

bool TEffectGenerator::BitmapToFrameBits(const TBitmap24 &bitmap, TFramePixels &pixels)
{
    if (bitmap.Width() != Width || bitmap.Height() != Height || pixels.size() != bitmap.ByteCount())
        return false;
    std::memcpy(pixels.data(), bitmap.Bits(), pixels.size());
    MaskFrameBits(pixels);
    return true;
}

void TEffectGenerator::MaskFrameBits(TFramePixels &pixels) const
{
    if (!Cross)
        return;
    // The mask covers the top-left square; a frame larger than the cross keeps the rest.
    const int w = std::min(Width, CrossMask.Width()), h = std::min(Height, CrossMask.Height());
    for (int y = 0; y < h; ++y) {
        // Frame rows lie Width * 3 bytes apart; each is ANDed byte for byte with the matching mask
        // row.
        uint8_t *out = pixels.data() + size_t(y) * Width * 3;
        const uint8_t *mask = CrossMask.Row(y);
        for (int i = 0; i < w * 3; ++i)
            out[i] &= mask[i];
    }
}

bool TEffectGenerator::FrameBitsToBitmap(TBitmap24 &bitmap, const TFramePixels &pixels) const
{
    if (pixels.size() != bitmap.ByteCount())
        return false;
    if (!pixels.empty())
        std::memcpy(bitmap.Bits(), pixels.data(), pixels.size());
    return true;
}

// The checks run in this order, so a null input reports missing input before a full list, and a
// full list before a wrong size. The limit counts the list passed in, so a renderer can build its
// own list and move it into Frames afterwards.
uint8_t TEffectGenerator::AppendBitmapFrame(const TBitmap24 *bitmap, std::vector<TFrm> *frames,
                                            uint32_t timeMs)
{
    if (!bitmap || !frames)
        return ercMissingInput;
    if (frames->size() >= GlobalDefs::MaxFrameCount)
        return ercFrameListFull;
    if (bitmap->Width() != Width || bitmap->Height() != Height)
        return ercDataError;
    try {
        // Taking the bytes straight from the bitmap spares clearing them first.
        TFrm frame;
        frame.Time = timeMs;
        frame.Pixels.assign(bitmap->Bits(), bitmap->Bits() + bitmap->ByteCount());
        MaskFrameBits(frame.Pixels);
        frames->push_back(std::move(frame));
    } catch (const std::bad_alloc &) {
        return ercNoMemory;
    }
    return ercSuccess;
}

uint8_t TEffectGenerator::AddBitmapFrame(const TBitmap24 *bitmap, uint32_t timeMs)
{
    return AppendBitmapFrame(bitmap, &Frames, timeMs);
}

// Writes the masked bitmap bytes into the caller's frame, keeping its other fields, then appends a
// copy of that frame to Frames.
uint8_t TEffectGenerator::AddFrameWithBitmap(const TBitmap24 *bitmap, TFrm *frame)
{
    if (!bitmap || !frame)
        return ercMissingInput;
    if (Frames.size() >= GlobalDefs::MaxFrameCount)
        return ercFrameListFull;
    if (!BitmapToFrameBits(*bitmap, frame->Pixels))
        return ercDataError;
    try {
        Frames.push_back(*frame);
    } catch (const std::bad_alloc &) {
        return ercNoMemory;
    }
    return ercSuccess;
}

TFrm TEffectGenerator::NewFrame() const
{
    return TFrm(Width * Height, GlobalDefs::MinFrameTime);
}

// Appends the frame as given, with no size check or masking, unlike the bitmap-based add methods.
bool TEffectGenerator::AddFrame(const TFrm &frame)
{
    if (Frames.size() >= GlobalDefs::MaxFrameCount)
        return false;
    Frames.push_back(frame);
    return true;
}

void TEffectGenerator::Generate(uint8_t &result)
{
    UnreadPictures.clear();
    // The picture set loads each of its pictures itself.
    PrepareTextAndPicture(Creation->EffectId != eefPictures);
    // A result that is not success at this point stops the generation before any renderer runs.
    if (result != ercSuccess)
        return;
    // An id with no entry, such as many lines, runs nothing and leaves the result at success.
    for (const TDispatch &d : Renderers)
        if (d.Id == Creation->EffectId) {
            (this->*d.Renderer)(result);
            break;
        }
    // Frames without a picture that was asked for are no success; the set does without it.
    if (result == ercSuccess && !UnreadPictures.isEmpty() && Creation->EffectId != eefPictures) {
        result = ercFileError;
        // Empties the whole list, including any frames held before this generation.
        Frames.clear();
    }
}

void TEffectGenerator::GeneratePicturesFromFlash(uint8_t &)
{
    // Only hands over to the window's callback, if one is set; no frames are added here and the
    // result stays as it was.
    if (OnPicturesFromFlash)
        OnPicturesFromFlash(nullptr);
}

void TEffectGenerator::GeneratePicturesFromMovie(uint8_t &)
{
    if (OnPicturesFromMovie)
        OnPicturesFromMovie(nullptr);
}

void TEffectGenerator::AddFramesToSpot(TSpot &spot, bool move)
{
    TBusyCursor busy;
    const size_t n = spot.Frames.size(), m = Frames.size();
    // The list is grown first and filled in place: with 3 frames in the spot and 2 generated,
    // generated frame 1 goes to slot 4, then frame 0 to slot 3.
    spot.Frames.resize(n + m);
    // From the last frame back, so that moving releases each generated frame as it goes.
    for (size_t i = m; i-- > 0;) {
        if (move) {
            spot.Frames[n + i] = std::move(Frames[i]);
            Frames.pop_back();
        } else {
            spot.Frames[n + i] = Frames[i];
        }
    }
}

void TEffectGenerator::DuplicateSelectedFrames(TSpot &spot)
{
    // The count is taken before the loop, so appended copies are never visited again. Copies go to
    // the end, unselected, and the loop stops once the list reaches MaxFrameCount.
    const size_t count = spot.Frames.size();
    for (size_t i = 0; i < count && spot.Frames.size() < GlobalDefs::MaxFrameCount; ++i) {
        if (!spot.Frames[i].Selected)
            continue;
        TFrm copy(spot.Frames[i]);
        copy.Selected = false;
        spot.Frames.push_back(std::move(copy));
    }
}

void TEffectGenerator::ResetStripesSettings()
{
    // Drops the option lists of both strip settings in every effect that has them.
    for (TEffect &effect : Effects)
        for (const char *name : {"StripesH", "StripesV"})
            if (auto it = effect.Settings.find(name); it != effect.Settings.end())
                it->second.Options.reset();
}

bool TEffectGenerator::Param(const char *name, int32_t &value, uint8_t &result) const
{
    const auto it = Creation->Params.find(name);
    if (it == Creation->Params.end()) {
        result = ercMissingParameter;
        return false;
    }
    value = it->second;
    return true;
}

bool TEffectGenerator::Setting(const char *name, int32_t &value, uint8_t &result) const
{
    const TEffectSettings *settings = Creation->Settings;
    // The null settings map is tested first, so the default iterator is never compared; a setting
    // that is present but has no chosen value counts as missing.
    const auto it = settings ? settings->find(name) : TEffectSettings::const_iterator();
    if (!settings || it == settings->end() || !it->second.Value) {
        result = ercMissingSetting;
        return false;
    }
    value = *it->second.Value;
    return true;
}

bool TEffectGenerator::StripCountFits(int32_t count, int span, uint8_t &result)
{
    // Refused rather than clamped: a count the display cannot split is no usable value.
    if (count < 1 || count > span) {
        result = ercMissingSetting;
        return false;
    }
    return true;
}

bool TEffectGenerator::FrameAccepted(uint8_t code, uint8_t &result)
{
    // The result is left alone on success, so an earlier failure code is not erased.
    if (code != ercSuccess)
        result = code;
    return code == ercSuccess;
}

bool TEffectGenerator::StripLayout(int32_t direction, int32_t across, int32_t down, bool columnsFirst,
                                   TStripLayout &layout, uint8_t &result) const
{
    if (direction < 0 || direction > 3)
        return false;
    // Direction 0 or 1 with columnsFirst gives columns across the width; direction 2 gives rows,
    // as does direction 0 without columnsFirst.
    layout.Columns = (direction <= 1) == columnsFirst;
    layout.Span = layout.Columns ? Width : Height;
    layout.Count = layout.Columns ? across : down;
    if (!StripCountFits(layout.Count, layout.Span, result))
        return false;
    // Integer division: a width of 100 split into 3 columns gives cells of 33, leaving 1 pixel
    // beyond Count * Size.
    layout.Size = layout.Span / layout.Count;
    return true;
}

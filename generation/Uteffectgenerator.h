#pragma once
// The frame generator: renders the effect chosen in Creation into frames of the display's size,
// keeps them in Frames until they are moved into a spot, and draws the live preview.
//
// Frames hold the display's pixels exactly (rows of Width * 3 bytes, blue, green, red, top row
// first), the layout of TBitmap24, so frames and bitmaps exchange rows with plain copies.
// Renderers are member functions, one per effect, each in a unit of its family; Generate picks
// one by the effect id. All calls come from the main thread.

#include "core/Utfrm.h"
#include "core/Utsizehelper.h"
#include "core/Utspot.h"
#include "generation/Uteffect.h"
#include "platform/TBitmap24.h"
#include "platform/TRandomSource.h"
#include "platform/TRect.h"
#include "platform/TTextLayer.h"
#include "platform/TTextMetrics.h"
#include "platform/TTextPainter.h"

#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QObject;

// The blend record of constant-alpha blending; renderers set the alpha before they blend.
struct TBlendFunction
{
    uint8_t BlendOp = 0;
    uint8_t BlendFlags = 0;
    uint8_t SourceConstantAlpha = 0;
    uint8_t AlphaFormat = 0;
};

class TEffectGenerator
{
public:
    using TFrameSource = std::function<void(QObject *)>;

    TEffectGenerator();
    ~TEffectGenerator();
    TEffectGenerator(const TEffectGenerator &) = delete;
    TEffectGenerator &operator=(const TEffectGenerator &) = delete;

    // Geometry and frames (the generator core).
    void SetDisplayGeometry(const TSizeHelper *size);
    void BuildCrossMask();
    // The bitmap must have the display's size and pixels the display's byte count; false, with
    // pixels unchanged, otherwise. On a cross display the mask's corners come out black.
    bool BitmapToFrameBits(const TBitmap24 &bitmap, TFramePixels &pixels);
    // The pixels must hold exactly the bitmap's byte count; false, with the bitmap unchanged,
    // otherwise.
    bool FrameBitsToBitmap(TBitmap24 &bitmap, const TFramePixels &pixels) const;
    uint8_t AddBitmapFrame(const TBitmap24 *bitmap, uint32_t timeMs);
    uint8_t AppendBitmapFrame(const TBitmap24 *bitmap, std::vector<TFrm> *frames, uint32_t timeMs);
    uint8_t AddFrameWithBitmap(const TBitmap24 *bitmap, TFrm *frame);
    TFrm NewFrame() const;
    bool AddFrame(const TFrm &frame);
    void Generate(uint8_t &result);
    void RenderPreview(TBitmap24 &target, const bool *rebuild = nullptr);
    void AddFramesToSpot(TSpot &spot, bool move);
    static void DuplicateSelectedFrames(TSpot &spot);
    void ResetStripesSettings();

    // The drawing toolkit shared by the renderers.
    void PrepareText();
    void PrepareTextBackground();
    void SizeBitmap(TBitmap24 &bitmap) const;
    static void SizeBitmapTo(TBitmap24 &bitmap, int width, int height);
    void FillBitmap(TBitmap24 &bitmap, const TEffectImageOptions &options) const;
    void PaintBackground(TBitmap24 &target);
    void PaintText(TBitmap24 &target);
    void PaintTextOnCanvas(TBitmap24 &target);
    void PaintTextInRect(TBitmap24 &target, const TRect &rect);
    void PaintTextGdiPlusAlpha(TGpGraphics &graphics, uint8_t alpha);
    void PaintTextGdiPlus(TGpGraphics &graphics);
    void PlacePicture(TBitmap24 &target, int placement);
    // LoadPicture into WorkBitmap; a picture that the inputs name and that does not load is
    // listed in UnreadPictures.
    bool LoadNamedPicture(const TEffectImageOptions &picture);
    void ShadowOffset(TRect &rect) const;
    void RenderTwoPictures(TBitmap24 &target, const bool *rebuild);
    void CrossFadeColumns(TBitmap24 *target, const TBitmap24 *first, const TBitmap24 *second, int start,
                          int width, bool horizontal);
    void RenderTextFrame(TBitmap24 *bitmap);

    // Checks shared by the renderers.
    // A strip or tile count that splits span pixels into cells at least one pixel wide; false,
    // with the result set to the missing-setting code, for a count below 1 or above span.
    static bool StripCountFits(int32_t count, int span, uint8_t &result);
    // How a strip renderer divides the display: Count cells of Size pixels along Span, side by
    // side when Columns, else one under another.
    struct TStripLayout
    {
        bool Columns = true;
        int Span = 0;
        int Count = 0;
        int Size = 0;
    };
    // Direction 0 and 1 split the width into "StripesH" columns when columnsFirst (else the
    // height into "StripesV" rows), 2 and 3 the other way. False for another direction, and
    // false with the missing-setting code for a count the span cannot take.
    bool StripLayout(int32_t direction, int32_t across, int32_t down, bool columnsFirst, TStripLayout &layout,
                     uint8_t &result) const;
    // The code of adding a frame; false, with the result set to it, when the frame was refused.
    static bool FrameAccepted(uint8_t code, uint8_t &result);

    // Renderers, one per effect id; each sets the result byte only on failure.
    void GenerateStatic(uint8_t &result);
    void GeneratePlasma(uint8_t &result);
    void GenerateBlink(uint8_t &result);
    void GenerateMove(uint8_t &result);
    void GenerateMoveInOut(uint8_t &result);
    void GenerateZoom(uint8_t &result);
    void GenerateShutters(uint8_t &result);
    void GenerateStripes(uint8_t &result);
    void GenerateFlare(uint8_t &result);
    void GenerateImageTransform(uint8_t &result);
    void GenerateReveal3(uint8_t &result);
    void GenerateReveal4(uint8_t &result);
    void GeneratePictures(uint8_t &result);
    void GeneratePicturesFromFlash(uint8_t &result);
    void GeneratePicturesFromMovie(uint8_t &result);
    void GenerateRotate(uint8_t &result);
    void GenerateTextReflect(uint8_t &result);
    void GenerateLasVegas(uint8_t &result);
    void GenerateWinter(uint8_t &result);
    void GenerateLaser(uint8_t &result);
    void GenerateRandomDisappear(uint8_t &result);
    void GenerateMosaic(uint8_t &result);

    // Layout of the anti-aliased text.
    TRectF GpTextRect;
    TRectF GpShadowRect;
    bool Cross = false;
    // The two-picture composite of the preview, rebuilt only on request.
    TBitmap24 TwoPictureBitmap;
    uint32_t TextFormat = dtCenter | dtNoClip;
    TBlendFunction Blend;
    int Width = 1;
    int Height = 1;
    TRect DisplayRect{0, 0, 1, 1};
    TRect TextRect;
    TRect ShadowRect;
    // Holds a loaded picture; its font is WorkFont, which every scratch bitmap draws with.
    TBitmap24 WorkBitmap;
    TFontSpec WorkFont;
    TBitmap24 BackgroundBitmap;
    TBitmap24 CrossMask;
    TBitmap24 MaskWork;
    const TSizeHelper *SizeRecord = nullptr; // the composition's; not owned
    std::vector<TFrm> Frames;
    // The pictures that the inputs of the last generation named and that could not be read, in
    // the order met. A generation of one picture or two fails for them (ercFileError); the
    // picture set leaves them out of its frames.
    QStringList UnreadPictures;
    std::vector<TEffect> Effects;
    // The main window's extractors of Flash and movie frames; called with a null argument.
    TFrameSource OnPicturesFromFlash;
    TFrameSource OnPicturesFromMovie;
    std::unique_ptr<TEffectCreationHelper> Creation;
    // Seams: tests fix the random sequence and the text metrics.
    std::unique_ptr<IRandomSource> Random;
    std::unique_ptr<ITextMetrics> Metrics;

private:
    // The cross mask's black corners on frame pixels of the display's size.
    void MaskFrameBits(TFramePixels &pixels) const;
    // PrepareText, which also loads the first picture for the picture content unless told not to.
    void PrepareTextAndPicture(bool loadPicture);
    // The text font with the text's quality, as the painting operations set it.
    void FixFontQuality();
    // The block of moving text lines: the widest line by the text's height times the lines.
    QSize MovingTextSize(const QStringList &lines) const;
    void DrawTextAndShadow(TBitmap24 &target, const TRect &textRect, const TRect &shadowRect);
    void DrawGdiPlusText(TGpGraphics &graphics);
    // The brushes of the anti-aliased text and its shadow in the text colours with this alpha.
    void SetTextAlpha(uint8_t alpha);
    // The value of a variant parameter; false, with the result set to the missing-parameter
    // code, when the variant has none of that name.
    bool Param(const char *name, int32_t &value, uint8_t &result) const;
    // The chosen value of an effect setting; false, with the result set to the missing-setting
    // code, when the effect has no such setting or no value was chosen.
    bool Setting(const char *name, int32_t &value, uint8_t &result) const;
    // The text of a generation is rasterised once and composed on every frame.
    TTextLayers m_textLayers;
    // Picture loading lets the window repaint between pictures; a generation started meanwhile
    // must not add to the frames in hand.
    bool LoadingPictures = false;
};

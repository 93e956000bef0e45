#pragma once
// What can be generated (an effect of the catalogue with its variants and settings) and what the
// operator asked for (the inputs of one generation).
//
// Captions are numbers of messages of LngMessages, read when shown, so a language switch
// relabels the catalogue without rebuilding it. The anti-aliased text objects (font, brushes,
// string format) are plain values here; the drawing code turns them into Qt fonts and pens.

#include "platform/TBitmap24.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QObject;

// Effect identifiers; the enumerator names are the catalogue keys. The gaps belong to no effect.
enum eEffectType : uint8_t
{
    eefStatic = 0,
    eefPlasma = 1,
    eefRotate = 2,
    eefPictures = 4,
    eefPicturesFromFlash = 5,
    eefPicturesFromMovie = 6,
    eefBlink = 7,
    eefMove = 8,
    eefMove_In_Out = 9,
    eefZoom = 10,
    eefShutters = 13,
    eefStripes = 15,
    eefFlare = 18,
    eefTextReflect = 25,
    eefLasVegas = 26,
    eefWinter = 27,
    eefLaser = 28,
    eefRandomDisappear = 29,
    eefManyLines = 30,
    eefMosaic = 31,
    eefReveal3 = 35,
    eefReveal4 = 36,
    eefImageTransform = 37
};

// Sources, as bits: an effect's content mask is the union of those it accepts.
enum eContentKind : uint8_t
{
    eckText = 1,
    eckPicture = 2,
    eckTwoLines = 8,
    eckTwoPictures = 16,
    eckFlash = 32,
    eckMovie = 64
};

// The editor a setting needs.
enum eEffectSettingType : uint8_t
{
    estColor = 0,
    estChoice = 1,
    estTextPlacement = 2,
    estSlider = 3
};

// A variant's named parameters ("Direction", "Show", ...).
using TEffectParams = std::map<std::string, int32_t>;

struct TEffectSetting
{
    eEffectSettingType Kind = estColor;
    int Caption = 0;
    // Null until the operator chooses; then the chosen integer (colour value, choice, position).
    std::optional<int32_t> Value;
    // The editor that the settings panel built for this setting; not owned, null in the catalogue.
    // Guarded: it reads null once the editor is gone, however it went.
    QPointer<QObject> Editor;
    // The integers a choice list offers, or a slider's minimum, initial position and maximum.
    std::optional<std::vector<int32_t>> Options;
};

// Keyed by the setting name ("StripesH", "StripesV", "TextPlacement", "Flare", "Transparency").
using TEffectSettings = std::map<std::string, TEffectSetting>;

struct TEffectVar
{
    QObject *Tile = nullptr; // the main window's tile of this variant; not owned
    int Caption = 0;
    TEffectParams Params;
};

struct TEffect
{
    eEffectType Id = eefStatic;
    int Caption = 0;
    QString Key;
    std::vector<TEffectVar> Variants;
    TEffectSettings Settings;
    uint8_t ContentMask = 0; // eContentKind bits; 0 for an effect with an editor of its own
    // The operator picks several pictures; they become the picture list, the first picture 1.
    bool PictureSet = false;

    // Empties everything but the caption, for building the next effect in the same record.
    void Clear();
};

struct TEffectImageOptions
{
    QString Path;
    // 0 fit height, 1 fit width, 2 stretch, 3 tile from the top left, 4 centre at natural size.
    uint8_t Placement = 4;
    uint32_t BackColor = 0x955901;
};

// Colour value (0x00BBGGRR) to ARGB (0xAARRGGBB).
constexpr uint32_t ColorToArgb(uint32_t color, uint8_t alpha = 0xFF)
{
    return (uint32_t(alpha) << 24) | ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
}

enum eFontStyle : uint8_t
{
    efsBold = 1,
    efsItalic = 2,
    efsUnderline = 4,
    efsStrikeOut = 8
};

// Font of the anti-aliased text, its size in points.
struct TGpFont
{
    QString Family = QStringLiteral("Tahoma");
    float SizePoints = 8.0f;
    int32_t Style = 0; // eFontStyle bits
    bool operator==(const TGpFont &) const = default;
};

struct TGpSolidBrush
{
    uint32_t Argb = 0xFF000000;
};

enum eGpStringAlignment : uint8_t
{
    egaNear = 0,
    egaCenter = 1,
    egaFar = 2
};

// Layout of the anti-aliased text; it is never trimmed.
struct TGpStringFormat
{
    static constexpr int32_t NoWrapNoClip = 0x5000;
    int32_t Flags = NoWrapNoClip;
    eGpStringAlignment Alignment = egaNear;
};

// One text input: the panel's fields, then the render state the generator keeps with it.
// Editors bind to it by reference, so it is never copied.
struct TEffectTextOptions
{
    QString Text; // lines separated by CR LF
    QString Note; // kept empty
    uint32_t TextLength = 0;
    uint32_t BackColor1 = 0x955901;
    uint32_t BackColor2 = 0x462A01;
    uint32_t TextColor = 0xFFFFFF;
    uint32_t ShadowColor = 0;
    uint8_t GradientDirection = 1; // 0 left to right, 1 top to bottom
    bool Shadow = true;
    QString FontName = QStringLiteral("Tahoma");
    int32_t FontSize = 8;
    uint8_t FontStyle = 0; // eFontStyle bits
    uint8_t SizeMode = 0;  // 0 automatic, 1 fit width, 2 fit height, 3 FontSize
    uint8_t TextPlacement = 4;
    uint8_t ShadowDirection = 2;
    uint8_t Quality = 4;        // font quality: 3 aliased, 4 anti-aliased, 5 sub-pixel (drawn greyscale)
    uint8_t BackgroundKind = 0; // 0 gradient, 1 colour, 2 picture, 3 chosen frame
    TEffectImageOptions BackgroundPicture;
    int32_t OffsetX = 0;
    int32_t OffsetY = 0;

    TGpFont GpFont;
    int32_t GpFontStyle = 0;
    uint32_t TextArgb = ColorToArgb(0xFFFFFF);
    TGpSolidBrush TextBrush{ColorToArgb(0xFFFFFF)};
    uint32_t ShadowArgb = ColorToArgb(0);
    TGpSolidBrush ShadowBrush{ColorToArgb(0)};
    TGpStringFormat GpFormat;
    TBitmap24 FrameBackground;

    TEffectTextOptions() = default;
    TEffectTextOptions(const TEffectTextOptions &) = delete;
    TEffectTextOptions &operator=(const TEffectTextOptions &) = delete;
};

// The inputs of one generation; the generator owns the one instance, editors bind to it.
struct TEffectCreationHelper
{
    TEffectParams Params;
    TEffectSettings *Settings = nullptr; // the chosen effect's settings in the catalogue
    uint8_t ContentKind = eckText;       // one eContentKind value, 0 for none
    eEffectType EffectId = eefStatic;
    int32_t VariantIndex = 0;
    TEffectTextOptions Text1; // the only text input the generator reads
    TEffectTextOptions Text2;
    bool PictureSet = false;
    TEffectImageOptions Picture1; // also the Flash or movie file
    TEffectImageOptions Picture2;
    QStringList Pictures;

    TEffectCreationHelper() = default;
    TEffectCreationHelper(const TEffectCreationHelper &) = delete;
    TEffectCreationHelper &operator=(const TEffectCreationHelper &) = delete;
};

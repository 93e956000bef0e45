#pragma once
// The rules of a display's kind, module type and size as the kind-and-size form applies them: the
// fixed shape of a cross, the module count and surface it shows, the board limit and the checks
// of Confirm. The first-run question, the composition settings and the new-display wizard use
// the same rules through that form.

#include <QString>
#include <cstdint>

// More boards than this on one display are more than a controller drives.
inline constexpr int KindSizeBoardLimit = 128;
// The size fields take up to three digits.
inline constexpr int KindSizeMaxModules = 999;

// A cross is always 3 modules wide; the tall shape (module types 0, 1 and 4, and while no type is
// chosen) is 6 modules high, the others 3.
inline constexpr int CrossWidth = 3;
int CrossHeight(uint8_t boardType);

// The number a size field holds, 1 when it holds no whole number.
int SizeFieldValue(const QString &text);
// A size field holds a whole number of modules from 1 to KindSizeMaxModules.
bool IsValidSizeField(const QString &text);

// Modules of the display as the form shows them; 0 while no kind is chosen.
int ModuleCount(uint8_t kind, int width, int height, uint8_t boardType);
// Surface of one face in square metres, in single precision as it is shown; 0 without a module
// type or a kind.
float DisplaySurface(uint8_t kind, int width, int height, uint8_t boardType);
// Boards the controller drives for a rectangle (both faces of a two-sided one); 0 for a cross and
// while no kind is chosen, which the limit does not apply to.
uint64_t RectangleBoardCount(uint8_t kind, int width, int height, uint8_t boardType);
bool BoardLimitExceeded(uint8_t kind, int width, int height, uint8_t boardType);

enum class eKindSizeField
{
    None,
    BoardType,
    Width,
    Height
};

struct TKindSizeCheck
{
    int Message = 0; // 0 when the values pass, else the message to show
    eKindSizeField Field = eKindSizeField::None;
    bool Passed() const { return Message == 0; }
};

// The checks of Confirm, in order: a module type, the width, the height, the board limit.
TKindSizeCheck CheckKindAndSize(uint8_t kind, const QString &widthText, const QString &heightText,
                                uint8_t boardType);

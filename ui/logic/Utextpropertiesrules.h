#pragma once
// The rules of the text properties panel that need no widget: the size box, the style bits, the
// font that a record names and the frame behind the text.

#include "platform/TBitmap24.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

class TComposition;

namespace TextProperties {
// The range the minus and plus buttons step through, and that a typed size is reported in.
inline constexpr int MinFontSize = 6;
inline constexpr int MaxFontSize = 128;
// Stored for a size box whose text is no number.
inline constexpr int UnreadableFontSize = 8;
// Installed with the program's test fonts; the families of other systems fall back to it.
inline const QString FallbackFamily = QStringLiteral("DejaVu Sans");
} // namespace TextProperties

// The size stored from the size box: its integer, or UnreadableFontSize when it is no number.
// Not clamped: the generator decides how a size outside the buttons' range is used.
int StoredFontSize(const QString &text);
// A typed size reaches the owner only when it lies in the buttons' range.
bool FontSizeReported(const QString &text);
// The size after one step of the minus (-1) or plus (+1) button; none when the box holds no
// number or the step would leave the buttons' range.
std::optional<int> SteppedFontSize(const QString &text, int step);

// The styles with one bit set or cleared (bold 1, italic 2, underline 4, strike-out 8).
uint8_t WithFontStyle(uint8_t styles, uint8_t bit, bool on);

// The family a font list shows for a wanted name: the installed spelling of that name (names are
// matched without regard to case), else the fallback family, else the first installed family.
// Never empty: with nothing installed the wanted name, or the fallback, stays.
QString InstalledFontFamily(const QString &wanted, const QStringList &families);

// The picture behind the text for the "selected frame" background: the composition's pixel size,
// black, with the pixels of the current spot's frame at its selection anchor when there is one and
// it holds exactly the display's pixels.
TBitmap24 SelectedFrameBackground(const TComposition &composition);

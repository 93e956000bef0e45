/*
 * Reads the size box through one parser that gives no value for text that is not an integer, so
 * storing, reporting and stepping agree on what a number is. The other functions set style bits,
 * find a font family in an installed list, and copy the current frame's pixels to lie under the
 * text.
 */
#include "ui/logic/Utextpropertiesrules.h"

#include "core/Utcomposition.h"

#include <cstring>

using namespace TextProperties;

namespace {
std::optional<int> SizeOf(const QString &text)
{
    bool ok = false;
    const int size = text.toInt(&ok);
    return ok ? std::optional<int>(size) : std::nullopt;
}
} // namespace

int StoredFontSize(const QString &text)
{
    return SizeOf(text).value_or(UnreadableFontSize);
}

bool FontSizeReported(const QString &text)
{
    const std::optional<int> size = SizeOf(text);
    return size && *size >= MinFontSize && *size <= MaxFontSize;
}

std::optional<int> SteppedFontSize(const QString &text, int step)
{
    const std::optional<int> size = SizeOf(text);
    // A step is refused only at the edge it would cross. At 6, minus gives none but plus gives 7.
    // A size already outside the range, such as 200, still steps down to 199.
    if (!size || (step < 0 && *size <= MinFontSize) || (step > 0 && *size >= MaxFontSize))
        return std::nullopt;
    return *size + step;
}

uint8_t WithFontStyle(uint8_t styles, uint8_t bit, bool on)
{
    return on ? uint8_t(styles | bit) : uint8_t(styles & ~bit);
}

QString InstalledFontFamily(const QString &wanted, const QStringList &families)
{
    // The wanted name is searched before the fallback, so an installed wanted family wins even
    // when the fallback is installed too.
    for (const QString &name : {wanted, FallbackFamily})
        for (const QString &family : families)
            if (family.compare(name, Qt::CaseInsensitive) == 0)
                return family;
    if (!families.isEmpty())
        return families.first();
    return wanted.isEmpty() ? FallbackFamily : wanted;
}

TBitmap24 SelectedFrameBackground(const TComposition &composition)
{
    const TSizeHelper &size = composition.Size;
    TBitmap24 bitmap(size.PixelWidth, size.PixelHeight);
    const int spot = composition.CurrentSpot;
    // Without a valid current spot, or a valid anchor, the black bitmap is returned.
    if (spot < 0 || spot >= composition.GetSpotCount())
        return bitmap;
    const std::vector<TFrm> &frames = composition.Spots[size_t(spot)].Frames;
    const int anchor = composition.Spots[size_t(spot)].SelectionAnchor;
    if (anchor < 0 || anchor >= int(frames.size()))
        return bitmap;
    // A frame read from a file keeps what was stored; one of another size leaves it black.
    const TFrm &frame = frames[size_t(anchor)];
    if (!frame.Pixels.empty() && frame.Pixels.size() == bitmap.ByteCount())
        std::memcpy(bitmap.Bits(), frame.Pixels.data(), frame.Pixels.size());
    return bitmap;
}

/*
 * Implements the clipped copies, fills, gradient and orientation. The copy operations share
 * ForEachClippedRow, which clips once with ClipCopy and passes each row pair to a small lambda per
 * operation. The fills clip their rectangle with ClipRect instead. FillRect writes one row and
 * copies it downwards, a pattern the horizontal gradient repeats, and Orient writes into a new
 * bitmap that then replaces the old one.
 */
#include "platform/TBitmapOps.h"

#include <algorithm>
#include <cstring>

bool ClipCopy(TClip &c, int targetW, int targetH, int sourceW, int sourceH)
{
    // Moving an edge in moves the same edge of the other area.
    const int left = std::max({0, -c.dx, -c.sx});
    const int top = std::max({0, -c.dy, -c.sy});
    // Example: dx = -3, sx = 5, w = 10 gives left = 3, so dx becomes 0, sx 8 and w 7, before w is
    // cut to what fits inside both right edges.
    c.dx += left;
    c.sx += left;
    c.w -= left;
    c.dy += top;
    c.sy += top;
    c.h -= top;
    c.w = std::min({c.w, targetW - c.dx, sourceW - c.sx});
    c.h = std::min({c.h, targetH - c.dy, sourceH - c.sy});
    // A negative size, or an area wholly outside either bitmap, leaves w or h at zero or below.
    return c.w > 0 && c.h > 0;
}

namespace {
TRect ClipRect(const TBitmap24 &target, const TRect &r)
{
    // Filled areas are half-open: columns Left to Right - 1 and rows Top to Bottom - 1.
    return {std::max(r.Left, 0), std::max(r.Top, 0), std::min(r.Right, target.Width()),
            std::min(r.Bottom, target.Height())};
}
} // namespace

void FillRect(TBitmap24 &target, const TRect &r, uint32_t color)
{
    const TRect c = ClipRect(target, r);
    if (c.Width() <= 0 || c.Height() <= 0)
        return;
    // The colour value's bytes in the stored blue, green, red order.
    const uint8_t pixel[3] = {uint8_t(color >> 16), uint8_t(color >> 8), uint8_t(color)};
    uint8_t *first = target.Row(c.Top) + c.Left * 3;
    for (int x = 0; x < c.Width(); ++x)
        std::memcpy(first + x * 3, pixel, 3);
    for (int y = c.Top + 1; y < c.Bottom; ++y)
        std::memcpy(target.Row(y) + c.Left * 3, first, size_t(c.Width()) * 3);
}

void CopyRect(TBitmap24 &target, int dx, int dy, const TBitmap24 &source, int sx, int sy, int w, int h)
{
    ForEachClippedRow(target, dx, dy, source, sx, sy, w, h,
                      [](uint8_t *out, const uint8_t *in, int n) { std::memmove(out, in, size_t(n) * 3); });
}

void AndRect(TBitmap24 &target, int dx, int dy, const TBitmap24 &source, int sx, int sy, int w, int h)
{
    ForEachClippedRow(target, dx, dy, source, sx, sy, w, h, [](uint8_t *out, const uint8_t *in, int n) {
        for (int i = 0; i < n * 3; ++i)
            out[i] &= in[i];
    });
}

void CopyKeyed(TBitmap24 &target, int dx, int dy, const TBitmap24 &source, int sx, int sy, int w, int h,
               uint32_t key)
{
    // Splitting the key once lets each pixel be compared as three stored bytes.
    const uint8_t kb = uint8_t(key >> 16), kg = uint8_t(key >> 8), kr = uint8_t(key);
    ForEachClippedRow(target, dx, dy, source, sx, sy, w, h, [&](uint8_t *out, const uint8_t *in, int n) {
        for (int x = 0; x < n; ++x, in += 3, out += 3)
            if (in[0] != kb || in[1] != kg || in[2] != kr)
                std::memcpy(out, in, 3);
    });
}

void GradientFill(TBitmap24 &target, const TRect &r, uint32_t c1, uint32_t c2, bool horizontal)
{
    const TRect c = ClipRect(target, r);
    if (c.Width() <= 0 || c.Height() <= 0)
        return;
    // n comes from the unclipped r, so a partly hidden gradient keeps its scale and shows its
    // matching middle part.
    const int n = horizontal ? r.Width() : r.Height();
    auto step = [&](int i) {
        uint32_t color = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            const int a = (c1 >> shift) & 0xFF, b = (c2 >> shift) & 0xFF;
            // Example: n = 5, channels 0 and 255, i = 2 gives (0 + 510 + 2) / 4 = 128; n <= 1
            // takes c1 alone, which avoids a zero divisor.
            const int v = n <= 1 ? a : (a * (n - 1 - i) + b * i + (n - 1) / 2) / (n - 1);
            color |= uint32_t(v) << shift;
        }
        return color;
    };
    if (horizontal) {
        // Only the top row is filled column by column; the rows below are copies of it.
        for (int x = c.Left; x < c.Right; ++x)
            FillRect(target, {x, c.Top, x + 1, c.Top + 1}, step(x - r.Left));
        for (int y = c.Top + 1; y < c.Bottom; ++y)
            std::memcpy(target.Row(y) + c.Left * 3, target.Row(c.Top) + c.Left * 3, size_t(c.Width()) * 3);
    } else {
        for (int y = c.Top; y < c.Bottom; ++y)
            FillRect(target, {c.Left, y, c.Right, y + 1}, step(y - r.Top));
    }
}

void Orient(TBitmap24 &bitmap, int orientation)
{
    if (orientation < 2 || orientation > 8 || bitmap.IsEmpty())
        return;
    // Shown pixel (x, y) is stored at (x, y), or at (y, x) when turned, each coordinate counted
    // from the far edge where mirrored.
    const bool turned = orientation >= 5;
    const bool fromRight = orientation == 2 || orientation == 3 || orientation == 7 || orientation == 8;
    const bool fromBottom = orientation == 3 || orientation == 4 || orientation == 6 || orientation == 7;
    const int64_t w = bitmap.Width(), h = bitmap.Height();
    TBitmap24 shown(int(turned ? h : w), int(turned ? w : h));
    // The step through the stored pixels for one shown pixel to the right.
    const int64_t step = turned ? (fromBottom ? -w : w) : (fromRight ? -1 : 1);
    const uint8_t *stored = bitmap.Bits();
    for (int64_t y = 0; y < shown.Height(); ++y) {
        int64_t from = turned ? (fromBottom ? (h - 1) * w : 0) + (fromRight ? w - 1 - y : y)
                              : (fromBottom ? h - 1 - y : y) * w + (fromRight ? w - 1 : 0);
        uint8_t *out = shown.Row(int(y));
        for (int x = 0; x < shown.Width(); ++x, from += step)
            std::copy_n(stored + from * 3, 3, out + x * 3);
    }
    // Earlier Image() views stop being valid here, as after a resize.
    bitmap = std::move(shown);
}

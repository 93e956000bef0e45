#include "platform/TBitmapLine.h"

#include <algorithm>
#include <cstdlib>

namespace {
// a / n rounded to the nearest integer, a half towards zero; n > 0.
int RoundedRatio(int a, int n)
{
    const int magnitude = (2 * std::abs(a) + n - 1) / (2 * n);
    return a < 0 ? -magnitude : magnitude;
}
} // namespace

void DrawLine(TBitmap24 &target, int x0, int y0, int x1, int y1, uint32_t color)
{
    const int dx = x1 - x0, dy = y1 - y0;
    const int n = std::max(std::abs(dx), std::abs(dy));
    for (int i = 0; i < n; ++i)
        target.SetPixel(x0 + RoundedRatio(i * dx, n), y0 + RoundedRatio(i * dy, n), color);
}

#include "platform/TBitmapStretch.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {
struct TSpan
{
    int first, count;
};

// The source boxes of the target positions [from, to) of an area of dn mapped from sn.
std::vector<TSpan> Spans(int from, int to, int dn, int sn)
{
    std::vector<TSpan> spans;
    spans.reserve(size_t(std::max(0, to - from)));
    for (int i = from; i < to; ++i) {
        const int a = int(int64_t(i) * sn / dn);
        const int b = int(int64_t(i + 1) * sn / dn);
        spans.push_back({a, std::max(1, b - a)});
    }
    return spans;
}
} // namespace

void StretchRect(TBitmap24 &target, int dx, int dy, int dw, int dh, const TBitmap24 &source, int sx, int sy,
                 int sw, int sh, eStretchMode mode)
{
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0)
        return;
    // A source area partly outside the source keeps its scale; its outside part draws nothing.
    const int sx0 = std::max(sx, 0), sy0 = std::max(sy, 0);
    const int sx1 = std::min(sx + sw, source.Width()), sy1 = std::min(sy + sh, source.Height());
    if (sx1 <= sx0 || sy1 <= sy0)
        return;
    const int x0 = std::max(dx, 0), x1 = std::min(dx + dw, target.Width());
    const int y0 = std::max(dy, 0), y1 = std::min(dy + dh, target.Height());
    if (x1 <= x0 || y1 <= y0)
        return;
    const std::vector<TSpan> cols = Spans(x0 - dx, x1 - dx, dw, sw);
    const std::vector<TSpan> rows = Spans(y0 - dy, y1 - dy, dh, sh);
    // Only the source columns that the visible target columns read are summed.
    const int cx0 = std::max(sx + cols.front().first, sx0);
    const int cx1 = std::min(sx + cols.back().first + cols.back().count, sx1);
    std::vector<uint32_t> sums;
    for (int y = y0; y < y1; ++y) {
        const TSpan rs = rows[size_t(y - y0)];
        const int ra = std::max(sy + rs.first, sy0), rb = std::min(sy + rs.first + rs.count, sy1);
        if (rb <= ra)
            continue;
        uint8_t *out = target.Row(y);
        if (mode == eStretchMode::Nearest) {
            const uint8_t *in = source.Row(ra);
            for (int x = x0; x < x1; ++x) {
                const int c = sx + cols[size_t(x - x0)].first;
                if (c >= sx0 && c < sx1)
                    std::memcpy(out + x * 3, in + c * 3, 3);
            }
            continue;
        }
        // Column sums of the box rows, then the mean of each column box.
        if (cx1 <= cx0)
            continue;
        sums.assign(size_t(cx1 - cx0) * 3, 0);
        for (int r = ra; r < rb; ++r) {
            const uint8_t *in = source.Row(r) + cx0 * 3;
            for (size_t i = 0; i < sums.size(); ++i)
                sums[i] += in[i];
        }
        for (int x = x0; x < x1; ++x) {
            const TSpan cs = cols[size_t(x - x0)];
            const int ca = std::max(sx + cs.first, cx0), cb = std::min(sx + cs.first + cs.count, cx1);
            if (cb <= ca)
                continue;
            const uint32_t n = uint32_t(cb - ca) * uint32_t(rb - ra);
            for (int ch = 0; ch < 3; ++ch) {
                uint32_t s = 0;
                for (int c = ca; c < cb; ++c)
                    s += sums[size_t(c - cx0) * 3 + ch];
                out[x * 3 + ch] = uint8_t((s + n / 2) / n);
            }
        }
    }
}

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
    // A box of one pixel is its own mean.
    if (sw <= dw && sh <= dh)
        mode = eStretchMode::Nearest;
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
    if (cx1 <= cx0)
        return;
    // Each visible target column's source columns inside [cx0, cx1), as a first and a count (0
    // draws nothing); Nearest takes the box's first column only when it lies inside.
    std::vector<TSpan> boxes(cols.size());
    for (size_t i = 0; i < cols.size(); ++i) {
        const int c = sx + cols[i].first;
        const int ca = std::max(c, cx0), cb = std::min(c + cols[i].count, cx1);
        if (mode == eStretchMode::Nearest)
            boxes[i] = {c - cx0, c >= cx0 && c < cx1 ? 1 : 0};
        else
            boxes[i] = {ca - cx0, std::max(0, cb - ca)};
    }
    std::vector<uint32_t> sums;
    uint32_t lastCount = 0;
    uint64_t reciprocal = 0;
    for (int y = y0; y < y1; ++y) {
        const TSpan rs = rows[size_t(y - y0)];
        const int ra = std::max(sy + rs.first, sy0), rb = std::min(sy + rs.first + rs.count, sy1);
        if (rb <= ra)
            continue;
        uint8_t *out = target.Row(y) + x0 * 3;
        if (mode == eStretchMode::Nearest) {
            const uint8_t *in = source.Row(ra) + cx0 * 3;
            for (size_t i = 0; i < boxes.size(); ++i)
                if (boxes[i].count > 0) {
                    const uint8_t *p = in + boxes[i].first * 3;
                    out[i * 3] = p[0];
                    out[i * 3 + 1] = p[1];
                    out[i * 3 + 2] = p[2];
                }
            continue;
        }
        // Column sums of the box rows, then the mean of each column box.
        sums.assign(size_t(cx1 - cx0) * 3, 0);
        for (int r = ra; r < rb; ++r) {
            const uint8_t *in = source.Row(r) + cx0 * 3;
            for (size_t i = 0; i < sums.size(); ++i)
                sums[i] += in[i];
        }
        for (size_t i = 0; i < boxes.size(); ++i) {
            const TSpan box = boxes[i];
            if (box.count == 0)
                continue;
            const uint32_t n = uint32_t(box.count) * uint32_t(rb - ra);
            // v / n for the v below 256 * n that occur: exact by a 32-bit reciprocal while
            // n * n < 2^24, by division beyond.
            if (n != lastCount) {
                lastCount = n;
                reciprocal = n < 4096 ? (uint64_t(1) << 32) / n + 1 : 0;
            }
            const uint32_t *column = sums.data() + size_t(box.first) * 3;
            for (int ch = 0; ch < 3; ++ch) {
                uint32_t s = 0;
                for (int c = 0; c < box.count; ++c)
                    s += column[size_t(c) * 3 + ch];
                const uint32_t v = s + n / 2;
                out[i * 3 + ch] = uint8_t(reciprocal ? (v * reciprocal) >> 32 : v / n);
            }
        }
    }
}

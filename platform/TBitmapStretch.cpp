#include "platform/TBitmapStretch.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {
struct TSpan
{
    int first, count;
};

// floor(i * sn / dn) for i = from, from + 1, ... (from >= 0): one division, then steps.
class TBoxWalk
{
public:
    TBoxWalk(int from, int dn, int sn)
        : m_dn(dn), m_step(sn / dn), m_rest(sn % dn), m_at(int(int64_t(from) * sn / dn)),
          m_left(int(int64_t(from) * sn % dn))
    {
    }
    int At() const { return m_at; }
    void Next()
    {
        m_at += m_step;
        m_left += m_rest;
        if (m_left >= m_dn) {
            m_left -= m_dn;
            ++m_at;
        }
    }

private:
    int m_dn, m_step, m_rest, m_at, m_left;
};

// The source box of target position i of an area of dn mapped from sn.
TSpan SpanAt(int i, int dn, int sn)
{
    const int a = int(int64_t(i) * sn / dn);
    const int b = int(int64_t(i + 1) * sn / dn);
    return {a, std::max(1, b - a)};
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
    // Only the source columns that the visible target columns read are summed.
    const TSpan first = SpanAt(x0 - dx, dw, sw), last = SpanAt(x1 - 1 - dx, dw, sw);
    const int cx0 = std::max(sx + first.first, sx0);
    const int cx1 = std::min(sx + last.first + last.count, sx1);
    if (cx1 <= cx0)
        return;
    auto sourceRow = [&, rows = TBoxWalk(y0 - dy, dh, sh)](int &ra, int &rb) mutable {
        const int a = rows.At();
        rows.Next();
        const int b = std::max(a + 1, rows.At());
        ra = std::max(sy + a, sy0);
        rb = std::min(sy + b, sy1);
        return rb > ra;
    };
    if (mode == eStretchMode::Nearest && sw == dw) {
        // Columns map one to one: each row is a plain copy of the columns that lie inside.
        const int from = std::max(x0, cx0 - sx + dx), to = std::min(x1, cx1 - sx + dx);
        if (to <= from)
            return;
        for (int y = y0; y < y1; ++y) {
            int ra, rb;
            if (sourceRow(ra, rb))
                std::memcpy(target.Row(y) + from * 3, source.Row(ra) + (sx + from - dx) * 3,
                            size_t(to - from) * 3);
        }
        return;
    }
    // Each visible target column's source columns inside [cx0, cx1), as a first and a count (0
    // draws nothing); Nearest takes the box's first column only when it lies inside.
    std::vector<TSpan> boxes(size_t(x1 - x0));
    TBoxWalk cols(x0 - dx, dw, sw);
    for (TSpan &box : boxes) {
        const int a = cols.At();
        cols.Next();
        const int c = sx + a, cb = std::min(sx + std::max(a + 1, cols.At()), cx1);
        const int ca = std::max(c, cx0);
        if (mode == eStretchMode::Nearest)
            box = {c - cx0, c >= cx0 && c < cx1 ? 1 : 0};
        else
            box = {ca - cx0, std::max(0, cb - ca)};
    }
    std::vector<uint32_t> sums;
    uint32_t lastCount = 0;
    uint64_t reciprocal = 0;
    for (int y = y0; y < y1; ++y) {
        int ra, rb;
        if (!sourceRow(ra, rb))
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

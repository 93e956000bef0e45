/*
 * Encodes frames of one size into an animated GIF that loops for ever. AddFrame only collects the
 * frames with their delays; Encode does the work. It counts every colour of every frame and builds
 * one shared palette of at most 256 entries: the exact colours when there are few enough, else a
 * median cut. It then maps each colour to its nearest entry and writes each frame after the first
 * as only the rectangle that changed, LZW-packed. Save encodes and hands the bytes to
 * SaveFileSafely.
 */
#include "platform/TGifWriter.h"

#include "platform/TSafeSave.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace {
constexpr int PaletteSize = 256;
constexpr int MinCodeSize = 8;
// With 8-bit indices, code 256 clears the table and 257 ends the data; new strings start at 258.
constexpr int ClearCode = 1 << MinCodeSize;
// Codes are at most 12 bits wide, so 4095 is the last table entry before a clear.
constexpr int MaxCode = 4095;

// A pixel as 0x00RRGGBB.
uint32_t PixelAt(const TBitmap24 &bitmap, int x, int y)
{
    const uint8_t *p = bitmap.Row(y) + 3 * x;
    // The row's third byte goes to the top position and the first to the bottom.
    return (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
}

int Channel(uint32_t rgb, int c)
{
    // c is 0, 1, 2 for the top, middle and low byte: Channel(0x123456, 1) is 0x34.
    return int((rgb >> (16 - 8 * c)) & 0xFF);
}

struct TColorCount
{
    uint32_t Rgb;
    uint64_t Count;
};

// Median cut: the box with the widest channel is split at the median of its pixels along that
// channel until there are as many boxes as palette entries; each box gives its mean colour.
std::vector<uint32_t> MedianCut(std::vector<TColorCount> colors)
{
    struct TBox
    {
        size_t Begin, End;
    };
    const auto widest = [&colors](const TBox &box, int &channel) {
        int best = -1;
        for (int c = 0; c < 3; ++c) {
            int lo = 255, hi = 0;
            for (size_t i = box.Begin; i < box.End; ++i) {
                lo = std::min(lo, Channel(colors[i].Rgb, c));
                hi = std::max(hi, Channel(colors[i].Rgb, c));
            }
            if (hi - lo > best) {
                best = hi - lo;
                channel = c;
            }
        }
        return best;
    };
    std::vector<TBox> boxes{{0, colors.size()}};
    while (boxes.size() < PaletteSize) {
        int bestWidth = 0, bestChannel = 0;
        size_t bestBox = boxes.size();
        for (size_t b = 0; b < boxes.size(); ++b) {
            int channel = 0;
            // A box of one colour has nothing to split and scores 0.
            const int width = boxes[b].End - boxes[b].Begin > 1 ? widest(boxes[b], channel) : 0;
            if (width > bestWidth) {
                bestWidth = width;
                bestChannel = channel;
                bestBox = b;
            }
        }
        // Reached only when every box holds a single colour; colours are distinct, so with more
        // than 256 of them the loop always makes 256 boxes.
        if (bestBox == boxes.size())
            break;
        const TBox box = boxes[bestBox];
        const auto first = colors.begin() + std::ptrdiff_t(box.Begin),
                   last = colors.begin() + std::ptrdiff_t(box.End);
        std::sort(first, last, [bestChannel](const TColorCount &a, const TColorCount &b) {
            return Channel(a.Rgb, bestChannel) < Channel(b.Rgb, bestChannel);
        });
        uint64_t total = 0, half = 0;
        for (auto it = first; it != last; ++it)
            total += it->Count;
        // The split falls where the pixel count first reaches half, and never past the last
        // colour, so both halves keep at least one. Counts 5, 1, 1, 1 (total 8) stop at the first
        // colour: the boxes get one colour and three.
        size_t split = box.Begin + 1;
        for (size_t i = box.Begin; i + 1 < box.End; ++i) {
            half += colors[i].Count;
            split = i + 1;
            if (2 * half >= total)
                break;
        }
        boxes[bestBox] = {box.Begin, split};
        boxes.push_back({split, box.End});
    }
    std::vector<uint32_t> palette;
    for (const TBox &box : boxes) {
        uint64_t sum[3] = {0, 0, 0}, count = 0;
        for (size_t i = box.Begin; i < box.End; ++i) {
            for (int c = 0; c < 3; ++c)
                sum[c] += uint64_t(Channel(colors[i].Rgb, c)) * colors[i].Count;
            count += colors[i].Count;
        }
        uint32_t rgb = 0;
        for (int c = 0; c < 3; ++c)
            rgb |= uint32_t((sum[c] + count / 2) / count) << (16 - 8 * c);
        palette.push_back(rgb);
    }
    return palette;
}

int Nearest(const std::vector<uint32_t> &palette, uint32_t rgb)
{
    int best = 0;
    int bestDistance = INT32_MAX;
    for (size_t i = 0; i < palette.size(); ++i) {
        int d = 0;
        for (int c = 0; c < 3; ++c) {
            const int delta = Channel(palette[i], c) - Channel(rgb, c);
            // Squared distance in RGB; its largest value, 3 × 255², fits an int. On a tie the
            // earlier entry wins.
            d += delta * delta;
        }
        if (d < bestDistance) {
            bestDistance = d;
            best = int(i);
        }
    }
    return best;
}

// Codes of variable width, packed from the lowest bit up.
class TBitPacker
{
public:
    void Put(int code, int width)
    {
        // Width never exceeds 12 and fewer than 8 bits stay pending, so the 64-bit buffer cannot
        // overflow.
        m_bits |= uint64_t(code) << m_count;
        m_count += width;
        while (m_count >= 8) {
            m_out.append(char(m_bits & 0xFF));
            m_bits >>= 8;
            m_count -= 8;
        }
    }
    QByteArray Finish()
    {
        // The last partial byte is padded with zero bits.
        if (m_count > 0)
            m_out.append(char(m_bits & 0xFF));
        m_bits = 0;
        m_count = 0;
        return m_out;
    }

private:
    QByteArray m_out;
    uint64_t m_bits = 0;
    int m_count = 0;
};

QByteArray LzwEncode(const std::vector<uint8_t> &indices)
{
    TBitPacker out;
    std::unordered_map<uint32_t, int> dictionary;
    int codeSize = MinCodeSize + 1;
    int lastCode = ClearCode + 1; // the end code; new entries follow it
    out.Put(ClearCode, codeSize);
    int current = -1;
    for (const uint8_t index : indices) {
        if (current < 0) {
            current = index;
            continue;
        }
        // The current code fits 12 bits, so code plus next index form a unique 20-bit key for the
        // string extended by one index.
        const uint32_t key = (uint32_t(current) << 8) | index;
        if (const auto it = dictionary.find(key); it != dictionary.end()) {
            current = it->second;
            continue;
        }
        out.Put(current, codeSize);
        dictionary.emplace(key, ++lastCode);
        // The reader widens its codes as soon as the table needs the next bit.
        if (lastCode >= (1 << codeSize))
            ++codeSize;
        // Once the table is full, a clear code at the current width starts it again at 9 bits.
        if (lastCode == MaxCode) {
            out.Put(ClearCode, codeSize);
            dictionary.clear();
            codeSize = MinCodeSize + 1;
            lastCode = ClearCode + 1;
        }
        current = index;
    }
    // An empty input writes only the clear and end codes.
    if (current >= 0)
        out.Put(current, codeSize);
    out.Put(ClearCode + 1, codeSize);
    return out.Finish();
}

void PutWord(QByteArray &out, int value)
{
    // Little-endian 16 bits: 300 gives 0x2C, 0x01.
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

// The image data as sub-blocks of at most 255 bytes, ended by an empty block.
void PutSubBlocks(QByteArray &out, const QByteArray &data)
{
    // 600 bytes go out as blocks of 255, 255 and 90, then the empty block.
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const qsizetype n = std::min<qsizetype>(255, data.size() - at);
        out.append(char(n));
        out.append(data.constData() + at, n);
    }
    out.append(char(0));
}

struct TRegion
{
    int Left = 0, Top = 0, Width = 0, Height = 0;
};

// The rectangle where the frames differ; empty when they are equal.
TRegion ChangedRegion(const std::vector<uint8_t> &before, const std::vector<uint8_t> &after, int width,
                      int height)
{
    // Indices are compared, so two colours mapped to the same palette entry count as unchanged.
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (before[size_t(y) * width + x] != after[size_t(y) * width + x]) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0)
        return {};
    return {left, top, right - left + 1, bottom - top + 1};
}
} // namespace

bool TGifWriter::AddFrame(const TBitmap24 &frame, int delayCs)
{
    // The file stores sizes as 16-bit words.
    if (frame.IsEmpty() || frame.Width() > 0xFFFF || frame.Height() > 0xFFFF)
        return false;
    // Every frame must match the first one's size, since one screen size is written.
    if (!m_frames.empty() &&
        (frame.Width() != m_frames[0].Pixels.Width() || frame.Height() != m_frames[0].Pixels.Height()))
        return false;
    // The delay is in hundredths of a second and clamped to the 16-bit field.
    m_frames.push_back({frame, std::clamp(delayCs, 0, 0xFFFF)});
    return true;
}

QByteArray TGifWriter::Encode() const
{
    if (m_frames.empty())
        return {};
    const int width = m_frames[0].Pixels.Width(), height = m_frames[0].Pixels.Height();

    std::unordered_map<uint32_t, uint64_t> histogram;
    for (const TFrame &frame : m_frames)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                ++histogram[PixelAt(frame.Pixels, x, y)];
    std::vector<TColorCount> colors;
    colors.reserve(histogram.size());
    for (const auto &[rgb, count] : histogram)
        colors.push_back({rgb, count});
    // Hash-map order is unspecified, so sorting by colour makes the palette the same on every run.
    std::sort(colors.begin(), colors.end(),
              [](const TColorCount &a, const TColorCount &b) { return a.Rgb < b.Rgb; });
    std::vector<uint32_t> palette;
    if (colors.size() <= PaletteSize)
        for (const TColorCount &c : colors)
            palette.push_back(c.Rgb);
    else
        palette = MedianCut(colors);
    // Each distinct colour is matched once, so every pixel below costs one lookup.
    std::unordered_map<uint32_t, uint8_t> indexOf;
    for (const TColorCount &c : colors)
        indexOf[c.Rgb] = uint8_t(Nearest(palette, c.Rgb));

    QByteArray out("GIF89a");
    PutWord(out, width);
    PutWord(out, height);
    // A global table of 256 entries, eight bits a channel.
    out.append(char(0xF7));
    // Background index 0 and no aspect ratio follow the screen size and flags.
    out.append(char(0));
    out.append(char(0));
    for (int i = 0; i < PaletteSize; ++i) {
        // Entries beyond the palette are written as black to fill the 256-entry table.
        const uint32_t rgb = i < int(palette.size()) ? palette[size_t(i)] : 0;
        for (int c = 0; c < 3; ++c)
            out.append(char(Channel(rgb, c)));
    }
    // Loop for ever.
    out.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);

    std::vector<uint8_t> previous;
    for (size_t f = 0; f < m_frames.size(); ++f) {
        std::vector<uint8_t> indices(size_t(width) * height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                indices[size_t(y) * width + x] = indexOf[PixelAt(m_frames[f].Pixels, x, y)];
        TRegion region{0, 0, width, height};
        // Later frames carry only the changed rectangle, which is drawn over the frame before it.
        if (f > 0) {
            region = ChangedRegion(previous, indices, width, height);
            // An unchanged frame still stands for its time: one pixel, as it was.
            if (region.Width == 0)
                region = {0, 0, 1, 1};
        }
        std::vector<uint8_t> part;
        part.reserve(size_t(region.Width) * region.Height);
        for (int y = region.Top; y < region.Top + region.Height; ++y)
            for (int x = region.Left; x < region.Left + region.Width; ++x)
                part.push_back(indices[size_t(y) * width + x]);

        // Graphic control: the frame stays in place under the next one.
        out.append("\x21\xF9\x04\x04", 4);
        PutWord(out, m_frames[f].DelayCs);
        // Transparency index, then the end of the control block; the flags set no transparency.
        out.append(char(0));
        out.append(char(0));
        out.append(char(0x2C));
        PutWord(out, region.Left);
        PutWord(out, region.Top);
        PutWord(out, region.Width);
        PutWord(out, region.Height);
        // No local colour table and no interlacing; the global palette serves every frame.
        out.append(char(0));
        out.append(char(MinCodeSize));
        PutSubBlocks(out, LzwEncode(part));
        // The whole frame's indices are kept, not just the part written, for the next comparison.
        previous = std::move(indices);
    }
    // The trailer byte ends the file.
    out.append(char(0x3B));
    return out;
}

bool TGifWriter::Save(const QString &path, QString &error) const
{
    // Encode gives empty bytes only when no frame was added.
    const QByteArray data = Encode();
    if (data.isEmpty()) {
        error = QStringLiteral("no frames");
        return false;
    }
    return SaveFileSafely(path, data, error);
}

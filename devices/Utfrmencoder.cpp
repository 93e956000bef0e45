#include "devices/Utfrmencoder.h"

#include <QtEndian>
#include <cstring>
#include <memory>

namespace {
constexpr size_t HeaderSize = 8;
constexpr size_t SpecialRecordSize = 66;
constexpr size_t MaxPayload = 65535;
constexpr size_t BoardRowPixels = GlobalDefs::BoardPixelWidth;
constexpr size_t BoardRowBytes = BoardRowPixels * 3;
constexpr size_t BoardBytes = BoardRowBytes * GlobalDefs::BoardPixelHeight;

// Stored B, G, R to the wire's R, G, B.
inline void CopySwapped(const uint8_t *src, uint8_t *dst, size_t pixels)
{
    for (size_t k = 0; k < pixels; ++k) {
        dst[3 * k] = src[3 * k + 2];
        dst[3 * k + 1] = src[3 * k + 1];
        dst[3 * k + 2] = src[3 * k];
    }
}

inline uint32_t Pixel(const uint8_t *p) { return p[0] | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16; }

inline void EmitRun(uint8_t *&w, int countLess1, uint32_t color)
{
    w[0] = uint8_t(countLess1);
    w[1] = uint8_t(color);
    w[2] = uint8_t(color >> 8);
    w[3] = uint8_t(color >> 16);
    w += 4;
}

// Fills the raw payload of a normal frame port by port, board by board; returns the bytes written.
size_t GatherBoards(const TFrm &frame, const TPortHelper &ports, uint8_t *payload, size_t raw)
{
    const size_t rowPitch = size_t(ports.BoardsAcross) * BoardRowBytes;
    const size_t rows = size_t(ports.BoardsDown) * GlobalDefs::BoardPixelHeight;
    const uint8_t *pixels = frame.Pixels.data();
    size_t written = 0;
    if (rowPitch == 0)
        return written;
    for (const std::vector<uint16_t> &list : ports.PortLists)
        for (const uint16_t offset : list) {
            // Lists filled by hand may hold anything: only whole boards inside the frame are read,
            // and never more of them than the payload holds.
            const size_t column = offset % rowPitch;
            if (offset % 3 != 0 || column + BoardRowBytes > rowPitch ||
                offset / rowPitch + GlobalDefs::BoardPixelHeight > rows)
                continue;
            if (written + BoardBytes > raw)
                return written;
            for (size_t r = 0; r < size_t(GlobalDefs::BoardPixelHeight); ++r) {
                CopySwapped(pixels + offset + r * rowPitch, payload + written, BoardRowPixels);
                written += BoardRowBytes;
            }
        }
    return written;
}

size_t SizeByte(uint8_t size) { return size == 0 ? 0 : size - 1; }
} // namespace

size_t CompressPixels(const uint8_t *px, size_t pixels, uint8_t *dst, size_t limit)
{
    // A step starts within the limit and writes at most 9 bytes; the close at most 8.
    static_assert(CompressSlack >= 9);
    if (pixels == 0)
        return 0;
    uint8_t *w = dst;
    uint8_t *literal = nullptr; // the pending literal record, its count filled when it closes
    unsigned literalCount = 0;
    int run = -1;
    uint32_t runColor = 0;
    uint32_t current = Pixel(px);
    for (size_t i = 0; i + 1 < pixels; ++i) {
        const uint32_t next = Pixel(px + 3 * (i + 1));
        if (current == next) {
            if (literalCount > 0) {
                literal[1] = uint8_t(literalCount - 1);
                literalCount = 0;
            }
            ++run;
            runColor = current;
            if (run == 253) {
                EmitRun(w, run, runColor);
                run = -1;
            }
        } else {
            if (run >= 0) {
                EmitRun(w, run, runColor);
                run = -1;
            }
            if (literalCount == 0) {
                literal = w;
                literal[0] = 0xFF;
                w += 2;
            }
            std::memcpy(w, px + 3 * i, 3);
            w += 3;
            if (++literalCount == 255) {
                literal[1] = 254;
                literalCount = 0;
            }
        }
        if (size_t(w - dst) > limit)
            return 0;
        current = next;
    }
    if (literalCount > 0)
        literal[1] = uint8_t(literalCount - 1);
    if (run >= 0)
        EmitRun(w, run, runColor);
    EmitRun(w, 0, current);
    const size_t length = size_t(w - dst);
    return length > limit ? 0 : length;
}

void TPortHelper::Clear()
{
    for (std::vector<uint16_t> &list : PortLists)
        list.clear();
    FrameIndex = 0;
    BoardsAcross = 0;
    BoardsDown = 0;
}

size_t TPortHelper::FrameBytes() const
{
    if (BoardsAcross < 0 || BoardsDown < 0)
        return 0;
    return size_t(BoardsAcross) * size_t(BoardsDown) * BoardBytes;
}

bool TPortHelper::Build(int boardsAcross, int boardsDown, const std::vector<TBoard> &boards, bool firstSideOnly)
{
    Clear();
    if (boardsAcross < 0 || boardsDown < 0 || size_t(boardsAcross) * size_t(boardsDown) * BoardBytes > MaxPayload)
        return false;
    BoardsAcross = boardsAcross;
    BoardsDown = boardsDown;
    for (const TBoard &board : boards) {
        if (firstSideOnly && (board.Port > 3 || board.x >= uint32_t(boardsAcross)))
            continue;
        if (board.Port >= GlobalDefs::OutputCount) {
            Clear();
            return false;
        }
        if (board.x >= uint32_t(boardsAcross) || board.y >= uint32_t(boardsDown))
            continue;
        const size_t offset = (size_t(board.y) * GlobalDefs::BoardPixelHeight * size_t(boardsAcross) * BoardRowPixels +
                               size_t(board.x) * BoardRowPixels) * 3;
        PortLists[board.Port].push_back(uint16_t(offset));
    }
    return true;
}

bool Encode(const TFrm &frame, const TPortHelper &ports, std::vector<uint8_t> &out)
{
    const size_t raw = ports.FrameBytes();
    if (raw > MaxPayload || frame.Pixels.size() != raw || (frame.Special && !frame.SpecialFrame))
        return false;

    out.resize(HeaderSize + raw);
    uint8_t *payload = out.data() + HeaderSize;
    if (frame.Special) {
        CopySwapped(frame.Pixels.data(), payload, raw / 3);
    } else {
        const size_t written = GatherBoards(frame, ports, payload, raw);
        std::memset(payload + written, 0, raw - written);
    }

    // The compressed bytes are used only when they come to at most four fifths of the raw ones.
    const size_t threshold = raw * 4 / 5;
    size_t compressed = 0;
    if (raw > 0) {
        std::unique_ptr<uint8_t[]> packed(new uint8_t[threshold + CompressSlack]);
        compressed = CompressPixels(payload, raw / 3, packed.get(), threshold);
        if (compressed > 0) {
            std::memcpy(payload, packed.get(), compressed);
            out.resize(HeaderSize + compressed);
        }
    }

    qToBigEndian<uint16_t>(uint16_t(ports.FrameIndex), &out[0]);
    out[2] = compressed > 0 ? 1 : 0;
    out[3] = frame.Special ? 1 : 0;
    qToBigEndian<uint16_t>(uint16_t(compressed > 0 ? compressed : raw), &out[4]);
    qToBigEndian<uint16_t>(uint16_t(frame.Time), &out[6]);
    if (frame.Special)
        AppendSpecialRecord(*frame.SpecialFrame, out);
    return true;
}

bool Encode(const TFrm &frame, const TPX5Display &display, std::vector<uint8_t> &out)
{
    if (display.PixelWidth < 0 || display.PixelHeight < 0 ||
        uint64_t(display.BoardsAcross) * GlobalDefs::BoardPixelWidth != uint64_t(display.PixelWidth) ||
        uint64_t(display.BoardsDown) * GlobalDefs::BoardPixelHeight != uint64_t(display.PixelHeight))
        return false;
    TPortHelper ports;
    if (!ports.Build(int(display.BoardsAcross), int(display.BoardsDown), display.Boards,
                     IsDoubleSided(display.DisplayType)))
        return false;
    return Encode(frame, ports, out);
}

void AppendPosition(int16_t value, std::vector<uint8_t> &out)
{
    out.push_back(uint8_t(uint16_t(value)));
    out.push_back(uint8_t(uint16_t(value) >> 8));
}

void AppendColor(const TBGR &color, std::vector<uint8_t> &out)
{
    out.push_back(color.R);
    out.push_back(color.G);
    out.push_back(color.B);
}

void AppendSpecialRecord(const TSpecialFrame &s, std::vector<uint8_t> &out)
{
    const size_t start = out.size();
    out.insert(out.end(), {s.TimeShown, s.DateShown, s.TempShown, s.ClockStyle});
    for (const int16_t position : {s.TimeX, s.TimeY, s.DateX, s.DateY, s.TempX, s.TempY, s.ClockX, s.ClockY})
        AppendPosition(position, out);
    out.insert(out.end(), {s.TimeFormat, s.DateFormat, s.TempFormat});
    for (const TBGR &color : {s.TimeColor, s.DateColor, s.TempColor, s.SecondColor, s.MinuteColor, s.HourColor,
                              s.ClockFrameColor, s.ClockBodyColor})
        AppendColor(color, out);
    // A size of 0 (not laid out) goes as 0.
    out.insert(out.end(), {s.ClockOpacity, s.ClockTransparent, uint8_t(SizeByte(s.TimeSize)),
                           uint8_t(SizeByte(s.DateSize)), uint8_t(SizeByte(s.TempSize)),
                           uint8_t(SizeByte(s.ClockSize)), s.ElementOrder});
    out.resize(start + SpecialRecordSize, 0);
}

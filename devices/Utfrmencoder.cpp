#include "devices/Utfrmencoder.h"

#include "devices/TWireKernels.h"

#include <QtEndian>
#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>
#include <vector>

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

// Fills the raw payload of a normal frame port by port, board by board; returns the bytes written.
size_t GatherBoards(const TFrm &frame, const TPortHelper &ports, uint8_t *payload, size_t raw)
{
    const size_t rowPitch = size_t(ports.BoardsAcross) * BoardRowBytes;
    const size_t rows = size_t(ports.BoardsDown) * GlobalDefs::BoardPixelHeight;
    const uint8_t *pixels = frame.Pixels.data();
    size_t written = 0;
    if (rowPitch == 0 || raw < BoardBytes)
        return written;
    // The payload holds a board, so the frame's rows are within the packet's 16-bit sizes and
    // the checks below can divide in 32 bits, which costs less.
    const uint32_t pitch = uint32_t(rowPitch);
    for (const std::vector<uint16_t> &list : ports.PortLists)
        for (const uint16_t offset : list) {
            // Lists filled by hand may hold anything: only whole boards inside the frame are read,
            // and never more of them than the payload holds.
            const uint32_t column = offset % pitch;
            if (offset % 3 != 0 || column + BoardRowBytes > pitch ||
                offset / pitch + GlobalDefs::BoardPixelHeight > rows)
                continue;
            if (written + BoardBytes > raw)
                return written;
            SwapBoardRows(pixels + offset, rowPitch, GlobalDefs::BoardPixelHeight, payload + written);
            written += BoardBytes;
        }
    return written;
}

size_t SizeByte(uint8_t size)
{
    return size == 0 ? 0 : size - 1;
}

} // namespace

size_t CompressPixels(const uint8_t *px, size_t pixels, uint8_t *dst, size_t limit)
{
    static_assert(CompressSlack >= RecordsOverreach);
    if (pixels == 0)
        return 0;
    const size_t steps = pixels - 1; // the last pixel has no right neighbour
    uint64_t frameWords[MaxPayload / 3 / 64 + 3];
    std::vector<uint64_t> largerWords;
    uint64_t *words = frameWords;
    if (steps / 64 + 2 > std::size(frameWords)) {
        largerWords.resize(steps / 64 + 2);
        words = largerWords.data();
    }
    // Most frames that do not compress are told apart before anything is written.
    if (MarkEqualNeighbours(px, steps, words) > limit)
        return 0;
    return WriteRecords(px, pixels, words, dst, limit);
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

ePortListError TPortHelper::Build(int boardsAcross, int boardsDown, const std::vector<TBoard> &boards,
                                  bool firstSideOnly, size_t *badBoard)
{
    Clear();
    if (boardsAcross < 0 || boardsDown < 0 ||
        size_t(boardsAcross) * size_t(boardsDown) * BoardBytes > MaxPayload)
        return ePortListError::FrameTooLarge;
    BoardsAcross = boardsAcross;
    BoardsDown = boardsDown;
    for (size_t i = 0; i < boards.size(); ++i) {
        const TBoard &board = boards[i];
        if (firstSideOnly && (board.Port > 3 || board.x >= uint32_t(boardsAcross)))
            continue;
        ePortListError error = ePortListError::None;
        if (board.Port >= GlobalDefs::OutputCount)
            error = ePortListError::PortOutOfRange;
        else if (board.x >= uint32_t(boardsAcross) || board.y >= uint32_t(boardsDown))
            error = ePortListError::BoardOutsideGrid;
        if (error != ePortListError::None) {
            Clear();
            if (badBoard)
                *badBoard = i;
            return error;
        }
        const size_t offset =
            (size_t(board.y) * GlobalDefs::BoardPixelHeight * size_t(boardsAcross) * BoardRowPixels +
             size_t(board.x) * BoardRowPixels) *
            3;
        // One allocation for each port, not one for every doubling: lists built for a single
        // frame are built for every frame.
        std::vector<uint16_t> &list = PortLists[board.Port];
        if (list.empty())
            list.reserve(boards.size() - i);
        list.push_back(uint16_t(offset));
    }
    return ePortListError::None;
}

bool Encode(const TFrm &frame, const TPortHelper &ports, std::vector<uint8_t> &out)
{
    const size_t raw = ports.FrameBytes();
    if (raw > MaxPayload || frame.Pixels.size() != raw || (frame.Special && !frame.SpecialFrame))
        return false;

    // The raw payload is built on the stack and compressed straight into out after the header;
    // only a frame sent raw is copied there. out keeps its size from frame to frame, so it is
    // not cleared or grown for each.
    uint8_t payload[MaxPayload];
    if (frame.Special) {
        CopySwapped(frame.Pixels.data(), payload, raw / 3);
    } else {
        const size_t written = GatherBoards(frame, ports, payload, raw);
        if (written < raw)
            std::memset(payload + written, 0, raw - written);
    }

    // The compressed bytes are used only when they come to at most four fifths of the raw ones.
    const size_t threshold = raw * 4 / 5;
    out.resize(HeaderSize + std::max(raw, threshold + CompressSlack));
    const size_t compressed =
        raw > 0 ? CompressPixels(payload, raw / 3, out.data() + HeaderSize, threshold) : 0;
    const size_t length = compressed > 0 ? compressed : raw;
    if (compressed == 0 && raw > 0)
        std::memcpy(out.data() + HeaderSize, payload, raw);
    out.resize(HeaderSize + length);
    qToBigEndian<uint16_t>(uint16_t(ports.FrameIndex), &out[0]);
    out[2] = compressed > 0 ? 1 : 0;
    out[3] = frame.Special ? 1 : 0;
    qToBigEndian<uint16_t>(uint16_t(length), &out[4]);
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
    if (ports.Build(int(display.BoardsAcross), int(display.BoardsDown), display.Boards,
                    IsDoubleSided(display.DisplayType)) != ePortListError::None)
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
    for (const TBGR &color : {s.TimeColor, s.DateColor, s.TempColor, s.SecondColor, s.MinuteColor,
                              s.HourColor, s.ClockFrameColor, s.ClockBodyColor})
        AppendColor(color, out);
    // A size of 0 (not laid out) goes as 0.
    out.insert(out.end(), {s.ClockOpacity, s.ClockTransparent, uint8_t(SizeByte(s.TimeSize)),
                           uint8_t(SizeByte(s.DateSize)), uint8_t(SizeByte(s.TempSize)),
                           uint8_t(SizeByte(s.ClockSize)), s.ElementOrder});
    out.resize(start + SpecialRecordSize, 0);
}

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

// Copies n bytes in whole vectors where the source has room, so up to 15 bytes past the end
// of dst are overwritten.
constexpr size_t BlockLiteral = 16; // pixels of a literal copied as whole vectors, 48 bytes

inline void CopyOver(uint8_t *dst, const uint8_t *src, size_t n, const uint8_t *srcEnd)
{
    if (size_t(srcEnd - src) < (n + 15) / 16 * 16) {
        std::memcpy(dst, src, n);
        return;
    }
    for (size_t k = 0; k < n; k += 16)
        std::memcpy(dst + k, src + k, 16);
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

// The positions where the marks of equal neighbours change, one after another: a literal segment
// opens at 0 and at every change from 1 to 0, a repeat segment at every change from 0 to 1. They
// are taken from each word by clearing its lowest bit, so on text, where segments are short,
// finding one does not wait on the length of the one before.
class TMarkChanges
{
public:
    TMarkChanges(const uint64_t *words, size_t steps)
        : m_words(words), m_steps(steps), m_wordCount((steps + 63) / 64),
          m_lastValid(steps % 64 == 0 ? ~uint64_t(0) : (uint64_t(1) << (steps % 64)) - 1)
    {
        if (m_wordCount > 0)
            m_changes = Load(0);
    }

    // The next position, or steps after the last.
    size_t Next()
    {
        while (m_changes == 0) {
            if (++m_word >= m_wordCount)
                return m_steps;
            m_changes = Load(m_word);
        }
        const size_t at = m_word * 64 + size_t(std::countr_zero(m_changes));
        m_changes &= m_changes - 1;
        return at;
    }

private:
    uint64_t Load(size_t word)
    {
        const uint64_t marks = m_words[word];
        const uint64_t changes = marks ^ (marks << 1 | m_previousTop);
        m_previousTop = marks >> 63;
        return word + 1 == m_wordCount ? changes & m_lastValid : changes;
    }

    const uint64_t *m_words;
    size_t m_steps, m_wordCount;
    uint64_t m_lastValid;
    size_t m_word = 0;
    uint64_t m_changes = 0;
    uint64_t m_previousTop = 0; // no mark before the first pixel, so a literal segment opens there
};

inline void PutRun(uint8_t *w, size_t countLess1, const uint8_t *pixel)
{
    w[0] = uint8_t(countLess1);
    std::memcpy(w + 1, pixel, 3);
}

// The records of a literal segment from the pixels at from and of the repeat segment of the
// pixel at run after it (none when equal is 0), each checked against wLimit, however long they
// are. Returns the end of what was written, or nullptr once a record does not fit. Kept out of
// line, so that the common short pair keeps its values in registers.
[[gnu::noinline]] uint8_t *PutLongPair(uint8_t *w, const uint8_t *wLimit, const uint8_t *from, size_t literal,
                                       const uint8_t *run, size_t equal, const uint8_t *end)
{
    const auto fits = [&](size_t bytes) { return bytes <= size_t(wLimit - w); };
    for (size_t n = literal; n > 0;) {
        const size_t chunk = std::min<size_t>(n, 255);
        if (!fits(2 + 3 * chunk))
            return nullptr;
        w[0] = 0xFF;
        w[1] = uint8_t(chunk - 1);
        CopyOver(w + 2, from, 3 * chunk, end);
        w += 2 + 3 * chunk;
        from += 3 * chunk;
        n -= chunk;
    }
    if (equal == 0)
        return w;
    for (size_t r = equal - 1;; r -= 254) {
        if (!fits(4))
            return nullptr;
        PutRun(w, std::min<size_t>(r, 253), run);
        w += 4;
        if (r <= 253)
            return w;
    }
}
} // namespace

size_t CompressPixels(const uint8_t *px, size_t pixels, uint8_t *dst, size_t limit)
{
    // Records are checked against the limit as they are written; the common pair is written
    // first and checked after, so writes may reach 2 + 48 + 4 bytes beyond the limit.
    static_assert(CompressSlack >= 2 + 3 * BlockLiteral + 4);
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
    const uint8_t *end = px + 3 * pixels;
    uint8_t *w = dst;
    const uint8_t *const wLimit = dst + limit;
    // Whole vectors of a short literal may be read from pixel i while i is below this.
    const size_t vectorEnd = pixels >= BlockLiteral ? pixels - BlockLiteral + 1 : 0;
    // Segments alternate: pixels that differ from their right neighbour go as literal records of
    // at most 255, those equal to it as repeat records of at most 254 (count - 1 = 253); a repeat
    // record's count is one less than its segment's pixels, the last of which opens the next
    // literal record.
    TMarkChanges changes(words, steps);
    for (size_t i = 0; i < steps;) {
        const size_t runStart = changes.Next();
        const size_t runEnd = runStart < steps ? changes.Next() : steps;
        const size_t literal = runStart - i, equal = runEnd - runStart;
        if (literal <= BlockLiteral && equal - 1 < 254 && i < vectorEnd) {
            // The common pair: a literal record written whether there is one or not and kept only
            // when there is, copied as three whole vectors, and one repeat record whose pixel is
            // read as a word with the byte after it (inside the pixels: a later pixel ends the
            // segment).
            const uint8_t *from = px + 3 * i;
            const uint16_t literalHeader = uint16_t(0xFF | (literal - 1) << 8);
            std::memcpy(w, &literalHeader, 2);
            for (size_t c = 0; c < 3 * BlockLiteral; c += 16)
                std::memcpy(w + 2 + c, from + c, 16);
            w += literal > 0 ? 2 + 3 * literal : 0;
            uint32_t record;
            std::memcpy(&record, px + 3 * runStart, 4);
            record = qFromLittleEndian(record) << 8 | uint32_t(equal - 1);
            qToLittleEndian(record, w);
            w += 4;
            if (w > wLimit)
                return 0;
            i = runEnd;
            continue;
        }
        w = PutLongPair(w, dst + limit, px + 3 * i, literal, px + 3 * runStart, equal, end);
        if (w == nullptr)
            return 0;
        if (equal == 0)
            break;
        i = runEnd;
    }
    if (w + 4 > wLimit)
        return 0;
    PutRun(w, 0, px + 3 * steps);
    w += 4;
    return size_t(w - dst);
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
        PortLists[board.Port].push_back(uint16_t(offset));
    }
    return ePortListError::None;
}

bool Encode(const TFrm &frame, const TPortHelper &ports, std::vector<uint8_t> &out)
{
    const size_t raw = ports.FrameBytes();
    if (raw > MaxPayload || frame.Pixels.size() != raw || (frame.Special && !frame.SpecialFrame))
        return false;

    // The raw payload is built in out itself, after the header, and compressed from there on the
    // stack; out keeps its size from frame to frame, so it is not cleared or grown for each.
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
    uint8_t packed[MaxPayload * 4 / 5 + CompressSlack];
    const size_t compressed = raw > 0 ? CompressPixels(payload, raw / 3, packed, threshold) : 0;
    const size_t length = compressed > 0 ? compressed : raw;
    if (compressed > 0)
        std::memcpy(payload, packed, compressed);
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

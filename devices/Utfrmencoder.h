#pragma once
// The frame packet a display controller takes: an 8-byte header, the pixels in the order in which
// the controller drives its boards (run-length compressed when that saves at least a fifth) and,
// for a special frame, the 66-byte record that tells the controller what to draw over it.

#include "core/Uglobaldefs.h"
#include "core/Utfrm.h"
#include "core/Utpx5display.h"

#include <array>
#include <cstdint>
#include <vector>

// Why a display's board list gives no port lists.
enum class ePortListError : uint8_t
{
    None,
    PortOutOfRange,  // a board on port 8 or higher
    FrameTooLarge,   // the grid's frame reaches 65536 bytes
    BoardOutsideGrid // a board that would be driven lies outside the grid
};

// The boards of one display in the controller's order: for each port, the byte offset of each
// board's top-left pixel in the frame, in board-list order.
class TPortHelper
{
public:
    std::array<std::vector<uint16_t>, GlobalDefs::OutputCount> PortLists;
    uint32_t FrameIndex = 0; // within the spot; its low 16 bits open the packet
    int32_t BoardsAcross = 0;
    int32_t BoardsDown = 0;

    void Clear();
    // firstSideOnly (the two-sided kinds) keeps only first-side boards on ports 0 to 3. Fails,
    // lists cleared and badBoard (when given) the index of the board at fault, for a board on
    // port 8 or higher, for a board outside the grid (leaving it out would hand the pictures of
    // the later boards of its port to the wrong boards) and for a grid whose frame reaches 65536
    // bytes, which the packet's 16-bit length and offsets cannot describe.
    ePortListError Build(int boardsAcross, int boardsDown, const std::vector<TBoard> &boards,
                         bool firstSideOnly, size_t *badBoard = nullptr);
    // Pixel bytes of the frames these lists describe.
    size_t FrameBytes() const;
};

// Replaces out with the frame's packet. False, out untouched, when the frame's pixels are not
// exactly the grid's (or reach 65536 bytes) or a special frame has no settings. Offsets that
// would reach outside the frame are skipped.
bool Encode(const TFrm &frame, const TPortHelper &ports, std::vector<uint8_t> &out);
// The same for a display whose port lists are built for this one frame; the frame index is 0.
// An upload that numbers its frames keeps a TPortHelper and uses the overload above. Also false
// when the display's board list cannot be built or its sizes disagree with each other.
bool Encode(const TFrm &frame, const TPX5Display &display, std::vector<uint8_t> &out);

// The run-length pass over whole R, G, B pixels: a pixel equal to its right neighbour joins a
// repeat record (count - 1, R, G, B; at most 254 pixels), any other pixel a literal record (0xFF,
// n - 1, n pixels; at most 255), and a one-pixel repeat record of the last pixel closes it.
// dst holds limit + CompressSlack bytes; returns the length, or 0 once it exceeds limit.
inline constexpr size_t CompressSlack = 256;
size_t CompressPixels(const uint8_t *pixels, size_t count, uint8_t *dst, size_t limit);

void AppendSpecialRecord(const TSpecialFrame &settings, std::vector<uint8_t> &out);
// The only little-endian value of the protocol.
void AppendPosition(int16_t value, std::vector<uint8_t> &out);
// Stored blue, green, red; sent red, green, blue.
void AppendColor(const TBGR &color, std::vector<uint8_t> &out);

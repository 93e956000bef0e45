// Arbitrary bytes as a configuration block from a display, and as display records and frames
// for the wire encoder: nothing may crash or read outside its buffers, a block that is read
// must survive being built and read again, and a compressed packet must expand to its frame.

#include "core/Udeviceblocks.h"
#include "core/Uglobaldefs.h"
#include "core/Utpx5display.h"
#include "devices/Utfrmencoder.h"
#include "tests/support/TRunLengthDecoder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {
class TReader
{
public:
    TReader(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}
    uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    const uint8_t *Rest(size_t &size) const
    {
        size = m_size - m_at;
        return m_data + m_at;
    }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_at = 0;
};

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void FuzzConfigBlock(const uint8_t *data, size_t size)
{
    TPX5Display display;
    if (display.ParseConfigBlock(std::vector<uint8_t>(data, data + size)) != ercSuccess)
        return;
    std::vector<uint8_t> block;
    if (display.BuildConfigBlock(block) != ercSuccess)
        return;
    TPX5Display again;
    Check(again.ParseConfigBlock(block) == ercSuccess);
    Check(again.Boards == display.Boards && again.Brightness == display.Brightness);
}

void FuzzEncoder(const uint8_t *data, size_t size)
{
    TReader in(data, size);
    TPX5Display display;
    display.BoardsAcross = in.Byte() % 12;
    display.BoardsDown = in.Byte() % 12;
    display.DisplayType = in.Byte() % 5;
    const uint8_t flags = in.Byte();
    // Mostly consistent sizes, so that encoding gets past its checks.
    display.PixelWidth = int32_t(display.BoardsAcross * 16) + ((flags & 1) ? int8_t(in.Byte()) : 0);
    display.PixelHeight = int32_t(display.BoardsDown * 8) + ((flags & 2) ? int8_t(in.Byte()) : 0);
    const size_t boards = in.Byte();
    for (size_t i = 0; i < boards; ++i) {
        const uint8_t port = in.Byte();
        display.Boards.push_back(
            {"", uint8_t((flags & 4) ? port : port % 8), in.Byte() % 16u, in.Byte() % 16u});
    }

    const size_t pixels = size_t(std::max(display.PixelWidth, 0)) * size_t(std::max(display.PixelHeight, 0));
    // One pixel more or less than the display has, now and then.
    const int offBy = (flags & 8) ? int8_t(in.Byte()) % 2 : 0;
    TFrm frame(std::max(int(pixels) + offBy, 0), uint32_t(in.Byte()) << 12);
    frame.SetSpecial((flags & 16) != 0);
    size_t restSize = 0;
    const uint8_t *rest = in.Rest(restSize);
    // Few distinct bytes make runs; the rest of the input makes the noise.
    for (size_t i = 0; i < frame.Pixels.size() && restSize > 0; ++i)
        frame.Pixels[i] = (flags & 32) ? rest[i % restSize] & 0x03 : rest[i % restSize];

    std::vector<uint8_t> packet;
    if (!Encode(frame, display, packet))
        return;
    Check(packet.size() >= 8);
    const size_t length = size_t(packet[4]) << 8 | packet[5];
    const size_t special = frame.Special ? 66 : 0;
    Check(packet.size() == 8 + length + special);
    if (packet[2] == 1) {
        std::vector<uint8_t> rgb;
        Check(length <= frame.Pixels.size() * 4 / 5);
        Check(ExpandRunLength(packet.data() + 8, length, rgb));
        Check(rgb.size() == frame.Pixels.size());
        // A special frame's raw payload is its pixels in stored order, sent R, G, B.
        for (size_t i = 0; frame.Special && i < rgb.size(); ++i)
            Check(rgb[i] == frame.Pixels[i - i % 3 + 2 - i % 3]);
    } else {
        Check(length == frame.Pixels.size());
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool initialised = (InitBoardDimensions(), true);
    (void)initialised;
    FuzzConfigBlock(data, size);
    FuzzEncoder(data, size);
    return 0;
}

/*
 * Checks the run-length packing of RGB pixels and the encoder that turns a frame into a packet: an
 * 8-byte header, then a payload taken board by board in the order of the port lists built from the
 * board list, packed when that is small enough. The helpers build pixel bytes, expected records
 * and frames, and read packets back, expanding packed payloads with a decoder. The two builds of
 * each inner step (marking equal neighbours, writing records, swapping board rows) must give the
 * same bytes. Frames or board lists a packet cannot describe are refused, leaving the output
 * untouched and naming the bad board.
 */
#include "core/Uglobaldefs.h"
#include "devices/TWireKernels.h"
#include "devices/Utfrmencoder.h"
#include "tests/support/TRunLengthDecoder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {
using TBytes = std::vector<uint8_t>;

struct TRgb
{
    uint8_t r, g, b;
};

// Flattens pixels to r, g, b bytes in order.
TBytes Pixels(const std::vector<TRgb> &pixels)
{
    TBytes out;
    for (const TRgb &p : pixels)
        out.insert(out.end(), {p.r, p.g, p.b});
    return out;
}

// The limit is twice the input's byte count, with CompressSlack spare room past it; the buffer is
// cut to the length CompressPixels returns, which is 0 when the limit is passed.
TBytes Compress(const TBytes &rgb)
{
    TBytes out(rgb.size() * 2 + CompressSlack);
    out.resize(CompressPixels(rgb.data(), rgb.size() / 3, out.data(), rgb.size() * 2));
    return out;
}

// A repeat record is the count less one and then the colour, so Repeat(253, A) stands for 254
// pixels of A.
TBytes Repeat(uint8_t countLess1, TRgb p)
{
    return {countLess1, p.r, p.g, p.b};
}

TBytes Cat(std::initializer_list<TBytes> parts)
{
    TBytes out;
    for (const TBytes &p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

const TRgb A{1, 2, 3}, B{4, 5, 6}, Z{9, 9, 9};

// A distinct colour for every index below 2^24.
TRgb Distinct(size_t i)
{
    // The blue byte always has its top bit set, so no Distinct colour equals A, B or Z, and
    // neighbouring indices always differ in the low byte.
    return {uint8_t(i), uint8_t(i >> 8), uint8_t(0x80 | (i >> 16))};
}

// A frame of boards across x down whose stored B, G, R pixels are given as R, G, B.
TFrm FrameOf(const std::vector<TRgb> &rgb, uint32_t time = 100)
{
    // The frame stores pixels blue first, so each given colour is written reversed.
    TFrm frame(int(rgb.size()), time);
    for (size_t i = 0; i < rgb.size(); ++i) {
        frame.Pixels[3 * i] = rgb[i].b;
        frame.Pixels[3 * i + 1] = rgb[i].g;
        frame.Pixels[3 * i + 2] = rgb[i].r;
    }
    return frame;
}

// Builds the port lists for a grid of boards across x down and fails the test if the build reports
// an error.
TPortHelper Ports(int across, int down, const std::vector<TBoard> &boards, bool firstSideOnly = false)
{
    TPortHelper ports;
    EXPECT_EQ(ports.Build(across, down, boards, firstSideOnly), ePortListError::None);
    return ports;
}

TBytes Payload(const TBytes &packet)
{
    return TBytes(packet.begin() + 8, packet.end());
}

// The raw payload of a packet, expanded when it came compressed.
TBytes RawPayload(const TBytes &packet)
{
    // Header byte 2 is 0 for a raw payload; any other value means run-length records follow.
    if (packet[2] == 0)
        return Payload(packet);
    TBytes rgb;
    EXPECT_TRUE(ExpandRunLength(packet.data() + 8, packet.size() - 8, rgb));
    return rgb;
}
// Reads a two-byte header field high byte first: bytes 0x03, 0x00 give 768.
uint16_t Field(const TBytes &packet, size_t at)
{
    return uint16_t(packet[at] << 8 | packet[at + 1]);
}
} // namespace

TEST(RunLength, WorkedExamples)
{
    // Pixels equal to their next pixel go into repeat records of at most 254, and the last pixel
    // closes with a repeat of one: 1000 A give 254 + 254 + 254 + 237 + 1.
    EXPECT_EQ(Compress(Pixels(std::vector<TRgb>(1000, A))),
              Cat({Repeat(253, A), Repeat(253, A), Repeat(253, A), Repeat(236, A), Repeat(0, A)}));
    // In A, A, B the second A differs from its next pixel, so it goes into a literal record: 0xFF,
    // the count less one (0), then its colour.
    EXPECT_EQ(Compress(Pixels({A, A, B})), Cat({Repeat(0, A), {0xFF, 0, 1, 2, 3}, Repeat(0, B)}));
    EXPECT_EQ(Compress(Pixels({A})), Repeat(0, A));

    std::vector<TRgb> noise;
    for (size_t i = 0; i < 600; ++i)
        noise.push_back(Distinct(i));
    const TBytes packed = Compress(Pixels(noise));
    // 599 distinct pixels go into literals of at most 255 pixels with a two-byte header each, and
    // the last pixel into a four-byte repeat: 3 headers, 599 colours and 4 bytes.
    ASSERT_EQ(packed.size(), 3 * 2 + 599 * 3 + 4u);
    EXPECT_EQ(TBytes(packed.begin(), packed.begin() + 2), (TBytes{0xFF, 254}));
    // The second header comes after 2 + 255 x 3 = 767 bytes and the third 767 bytes later; it
    // covers 599 - 510 = 89 pixels, so its count reads 88.
    EXPECT_EQ(TBytes(packed.begin() + 767, packed.begin() + 769), (TBytes{0xFF, 254}));
    EXPECT_EQ(TBytes(packed.begin() + 1534, packed.begin() + 1536), (TBytes{0xFF, 88}));
    const TRgb last = Distinct(599);
    EXPECT_EQ(TBytes(packed.end() - 4, packed.end()), Repeat(0, last));
}

TEST(RunLength, RunsAroundTheRecordLimit)
{
    const TBytes literalA{0xFF, 0, 1, 2, 3};
    // Before B, all but the last A are repeated, at most 254 a record, so 256 A need a second
    // repeat of one before the literal A.
    const std::vector<std::pair<size_t, TBytes>> cases = {
        {253, Cat({Repeat(251, A), literalA, Repeat(0, B)})},
        {254, Cat({Repeat(252, A), literalA, Repeat(0, B)})},
        {255, Cat({Repeat(253, A), literalA, Repeat(0, B)})},
        {256, Cat({Repeat(253, A), Repeat(0, A), literalA, Repeat(0, B)})},
    };
    for (const auto &[count, expected] : cases) {
        std::vector<TRgb> pixels(count, A);
        pixels.push_back(B);
        EXPECT_EQ(Compress(Pixels(pixels)), expected) << count << " equal pixels";
    }
}

TEST(RunLength, StopsOnceTheLimitIsPassed)
{
    const TBytes rgb = Pixels({A, A, B});
    TBytes out(13 + CompressSlack);
    // A, A, B take 4 + 5 + 4 = 13 bytes: a limit of 13 returns 13, a limit of 12 returns 0, and no
    // pixels at all also return 0.
    EXPECT_EQ(CompressPixels(rgb.data(), 3, out.data(), 13), 13u);
    EXPECT_EQ(CompressPixels(rgb.data(), 3, out.data(), 12), 0u);
    EXPECT_EQ(CompressPixels(rgb.data(), 0, out.data(), 12), 0u);
}

// Whatever the content, the records expand to the pixels, and the limit is met exactly: the full
// length is accepted and one byte less refused; both builds of the inner loops agree. Segments of every
// length from 1 to 300 cross the word and window boundaries of the pass at every offset.
TEST(RunLength, EveryContentExpandsAndMeetsTheLimitExactly)
{
    // Runs of one colour whose lengths go 1 + (i x 7 + i / 3) % most, cut to fit n; with most 4
    // the first two runs are 1 and 4 long.
    const auto shortRuns = [](size_t n, size_t most) {
        std::vector<TRgb> pixels;
        for (size_t i = 0; pixels.size() < n; ++i)
            pixels.insert(pixels.end(), std::min(n - pixels.size(), 1 + (i * 7 + i / 3) % most), Distinct(i));
        return pixels;
    };
    std::vector<std::vector<TRgb>> contents = {shortRuns(5000, 4), shortRuns(5000, 70),
                                               shortRuns(21845, 300)};
    std::vector<TRgb> gradient, alternating;
    for (size_t i = 0; i < 4096; ++i) {
        // i / 3 + i % 64 / 5 keeps a value for a few pixels and drops back every 64 pixels, giving
        // short runs among literals.
        gradient.push_back(Distinct(i / 3 + i % 64 / 5));
        alternating.push_back(i % 300 < 150 ? A : Distinct(i));
    }
    contents.push_back(gradient);
    contents.push_back(alternating);
    // 7 B, then a run of the given length of A, then as many distinct colours, for each length
    // from 1 to 300.
    for (size_t length = 1; length <= 300; ++length) {
        std::vector<TRgb> pixels(7, B);
        pixels.insert(pixels.end(), length, A);
        for (size_t i = 0; i < length; ++i)
            pixels.push_back(Distinct(i));
        contents.push_back(pixels);
    }
    for (const std::vector<TRgb> &content : contents) {
        const TBytes rgb = Pixels(content);
        const TBytes packed = Compress(rgb);
        TBytes expanded;
        ASSERT_TRUE(ExpandRunLength(packed.data(), packed.size(), expanded)) << content.size();
        EXPECT_EQ(expanded, rgb) << content.size();
        // The exact packed length as the limit returns that length with the same bytes; one byte
        // less returns 0.
        TBytes out(packed.size() + CompressSlack);
        EXPECT_EQ(CompressPixels(rgb.data(), content.size(), out.data(), packed.size()), packed.size());
        EXPECT_EQ(TBytes(out.begin(), out.begin() + packed.size()), packed);
        EXPECT_EQ(CompressPixels(rgb.data(), content.size(), out.data(), packed.size() - 1), 0u);
        // Both builds of the marks find each pixel that equals the next and bound the length alike.
        const size_t steps = content.size() - 1;
        std::vector<uint64_t> marks(steps / 64 + 2), portable(steps / 64 + 2);
        const size_t bound = MarkEqualNeighbours(rgb.data(), steps, marks.data());
        EXPECT_EQ(MarkEqualNeighboursPortable(rgb.data(), steps, portable.data()), bound);
        EXPECT_EQ(marks, portable) << content.size();
        EXPECT_LE(bound, packed.size());
        // Bit i % 64 of word i / 64 is set exactly when pixel i's three bytes equal pixel i + 1's.
        for (size_t i = 0; i < steps; ++i)
            ASSERT_EQ((marks[i / 64] >> (i % 64)) & 1,
                      std::memcmp(&rgb[3 * i], &rgb[3 * i + 3], 3) == 0 ? 1u : 0u)
                << "pixel " << i << " of " << content.size();
        // Both builds of the records write the same bytes from the marks.
        TBytes portableOut(packed.size() + CompressSlack);
        // Given the pixels, the marks and the exact limit, the portable record writer gives the
        // same length and bytes as CompressPixels.
        EXPECT_EQ(
            WriteRecordsPortable(rgb.data(), content.size(), marks.data(), portableOut.data(), packed.size()),
            packed.size());
        EXPECT_EQ(TBytes(portableOut.begin(), portableOut.begin() + packed.size()), packed) << content.size();
    }
}

TEST(FrameEncoder, BoardRowsTurnToWireOrderInBothBuilds)
{
    // Eight rows of the middle board of three, with distinct bytes everywhere.
    constexpr size_t pitch = 3 * 48, rows = 8;
    // Three boards of 16 pixels make a 144-byte row; the middle board begins at byte 48.
    TBytes src(pitch * rows);
    for (size_t i = 0; i < src.size(); ++i)
        src[i] = uint8_t(i * 7 + i / 251);
    // Each build copies 8 rows of the middle board into 48-byte rows, reversing each pixel's three
    // bytes, so dst byte 0 is src byte 48 + 2; the spare 0xEE byte shows nothing is written past
    // the end.
    for (const auto swap : {&SwapBoardRows, &SwapBoardRowsPortable}) {
        TBytes dst(48 * rows + 1, 0xEE);
        swap(src.data() + 48, pitch, rows, dst.data());
        for (size_t r = 0; r < rows; ++r)
            for (size_t j = 0; j < 48; ++j)
                ASSERT_EQ(dst[48 * r + j], src[r * pitch + 48 + j / 3 * 3 + 2 - j % 3])
                    << "row " << r << " byte " << j;
        EXPECT_EQ(dst.back(), 0xEE);
    }
}

TEST(FrameEncoder, RawPayloadFollowsPortsThenBoardOrder)
{
    // Two boards across, one down; the right board is on the lower port.
    std::vector<TRgb> rgb;
    for (size_t i = 0; i < 256; ++i)
        rgb.push_back(Distinct(i));
    // The right board is listed on port 0, so it comes first in the payload: board 1 then board 0,
    // each as 8 rows of 16 pixels from the 32-pixel-wide frame.
    TPortHelper ports = Ports(2, 1, {{"", 1, 0, 0}, {"", 0, 1, 0}});
    ports.FrameIndex = 0x11234;
    TBytes packet;
    ASSERT_TRUE(Encode(FrameOf(rgb, 70000), ports, packet));
    ASSERT_EQ(packet.size(), 8u + 768);
    // Frame index 0x11234 and time 70000 (0x11170) go in as their low 16 bits, high byte first,
    // around byte 2 (raw, 0), byte 3 (not special, 0) and the length 768 as 0x03, 0x00.
    EXPECT_EQ(TBytes(packet.begin(), packet.begin() + 8), (TBytes{0x12, 0x34, 0, 0, 0x03, 0x00, 0x11, 0x70}));
    std::vector<TRgb> expected;
    for (size_t board : {1, 0})
        for (size_t row = 0; row < 8; ++row)
            for (size_t col = 0; col < 16; ++col)
                expected.push_back(rgb[row * 32 + board * 16 + col]);
    EXPECT_EQ(Payload(packet), Pixels(expected));
}

TEST(FrameEncoder, BoardsLeftOutOrOutsideTheFrameLeaveZeros)
{
    const std::vector<TRgb> rgb = [] {
        std::vector<TRgb> v;
        for (size_t i = 0; i < 512; ++i)
            v.push_back(Distinct(i));
        return v;
    }();
    const TFrm frame = FrameOf(rgb);
    const TBytes boardZero = [&] {
        std::vector<TRgb> v;
        for (size_t row = 0; row < 8; ++row)
            for (size_t col = 0; col < 16; ++col)
                v.push_back(rgb[row * 32 + col]);
        return Pixels(v);
    }();
    struct TCase
    {
        const char *what;
        std::vector<TBoard> boards;
        bool firstSideOnly;
        size_t copiesOfBoardZero;
    };
    // Two boards across, two down.
    const std::vector<TCase> cases = {
        {"only one board listed", {{"", 3, 0, 0}}, false, 1},
        {"second side and upper ports skipped", {{"", 0, 0, 0}, {"", 4, 1, 0}, {"", 0, 2, 0}}, true, 1},
        {"more boards than the frame holds", std::vector<TBoard>(6, TBoard{}), false, 4},
    };
    // Two boards across and two down give 4 x 384 = 1536 payload bytes whatever the list holds;
    // slots no used board fills stay zero, and each used board here sits at x 0, y 0 and copies
    // board zero's pixels.
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.what);
        TBytes packet;
        ASSERT_TRUE(Encode(frame, Ports(2, 2, c.boards, c.firstSideOnly), packet));
        TBytes expected;
        for (size_t i = 0; i < c.copiesOfBoardZero; ++i)
            expected.insert(expected.end(), boardZero.begin(), boardZero.end());
        expected.resize(1536, 0);
        EXPECT_EQ(RawPayload(packet), expected);
    }

    // Offsets put in by hand are only read where a whole board lies inside the frame.
    TPortHelper ports = Ports(2, 2, {});
    // The payload's first byte equals the red of pixel 16, the first pixel of the top-right board.
    ports.PortLists[0] = {1, 60000, 3 * 16 * 8 * 2 * 16 - 3, 48, 48};
    TBytes packet;
    ASSERT_TRUE(Encode(frame, ports, packet));
    EXPECT_EQ(RawPayload(packet)[0], rgb[16].r);
}

TEST(FrameEncoder, FourFifthsDecidesCompression)
{
    // One board: raw 384 bytes, so compressed payloads of up to 307 bytes are used.
    std::vector<TRgb> at307;
    // 99 distinct colours and 29 Z pack to 2 + 297 for the literal plus 4 + 4 for the Z run and
    // the last Z: 307 bytes, within 384 x 4 / 5 = 307.2, so the payload goes packed.
    for (size_t i = 0; i < 99; ++i)
        at307.push_back(Distinct(i));
    at307.resize(128, Z);
    // Two leading A add a four-byte repeat and the second A joins the literal: 4 + 2 + 294 + 8 =
    // 308, one byte too many, so the payload goes raw with length 384.
    std::vector<TRgb> at308{A, A};
    for (size_t i = 0; i < 97; ++i)
        at308.push_back(Distinct(i));
    at308.resize(128, Z);
    const TPortHelper ports = Ports(1, 1, {TBoard{}});

    TBytes packet;
    ASSERT_TRUE(Encode(FrameOf(at307), ports, packet));
    EXPECT_EQ(packet[2], 1);
    EXPECT_EQ(Field(packet, 4), 307);
    EXPECT_EQ(Payload(packet), Compress(Pixels(at307)));

    ASSERT_TRUE(Encode(FrameOf(at308), ports, packet));
    ASSERT_EQ(Compress(Pixels(at308)).size(), 308u);
    EXPECT_EQ(packet[2], 0);
    EXPECT_EQ(Field(packet, 4), 384);
    EXPECT_EQ(Payload(packet), Pixels(at308));

    // A flat frame after it: the reused buffer shrinks to the compressed packet.
    ASSERT_TRUE(Encode(FrameOf(std::vector<TRgb>(128, B)), ports, packet));
    // 127 B in one repeat and the last B in another make 8 bytes; the header reads frame index 0,
    // packed, not special, length 8, time 100.
    EXPECT_EQ(packet, Cat({{0, 0, 1, 0, 0, 8, 0, 100}, Repeat(126, B), Repeat(0, B)}));
}

TEST(FrameEncoder, SpecialFrameGoesInPixelOrderWithItsRecord)
{
    std::vector<TRgb> rgb;
    for (size_t i = 0; i < 256; ++i)
        rgb.push_back(Distinct(i));
    TFrm frame = FrameOf(rgb);
    frame.SetSpecial(true);
    ASSERT_TRUE(frame.SpecialFrame);
    TSpecialFrame &s = *frame.SpecialFrame;
    // The settings are reset to defaults, so every byte not set below comes from a default record.
    s = TSpecialFrame{};
    s.TimeShown = 1;
    s.ClockStyle = 2;
    s.TimeX = -2;
    s.ClockY = 0x1234;
    s.DateFormat = 9;
    s.TimeColor = {0x10, 0x20, 0x30};
    s.ClockBodyColor = {0x01, 0x02, 0x03};
    s.TimeSize = 3;
    s.ClockSize = 0;
    s.ClockOpacity = 200;
    s.ElementOrder = 0x1B;
    s.ClockWidth = 99;

    // The port lists, whatever they hold, are not used.
    TBytes packet;
    ASSERT_TRUE(Encode(frame, Ports(2, 1, {{"", 5, 1, 0}}), packet));
    ASSERT_EQ(packet.size(), 8u + 768 + 66);
    // Byte 3 marks a special frame; the payload is the 768 pixel bytes in frame order, with the
    // 66-byte record after them.
    EXPECT_EQ(packet[3], 1);
    EXPECT_EQ(Field(packet, 4), 768);
    EXPECT_EQ(TBytes(packet.begin() + 8, packet.begin() + 776), Pixels(rgb));

    const TBytes record(packet.begin() + 776, packet.end());
    // Unlike the header, the record puts numbers low byte first (TimeX -2 as 0xFE, 0xFF; ClockY
    // 0x1234 as 0x34, 0x12) and colours in reverse of their fields (TimeColor 0x10, 0x20, 0x30 as
    // 0x30, 0x20, 0x10).
    const TBytes expected = {1,    0,    0,    2, // shown, clock style
                             0xFE, 0xFF, 0,    0,    0,    0,    0,    0,    0,
                             0,    0,    0,    0,    0,    0x34, 0x12,             // positions
                             0,    9,    0,                                        // formats
                             0x30, 0x20, 0x10, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, // time, date, temp
                             0xFF, 0xFF, 0xFF, 0x0C, 0x79, 0xDB, 0x9A, 0x9C, 0x9B, // hands
                             0x00, 0x65, 0xBD, 0x03, 0x02, 0x01,                   // frame, face
                             200,  1,    2,    0,    0,    0,    0x1B};
    EXPECT_EQ(TBytes(record.begin(), record.begin() + 54), expected);
    EXPECT_EQ(TBytes(record.begin() + 54, record.end()), TBytes(12, 0));
}

TEST(FrameEncoder, RefusesFramesItCannotDescribe)
{
    InitBoardDimensions();
    TPX5Display display;
    // Two boards across and one down, each board's x set to its index.
    ASSERT_TRUE(display.SetGeometry(2, 1, 0, 0));
    for (size_t i = 0; i < display.Boards.size(); ++i)
        display.Boards[i].x = uint32_t(i);
    // The frame is sized for the display and holds only zeros, so the payload is 768 zero bytes.
    const TFrm fits(display.PixelWidth * display.PixelHeight, 50);

    TBytes packet;
    ASSERT_TRUE(Encode(fits, display, packet));
    EXPECT_EQ(RawPayload(packet), TBytes(768, 0));

    struct TCase
    {
        const char *what;
        std::function<void(TPX5Display &, TFrm &)> damage;
    };
    const std::vector<TCase> cases = {
        {"pixel count", [](TPX5Display &, TFrm &f) { f.Pixels.pop_back(); }},
        {"empty pixels", [](TPX5Display &, TFrm &f) { f.Pixels.clear(); }},
        {"special without settings", [](TPX5Display &, TFrm &f) { f.Special = true; }},
        {"port 8", [](TPX5Display &d, TFrm &) { d.Boards[1].Port = 8; }},
        {"pixel width off the boards", [](TPX5Display &d, TFrm &) { d.PixelWidth = 16; }},
        {"negative pixel height", [](TPX5Display &d, TFrm &) { d.PixelHeight = -8; }},
        {"65536 bytes and more",
         [](TPX5Display &d, TFrm &f) {
             // 171 boards need 171 x 384 = 65664 payload bytes, more than the 65535 a two-byte
             // length field holds; 170 boards need 65280.
             d.BoardsAcross = 171, d.BoardsDown = 1, d.PixelWidth = 171 * 16;
             f.Pixels.resize(171 * 128 * 3);
         }},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.what);
        TPX5Display d = display;
        TFrm frame = fits;
        c.damage(d, frame);
        // The output starts as {42}, so the test can see that a refusal leaves it untouched.
        TBytes out{42};
        EXPECT_FALSE(Encode(frame, d, out));
        EXPECT_EQ(out, TBytes{42});
    }
    // 170 boards are the most a packet can describe.
    EXPECT_EQ(TPortHelper().Build(170, 1, {}, false), ePortListError::None);
    // A negative count is refused the same way.
    EXPECT_EQ(TPortHelper().Build(171, 1, {}, false), ePortListError::FrameTooLarge);
    EXPECT_EQ(TPortHelper().Build(-1, 1, {}, false), ePortListError::FrameTooLarge);
}

TEST(FrameEncoder, BoardListsThatNoPacketCanServeNameTheBoard)
{
    struct TCase
    {
        const char *what;
        std::vector<TBoard> boards;
        bool firstSideOnly;
        ePortListError error;
        size_t board;
    };
    // Two boards across, two down. A board left out of its port's list would move the pictures
    // of the boards after it onto the wrong boards.
    const std::vector<TCase> cases = {
        {"right of the grid",
         {{"", 0, 0, 0}, {"", 0, 2, 0}, {"", 1, 0, 1}},
         false,
         ePortListError::BoardOutsideGrid,
         1},
        {"below the grid", {{"", 0, 0, 0}, {"", 1, 0, 7}}, false, ePortListError::BoardOutsideGrid, 1},
        {"below the grid on the first side", {{"", 0, 0, 2}}, true, ePortListError::BoardOutsideGrid, 0},
        {"port 8", {{"", 0, 0, 0}, {"", 8, 1, 0}}, false, ePortListError::PortOutOfRange, 1},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.what);
        TPortHelper ports;
        // bad starts at 99 so the test can see Build write the index of the failing board.
        size_t bad = 99;
        // Each case names the board that cannot be served: x 2 or y 7 outside the 2 x 2 grid, y 2
        // with the first side only, or port 8; after the error every port list is empty.
        EXPECT_EQ(ports.Build(2, 2, c.boards, c.firstSideOnly, &bad), c.error);
        EXPECT_EQ(bad, c.board);
        for (const auto &list : ports.PortLists)
            EXPECT_TRUE(list.empty());
    }
}

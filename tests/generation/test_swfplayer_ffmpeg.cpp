// Our Flash player against files the ffmpeg program writes and FFmpeg's own decoding of them.
#include "generation/Uswfinfo.h"
#include "platform/swf/TSwfPlayer.h"
#include "tests/support/TFfmpegSwf.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <zlib.h>

namespace {
// Frame count of the ffmpeg-made movie; SetUp requires the reference decoding to hold exactly this
// many frames, so every later index below Frames is in range.
constexpr int Frames = 12;
// Colour handed to Render for any target pixels the stage does not cover; the fitting test checks
// that every pixel outside the stage has exactly this value.
constexpr uint32_t Margin = 0x3366CC;

class SwfAgainstFfmpeg : public testing::Test
{
protected:
    // Builds the movie and its reference decoding once for the whole suite, so every test reads
    // the same file and the same reference frames.
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        s_path = s_dir->filePath(QStringLiteral("pattern.swf"));
        // The tests below expect a 256x64 stage, Frames frames and a 100 ms frame interval, which
        // is 1000 ms divided by the 10 given here.
        s_made = MakeFfmpegSwf(s_path, 256, 64, Frames, 10);
        // If ffmpeg failed, s_reference stays empty and SetUp stops each test before anything
        // indexes it.
        if (s_made)
            s_reference = DecodeWithFfmpeg(s_path);
    }
    static void TearDownTestSuite()
    {
        // Deleting the directory removes pattern.swf and any copies Write put beside it.
        delete s_dir;
        s_reference.clear();
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_made) << "ffmpeg could not write the Flash file";
        // A short or empty reference decoding fails here rather than as an out-of-range index
        // inside a test.
        ASSERT_EQ(s_reference.size(), size_t(Frames));
    }
    static QByteArray Bytes()
    {
        QFile f(s_path);
        // Gives an empty array when the file cannot be read.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QString Write(const QString &name, const QByteArray &bytes)
    {
        // The copy sits in the suite directory, so it goes away with that directory.
        const QString path = s_dir->filePath(name);
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
        return path;
    }

    static QTemporaryDir *s_dir;
    static QString s_path;
    static bool s_made;
    static std::vector<TBitmap24> s_reference;
};
QTemporaryDir *SwfAgainstFfmpeg::s_dir = nullptr;
QString SwfAgainstFfmpeg::s_path;
bool SwfAgainstFfmpeg::s_made = false;
std::vector<TBitmap24> SwfAgainstFfmpeg::s_reference;

// The same movie with its body deflated behind a CWS header (zlib needs version 6 or later).
QByteArray Compressed(const QByteArray &plain)
{
    // The SWF header is 8 bytes: 3 signature bytes, a version byte and the 32-bit uncompressed
    // file length. Only what follows the header is deflated, and the length field is kept as is.
    const QByteArray body = plain.mid(8);
    // compressBound is the worst-case deflated size; compress lowers size to the real length,
    // which the resize then keeps.
    uLongf size = compressBound(uLong(body.size()));
    QByteArray packed(qsizetype(size), '\0');
    compress(reinterpret_cast<Bytef *>(packed.data()), &size,
             reinterpret_cast<const Bytef *>(body.constData()), uLong(body.size()));
    packed.resize(qsizetype(size));
    QByteArray out = plain.left(8);
    out[0] = 'C';
    // The cast through uint8_t reads the version as unsigned. A version 4 header becomes 6, while
    // version 9 stays 9.
    out[3] = char(std::max(6, int(uint8_t(plain[3]))));
    return out + packed;
}
} // namespace

TEST_F(SwfAgainstFfmpeg, EveryFrameMatchesFfmpegsDecoding)
{
    // Runs the whole check on the plain FWS file and then on a CWS copy of it.
    for (const bool compressed : {false, true}) {
        const QString path = compressed ? Write("pattern-cws.swf", Compressed(Bytes())) : s_path;
        int count = 0;
        float rate = 0;
        // The header values read by ReadSWFInfo must match what the player reports from the same
        // file.
        ASSERT_TRUE(ReadSWFInfo(path, count, rate));
        TSwfPlayer player;
        ASSERT_TRUE(player.Open(path)) << compressed;
        EXPECT_EQ(player.HeaderFrameCount(), count);
        EXPECT_EQ(player.FrameRate(), rate);
        EXPECT_EQ(player.FrameCount(), Frames);
        EXPECT_EQ(player.StageWidth(), 256);
        EXPECT_EQ(player.StageHeight(), 64);
        EXPECT_EQ(player.FrameInterval(), 100);
        EXPECT_FALSE(player.Damaged());
        TBitmap24 frame(256, 64);
        for (int i = 0; i < Frames; ++i) {
            ASSERT_TRUE(player.Render(i, frame, Margin));
            // A 35 dB PSNR floor allows small pixel differences from FFmpeg's decoding while still
            // catching wrong or shifted frames.
            EXPECT_GE(Psnr(frame, s_reference[i]), 35.0) << "frame " << i << " compressed " << compressed;
        }
        // Asking for a frame past the last one fails and leaves the player on the last frame.
        EXPECT_FALSE(player.Render(Frames, frame, Margin));
        EXPECT_EQ(player.CurrentFrame(), Frames - 1);
    }
}

TEST_F(SwfAgainstFfmpeg, GoingBackReplaysFromTheStart)
{
    TSwfPlayer player;
    ASSERT_TRUE(player.Open(s_path));
    TBitmap24 late(256, 64), early(256, 64);
    ASSERT_TRUE(player.Render(9, late, Margin));
    // Going from frame 9 back to frame 2 must still give the right picture.
    ASSERT_TRUE(player.Render(2, early, Margin));
    EXPECT_GE(Psnr(early, s_reference[2]), 35.0);
    EXPECT_LT(Psnr(early, late), 35.0); // the pattern moves: the two frames differ
    // The looping step comes round to the first frame after the last.
    ASSERT_TRUE(player.GotoFrame(Frames - 1));
    player.NextFrame();
    EXPECT_EQ(player.CurrentFrame(), 0);
}

TEST_F(SwfAgainstFfmpeg, StageIsFittedAndCentredWithMarginsInTheGivenColour)
{
    TSwfPlayer player;
    ASSERT_TRUE(player.Open(s_path));
    struct TCase
    {
        int W, H;
        int X0, Y0, SW, SH; // where the stage lands
    };
    for (const TCase &c :
         {TCase{128, 64, 0, 16, 128, 32}, TCase{300, 64, 22, 0, 256, 64}, TCase{256, 256, 0, 96, 256, 64}}) {
        TBitmap24 target(c.W, c.H);
        ASSERT_TRUE(player.Render(3, target, Margin));
        int marginWrong = 0, stageMargin = 0;
        for (int y = 0; y < c.H; ++y)
            for (int x = 0; x < c.W; ++x) {
                const bool inside = x >= c.X0 && x < c.X0 + c.SW && y >= c.Y0 && y < c.Y0 + c.SH;
                if (!inside && target.Pixel(x, y) != Margin)
                    ++marginWrong;
                if (inside && target.Pixel(x, y) == Margin)
                    ++stageMargin;
            }
        EXPECT_EQ(marginWrong, 0) << c.W << "x" << c.H;
        // Up to 1% of stage pixels may happen to match the margin colour.
        EXPECT_LT(stageMargin, c.SW * c.SH / 100) << c.W << "x" << c.H;
        if (c.SW == 256) { // unscaled: the stage is the frame itself
            TBitmap24 stage(256, 64);
            for (int y = 0; y < 64; ++y)
                std::copy_n(target.Row(c.Y0 + y) + c.X0 * 3, 256 * 3, stage.Row(y));
            EXPECT_GE(Psnr(stage, s_reference[3]), 35.0);
        }
    }
}

TEST_F(SwfAgainstFfmpeg, ACutFileShowsTheFramesBeforeTheCut)
{
    const QByteArray bytes = Bytes();
    // Cut in the middle of the file: the frames before stand, the player says it is damaged.
    TSwfPlayer player;
    ASSERT_TRUE(player.OpenData(bytes.left(bytes.size() / 2)));
    EXPECT_TRUE(player.Damaged());
    const int kept = player.FrameCount();
    // With half the bytes, at least Frames/2-1 = 5 frames must survive.
    EXPECT_GE(kept, Frames / 2 - 1);
    EXPECT_LT(kept, Frames);
    TBitmap24 frame(256, 64);
    for (int i = 0; i < kept; ++i) {
        ASSERT_TRUE(player.Render(i, frame, Margin));
        EXPECT_GE(Psnr(frame, s_reference[i]), 35.0) << i;
    }
    // A compressed copy cut short inflates what is there and does the same.
    ASSERT_TRUE(player.OpenData(Compressed(bytes).left(Compressed(bytes).size() / 2)));
    EXPECT_TRUE(player.Damaged());
    // The cut compressed copy is only required to yield at least one frame.
    EXPECT_GE(player.FrameCount(), 1);
}

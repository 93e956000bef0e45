// The movie reader against movies that the ffmpeg program makes at test time.
#include "platform/TMovieReader.h"
#include "tests/support/TFfmpegTool.h"

#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace {
class MovieReaderTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_dir = std::make_unique<QTemporaryDir>();
        QString error;
        // Frame n is red n * 20, losslessly stored, so order and colour can be checked exactly.
        ASSERT_TRUE(
            RunFfmpeg({"-f", "lavfi", "-i", "nullsrc=s=16x16:r=10:d=1,format=rgb24,geq=r='N*20':g=0:b=0",
                       "-c:v", "rawvideo", "-pix_fmt", "bgr24", Path("order.avi")},
                      nullptr, &error))
            << error.toStdString();
        // Red left, green right, through a lossy codec and 4:2:0 colour.
        ASSERT_TRUE(RunFfmpeg(
            {"-f", "lavfi", "-i",
             "color=c=red:s=32x32:r=10:d=1[l];color=c=0x00FF00:s=32x32:r=10:d=1[r];[l][r]hstack[out0]",
             "-c:v", "mpeg4", "-q:v", "1", Path("halves.avi")},
            nullptr, &error))
            << error.toStdString();
        ASSERT_TRUE(RunFfmpeg(
            {"-f", "lavfi", "-i", "testsrc=s=320x240:r=25:d=2", "-c:v", "mpeg4", Path("testsrc.avi")},
            nullptr, &error))
            << error.toStdString();
        // A width that is no multiple of eight, and a yuv 4:2:2 movie from a motion JPEG camera.
        ASSERT_TRUE(RunFfmpeg({"-f", "lavfi", "-i", "testsrc2=s=66x32:r=25:d=0.4", "-c:v", "mpeg4", "-q:v",
                               "2", Path("narrow.avi")},
                              nullptr, &error))
            << error.toStdString();
        ASSERT_TRUE(RunFfmpeg({"-f", "lavfi", "-i", "testsrc2=s=96x48:r=25:d=0.4", "-c:v", "mjpeg",
                               "-pix_fmt", "yuvj422p", Path("camera.avi")},
                              nullptr, &error))
            << error.toStdString();
        // The same movie in a container that states no frame count.
        ASSERT_TRUE(
            RunFfmpeg({"-i", Path("testsrc.avi"), "-c", "copy", Path("testsrc.mkv")}, nullptr, &error))
            << error.toStdString();
        ASSERT_TRUE(RunFfmpeg({"-f", "lavfi", "-i", "sine=d=1", Path("sound.wav")}, nullptr, &error))
            << error.toStdString();
        ASSERT_TRUE(MakeCutMovie(Path("cut.avi")));
        ASSERT_TRUE(MakeVariableRateMovie(Path("variable.avi")));
        // Matroska and WebM movies of 50 frames, whole and cut short.
        for (int percent : {5, 50, 95, 100}) {
            ASSERT_TRUE(MakeCutMovie(Path(QStringLiteral("cut%1.mkv").arg(percent)), "mpeg4", percent));
            ASSERT_TRUE(MakeCutMovie(Path(QStringLiteral("cut%1.webm").arg(percent)), "libvpx", percent));
        }
        ASSERT_TRUE(MakeBitFlippedMp4(Path("flipped.mp4")));
        ASSERT_TRUE(MakeJumpingMovie(Path("jump.ts")));
    }
    static void TearDownTestSuite() { s_dir.reset(); }
    static QString Path(const QString &name) { return s_dir->filePath(name); }
    static QByteArray Bytes(const QString &name)
    {
        QFile f(Path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void Write(const QString &name, const QByteArray &bytes)
    {
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static inline std::unique_ptr<QTemporaryDir> s_dir;
};

int Red(uint32_t color)
{
    return int(color & 0xFF);
}
int Green(uint32_t color)
{
    return int((color >> 8) & 0xFF);
}
int Blue(uint32_t color)
{
    return int((color >> 16) & 0xFF);
}
} // namespace

TEST_F(MovieReaderTest, TellsSizeLengthRateAndCountAndGivesEveryFrame)
{
    for (const char *name : {"testsrc.avi", "testsrc.mkv"}) {
        TMovieReader reader;
        ASSERT_TRUE(reader.Open(Path(name))) << name << " " << reader.ErrorText().toStdString();
        EXPECT_EQ(reader.Width(), 320) << name;
        EXPECT_EQ(reader.Height(), 240) << name;
        EXPECT_EQ(reader.LengthMs(), 2000) << name;
        EXPECT_DOUBLE_EQ(reader.FrameRate(), 25.0) << name;
        EXPECT_EQ(reader.FrameCount(), 50) << name;
        TBitmap24 frame(64, 16);
        int frames = 0;
        while (reader.ReadFrame(frame))
            ++frames;
        EXPECT_EQ(frames, 50) << name;
        EXPECT_FALSE(reader.Damaged()) << name;
        EXPECT_FALSE(reader.ReadFrame(frame)) << name;
    }
}

TEST_F(MovieReaderTest, FramesComeInOrderScaledAndAgainAfterRewind)
{
    TMovieReader reader;
    ASSERT_TRUE(reader.Open(Path("order.avi")));
    EXPECT_EQ(reader.FrameCount(), 10);
    for (int pass = 0; pass < 2; ++pass) {
        TBitmap24 frame(4, 4);
        for (int n = 0; n < 10; ++n) {
            ASSERT_TRUE(reader.ReadFrame(frame)) << pass << " " << n;
            // A uniform picture averages to itself at any size.
            EXPECT_EQ(frame.Pixel(0, 0), uint32_t(n * 20)) << pass << " " << n;
            EXPECT_EQ(frame.Pixel(3, 3), uint32_t(n * 20)) << pass << " " << n;
        }
        EXPECT_FALSE(reader.ReadFrame(frame));
        ASSERT_TRUE(reader.Rewind());
    }
    // Straight into a frame's bytes: blue, green, red.
    std::vector<uint8_t> bytes(2 * 3 * 3, 7);
    ASSERT_TRUE(reader.ReadFrame(bytes.data(), 3, 2));
    ASSERT_TRUE(reader.ReadFrame(bytes.data(), 3, 2));
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0, 0, 20, 0, 0, 20, 0, 0, 20, 0, 0, 20, 0, 0, 20, 0, 0, 20}));
}

TEST_F(MovieReaderTest, AreaScalingKeepsTheColoursOfALossyMovie)
{
    TMovieReader reader;
    ASSERT_TRUE(reader.Open(Path("halves.avi")));
    TBitmap24 frame(16, 8);
    ASSERT_TRUE(reader.ReadFrame(frame));
    // Away from the seam, where 4:2:0 colour and the codec blur.
    for (auto [x, red, green] : {std::tuple{2, 255, 0}, {5, 255, 0}, {10, 0, 255}, {13, 0, 255}})
        for (int y : {1, 6}) {
            const uint32_t c = frame.Pixel(x, y);
            EXPECT_LE(std::abs(Red(c) - red), 10) << x << "," << y;
            EXPECT_LE(std::abs(Green(c) - green), 10) << x << "," << y;
            EXPECT_LE(Blue(c), 10) << x << "," << y;
        }
}

// Scaled frames are the ffmpeg program's with the area filter; frames of the movie's own size are
// its frames with full colour resolution and accurate rounding.
TEST_F(MovieReaderTest, FramesAreTheFfmpegProgramsOwn)
{
    struct Case
    {
        const char *movie;
        int width, height;
        const char *flags;
    };
    for (const Case &c : {Case{"testsrc.avi", 64, 16, "area"}, Case{"testsrc.avi", 37, 11, "area"},
                          Case{"camera.avi", 40, 24, "area"}, Case{"narrow.avi", 32, 16, "area"},
                          Case{"testsrc.avi", 320, 240, "bicubic+full_chroma_int+accurate_rnd"},
                          Case{"narrow.avi", 66, 32, "bicubic+full_chroma_int+accurate_rnd"},
                          Case{"camera.avi", 96, 48, "bicubic+full_chroma_int+accurate_rnd"}}) {
        SCOPED_TRACE(std::string(c.movie) + " at " + std::to_string(c.width) + " x " +
                     std::to_string(c.height));
        const QByteArray expected = DecodeToBgr24(
            Path(c.movie), QStringLiteral("scale=%1:%2:flags=%3").arg(c.width).arg(c.height).arg(c.flags));
        ASSERT_FALSE(expected.isEmpty());
        TMovieReader reader;
        ASSERT_TRUE(reader.Open(Path(c.movie)));
        QByteArray frames;
        std::vector<uint8_t> frame(size_t(c.width) * size_t(c.height) * 3);
        while (reader.ReadFrame(frame.data(), c.width, c.height))
            frames.append(reinterpret_cast<const char *>(frame.data()), qsizetype(frame.size()));
        EXPECT_EQ(frames.size(), expected.size());
        EXPECT_TRUE(frames == expected);
    }
}

TEST_F(MovieReaderTest, FilesThatAreNoReadableMovieFailClearly)
{
    Write("text.avi", QByteArray("This is no movie at all.\n").repeated(40));
    Write("cut-header.avi", Bytes("testsrc.avi").left(300));
    Write("empty.avi", QByteArray());
    struct Case
    {
        const char *name;
        eMovieError error;
    };
    for (const Case &c :
         {Case{"missing.avi", eMovieError::Open}, Case{"text.avi", eMovieError::Open},
          Case{"empty.avi", eMovieError::Open}, Case{"sound.wav", eMovieError::NoVideoStream}}) {
        TMovieReader reader;
        EXPECT_FALSE(reader.Open(Path(c.name))) << c.name;
        EXPECT_EQ(reader.Error(), c.error) << c.name;
        EXPECT_FALSE(reader.IsOpen());
        TBitmap24 frame(4, 4);
        EXPECT_FALSE(reader.ReadFrame(frame)) << c.name;
        EXPECT_EQ(reader.FrameCount(), 0);
    }
    // A header cut short: refused at one step or another, or read as a movie without frames.
    TMovieReader reader;
    if (reader.Open(Path("cut-header.avi"))) {
        TBitmap24 frame(4, 4);
        EXPECT_FALSE(reader.ReadFrame(frame));
    } else {
        EXPECT_NE(reader.Error(), eMovieError::None);
    }
}

TEST_F(MovieReaderTest, TruncatedMovieGivesTheFramesBeforeTheCut)
{
    const QByteArray whole = Bytes("order.avi");
    // The header takes about 6 KB of the 13 KB; three quarters keep several frames.
    Write("truncated.avi", whole.left(whole.size() * 3 / 4));
    TMovieReader reader;
    ASSERT_TRUE(reader.Open(Path("truncated.avi"))) << reader.ErrorText().toStdString();
    TBitmap24 frame(4, 4);
    int frames = 0;
    while (reader.ReadFrame(frame)) {
        EXPECT_EQ(frame.Pixel(1, 1), uint32_t(frames * 20)) << frames;
        ++frames;
    }
    EXPECT_GE(frames, 3);
    EXPECT_LT(frames, 10);
    EXPECT_TRUE(reader.Damaged());
}

// The container's length and count are not what a cut or variable-rate movie gives: its frames'
// own time stamps are, as ffmpeg reads them.
TEST_F(MovieReaderTest, CutAndVariableRateMoviesTellTheirLengthByTheirFrames)
{
    struct Case
    {
        const char *name;
        bool damaged;
    };
    for (const Case &c : {Case{"testsrc.avi", false}, Case{"cut.avi", true}, Case{"variable.avi", false}}) {
        SCOPED_TRACE(c.name);
        const QList<QByteArray> stamps =
            RunFfprobe({"-v", "error", "-select_streams", "v", "-show_entries",
                        "frame=best_effort_timestamp_time", "-of", "csv=p=0", Path(c.name)})
                .trimmed()
                .split('\n');
        ASSERT_GE(stamps.size(), 20);
        const double spanMs = (stamps.back().toDouble() - stamps.front().toDouble()) * 1000;
        const int64_t frames = stamps.size();
        TMovieReader reader;
        ASSERT_TRUE(reader.Open(Path(c.name))) << reader.ErrorText().toStdString();
        TBitmap24 frame(8, 4);
        while (reader.ReadFrame(frame))
            ;
        EXPECT_EQ(reader.FramesRead(), frames);
        // Each frame is shown for the average time between two of them.
        EXPECT_NEAR(double(reader.ReadLengthMs()), spanMs / double(frames - 1) * double(frames), 1.0);
        EXPECT_EQ(reader.Damaged(), c.damaged);
        ASSERT_TRUE(reader.Rewind());
        EXPECT_EQ(reader.FramesRead(), 0);
        EXPECT_EQ(reader.ReadLengthMs(), 0);
    }
    // What the containers state instead: the variable one 89 frames at 30 a second.
    TMovieReader variable;
    ASSERT_TRUE(variable.Open(Path("variable.avi")));
    EXPECT_EQ(variable.FrameCount(), 89);
}

// A cut AVI's header still counts the whole movie's 50 frames, while its length is that of the
// part its index was found for: the count follows that length at the movie's own rate, as ffprobe
// states them, so that length, count and rate agree. Whole files keep what they state.
TEST_F(MovieReaderTest, TheStatedCountAgreesWithTheStatedLengthAtTheMoviesRate)
{
    for (const char *name : {"cut.avi", "testsrc.avi", "variable.avi", "testsrc.mkv"}) {
        SCOPED_TRACE(name);
        const QList<QByteArray> stated =
            RunFfprobe({"-v", "error", "-select_streams", "v", "-show_entries",
                        "stream=duration,r_frame_rate", "-of", "default=nw=1:nk=1", Path(name)})
                .trimmed()
                .split('\n');
        ASSERT_EQ(stated.size(), 2);
        const QList<QByteArray> rate = stated[0].split('/');
        ASSERT_EQ(rate.size(), 2);
        const double fps = rate[0].toDouble() / rate[1].toDouble();
        TMovieReader reader;
        ASSERT_TRUE(reader.Open(Path(name)));
        EXPECT_DOUBLE_EQ(reader.FrameRate(), fps);
        if (stated[1] != "N/A") {
            EXPECT_EQ(reader.LengthMs(), std::llround(stated[1].toDouble() * 1000));
        }
        EXPECT_EQ(reader.FrameCount(), std::llround(double(reader.LengthMs()) * fps / 1000));
    }
}

// Matroska and WebM files cut short, and an MP4 none of whose frames can be decoded: the frames
// ffmpeg decodes of them, and the movie told damaged; the whole files are not.
TEST_F(MovieReaderTest, CutMatroskaWebmAndUndecodableMp4GiveFfmpegsFramesAndAreDamaged)
{
    struct Case
    {
        const char *name;
        bool damaged;
    };
    for (const Case &c : {Case{"cut100.mkv", false}, Case{"cut100.webm", false}, Case{"cut5.mkv", true},
                          Case{"cut50.mkv", true}, Case{"cut95.mkv", true}, Case{"cut5.webm", true},
                          Case{"cut50.webm", true}, Case{"cut95.webm", true}, Case{"flipped.mp4", true}}) {
        SCOPED_TRACE(c.name);
        constexpr int w = 32, h = 24;
        const QByteArray expected =
            DecodeToBgr24(Path(c.name), QStringLiteral("scale=%1:%2:flags=area").arg(w).arg(h));
        TMovieReader reader;
        QByteArray frames;
        if (reader.Open(Path(c.name))) {
            std::vector<uint8_t> frame(size_t(w) * h * 3);
            while (reader.ReadFrame(frame.data(), w, h))
                frames.append(reinterpret_cast<const char *>(frame.data()), qsizetype(frame.size()));
            EXPECT_EQ(reader.Damaged(), c.damaged);
        } else {
            EXPECT_TRUE(c.damaged) << reader.ErrorText().toStdString();
        }
        EXPECT_EQ(frames.size() / (w * h * 3), expected.size() / (w * h * 3));
        EXPECT_TRUE(frames == expected);
    }
}

// Two recordings joined in one stream, the second stamped an hour later: the frames keep their
// own spacing, 40 ms as ffprobe reads their stamps, and the jump stretches none of them.
TEST_F(MovieReaderTest, AJumpInTheTimeStampsStretchesNoFrame)
{
    const QList<QByteArray> lines =
        RunFfprobe({"-v", "error", "-select_streams", "v", "-show_entries",
                    "frame=best_effort_timestamp_time", "-of", "default=nw=1:nk=1", Path("jump.ts")})
            .split('\n');
    std::vector<double> stamps;
    for (const QByteArray &line : lines)
        if (!line.trimmed().isEmpty())
            stamps.push_back(line.trimmed().toDouble());
    ASSERT_EQ(stamps.size(), 100u);
    const double spacingMs = (stamps[49] - stamps[0]) * 1000 / 49;
    ASSERT_NEAR(spacingMs, 40, 0.01);
    ASSERT_GT(stamps[50] - stamps[49], 3500);
    TMovieReader reader;
    ASSERT_TRUE(reader.Open(Path("jump.ts"))) << reader.ErrorText().toStdString();
    TBitmap24 frame(8, 4);
    while (reader.ReadFrame(frame))
        ;
    EXPECT_EQ(reader.FramesRead(), 100);
    EXPECT_EQ(reader.ReadLengthMs(), std::llround(spacingMs * 100));
}

TEST_F(MovieReaderTest, OpensPathsWithPolishLetters)
{
    const QString name = QString::fromUtf8("żółw ż.avi");
    ASSERT_TRUE(QFile::copy(Path("order.avi"), Path(name)));
    TMovieReader reader;
    ASSERT_TRUE(reader.Open(Path(name))) << reader.ErrorText().toStdString();
    TBitmap24 frame(2, 2);
    EXPECT_TRUE(reader.ReadFrame(frame));
}

TEST_F(MovieReaderTest, PlaylistsReachNoAddressOnTheNetwork)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    const QByteArray url = "http://127.0.0.1:" + QByteArray::number(server.serverPort()) + "/part.ts";
    Write("list.avi", "#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:2.0,\n" + url + "\n#EXT-X-ENDLIST\n");
    TMovieReader reader;
    EXPECT_FALSE(reader.Open(Path("list.avi")));
    EXPECT_FALSE(server.waitForNewConnection(200));
}

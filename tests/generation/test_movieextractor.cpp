// The movie extraction thread, driven as its progress dialog drives it: the generator's movie
// callback starts the thread and waits in an event loop for the end.
#include "generation/uTMovieExtractorThread.h"

#include "core/Uglobaldefs.h"
#include "core/Ulngmessages.h"
#include "generation/Uteffectgenerator.h"
#include "tests/support/TEnglishDM.h"
#include "tests/support/TFfmpegTool.h"
#include "tests/support/TRecordingExtraction.h"
#include "tests/support/TRecordingPresenter.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {
constexpr int W = 32, H = 16;
// The movie's colour (ffmpeg's 0xRRGGBB) as our colour value 0xBBGGRR.
constexpr uint32_t MovieColor = 0xC06030;

class MovieExtractorTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_dir = std::make_unique<QTemporaryDir>();
        QString error;
        // 2 s at 25 frames a second in one colour, losslessly stored.
        ASSERT_TRUE(RunFfmpeg({"-f", "lavfi", "-i", "color=c=0x3060C0:s=64x32:r=25:d=2,format=bgr24", "-c:v",
                               "rawvideo", "-pix_fmt", "bgr24", Path(QString::fromUtf8("film ż.avi"))},
                              nullptr, &error))
            << error.toStdString();
        ASSERT_TRUE(RunFfmpeg({"-f", "lavfi", "-i", "sine=d=1", Path("sound.wav")}, nullptr, &error))
            << error.toStdString();
        ASSERT_TRUE(MakeCutMovie(Path("cut.avi")));
        ASSERT_TRUE(MakeVariableRateMovie(Path("variable.avi")));
        ASSERT_TRUE(MakeUnderstatedMovie(Path("understated.avi")));
        // A video stream in a format no decoder knows.
        QFile f(Path(QString::fromUtf8("film ż.avi")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray bytes = f.readAll();
        const qsizetype strf = bytes.indexOf("strf"), vids = bytes.indexOf("vids");
        ASSERT_TRUE(strf > 0 && vids > 0);
        bytes.replace(strf + 8 + 16, 4, "ZQZQ");
        bytes.replace(vids + 4, 4, "ZQZQ");
        QFile unknown(Path("unknown.avi"));
        ASSERT_TRUE(unknown.open(QIODevice::WriteOnly));
        unknown.write(bytes);
    }
    static void TearDownTestSuite() { s_dir.reset(); }
    static QString Path(const QString &name) { return s_dir->filePath(name); }
    static QString Movie() { return Path(QString::fromUtf8("film ż.avi")); }

    void SetUp() override
    {
        InitBoardDimensions();
        size.Set(2, 2, edtRectangle, ebtTVX30);
        ASSERT_EQ(size.PixelWidth, W);
        gen.SetDisplayGeometry(&size);
        gen.Creation->EffectId = eefPicturesFromMovie;
        gen.Creation->ContentKind = eckMovie;
        gen.Creation->Text1.Text.clear();
        gen.Creation->Picture1.Path = Movie();
        gen.OnPicturesFromMovie = [this](QObject *) { extraction.Run(&gen); };
    }
    void Generate()
    {
        uint8_t result = ercSuccess;
        gen.Generate(result);
        EXPECT_EQ(result, ercSuccess);
    }

    TEnglishDM dm;
    TRecordingPresenter presenter;
    TSizeHelper size;
    TEffectGenerator gen;
    TRecordingExtraction extraction;
    static inline std::unique_ptr<QTemporaryDir> s_dir;
};

// Whether every pixel (blue, green, red bytes) has the colour value.
bool AllPixels(const TFramePixels &pixels, uint32_t color)
{
    const uint8_t bgr[3] = {uint8_t(color >> 16), uint8_t(color >> 8), uint8_t(color)};
    for (size_t i = 0; i < pixels.size(); ++i)
        if (pixels[i] != bgr[i % 3])
            return false;
    return !pixels.empty();
}
} // namespace

TEST(MovieFrameTime, AverageFrameTimeRaisedToTheMinimumAfterDividing)
{
    struct Case
    {
        int64_t lengthMs, frames;
        uint32_t time;
    };
    for (const Case &c : {Case{2000, 50, 40}, Case{1000, 50, 20}, Case{0, 50, 17}, Case{2000, 0, 17},
                          Case{1000, 100, 17}, Case{1000, 59, 17}, Case{1000, 58, 17}, Case{1000, 55, 18}})
        EXPECT_EQ(TMovieExtractorThread::FrameTimeOf(c.lengthMs, c.frames), c.time)
            << c.lengthMs << "/" << c.frames;
}

TEST_F(MovieExtractorTest, TwoSecondsAt25GiveFiftyFramesOf40MsWithTheProgressAt50)
{
    gen.Creation->Text1.Text = QStringLiteral("I");
    gen.Creation->Text1.Shadow = false;
    Generate();
    EXPECT_EQ(extraction.Ends, 1);
    EXPECT_EQ(extraction.Info, MovieInfoText(2000, 50));
    EXPECT_EQ(extraction.Info, "Time: 0:02:0000, frames: 50 (25 FPS)");
    EXPECT_EQ(extraction.Maximum, 50);
    EXPECT_EQ(extraction.ReadInfo, extraction.Info);
    EXPECT_EQ(extraction.ReadCount, 50);
    EXPECT_EQ(extraction.Reads, 50);
    EXPECT_EQ(extraction.Position, 50);
    ASSERT_EQ(gen.Frames.size(), 50u);
    for (const TFrm &f : gen.Frames)
        EXPECT_EQ(f.Time, 40u);
    // The thumbnail is the movie's frame; the generator's frame has the text drawn over it.
    ASSERT_EQ(extraction.Thumbnail.Width(), W);
    EXPECT_EQ(extraction.Thumbnail.Pixel(0, 0), MovieColor);
    EXPECT_EQ(extraction.Thumbnail.Pixel(W / 2, H / 2), MovieColor);
    EXPECT_EQ(gen.Frames.back().Pixels[0], 0xC0); // blue of the corner, away from the text
    EXPECT_FALSE(AllPixels(gen.Frames.back().Pixels, MovieColor));
    EXPECT_TRUE(presenter.Messages().empty());
}

// The header's figures serve while the frames come, the progress going past a count that is too
// small; the frames' own time stamps give their time and the count the progress ends at, and a
// cut movie is reported damaged.
TEST_F(MovieExtractorTest, MoviesWhoseHeaderMisstatesTheirFramesTakeTheTimeOfTheFramesThatCome)
{
    struct Case
    {
        const char *name;
        int statedMs;  // the length the file states
        int stated;    // the frame count it states, at the movie's own rate
        int frames;    // the frames that come
        int lengthMs;  // theirs: each the average time between two frames' time stamps
        uint32_t time; // of each frame
        bool damaged;
    };
    // The cut one's header counts the whole movie's 50 frames, its length is that of the 25 of
    // its index, and 23 of them can be read; of the variable one 38 come over 2933 ms from the
    // first one's start to the last one's, 79.3 ms apart.
    for (const Case &c :
         {Case{"cut.avi", 1000, 25, 23, 920, 40, true}, Case{"variable.avi", 2967, 89, 38, 3013, 79, false},
          Case{"understated.avi", 400, 10, 50, 2000, 40, false}}) {
        SCOPED_TRACE(c.name);
        presenter.Clear();
        gen.Frames.clear();
        gen.Creation->Picture1.Path = Path(c.name);
        TRecordingExtraction run;
        run.Run(&gen);
        EXPECT_EQ(run.Info, MovieInfoText(c.statedMs, c.stated));
        EXPECT_EQ(run.Maximum, c.stated);
        EXPECT_EQ(run.ProgressMaximum, std::max(c.stated, c.frames));
        const int frames = run.Position;
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(run.ReadCount, frames);
        ASSERT_EQ(gen.Frames.size(), size_t(frames));
        for (const TFrm &f : gen.Frames)
            EXPECT_EQ(f.Time, c.time);
        EXPECT_EQ(run.Ends, 1);
        EXPECT_EQ(run.ReadInfo, MovieInfoText(c.lengthMs, frames));
        if (c.damaged) {
            ASSERT_EQ(presenter.Messages().size(), 1u);
            EXPECT_EQ(presenter.Messages()[0].Kind, eMessageKind::Warning);
            EXPECT_EQ(presenter.Messages()[0].Text, LngMessages[326]);
        } else {
            EXPECT_TRUE(presenter.Messages().empty());
        }
    }
}

// Matroska and WebM movies cut short give the frames before the cut, as many as ffmpeg decodes,
// and the damage warning, as a cut AVI does; two recordings joined with a jump of an hour in their
// time stamps give frames of their own 40 ms. A movie of which no frame can be read, cut before
// its first frame or with frames that cannot be decoded, gets the message of a movie that cannot
// be read.
TEST_F(MovieExtractorTest, DamagedMoviesOfEveryKindGiveTheFramesBeforeTheDamageAndSaySo)
{
    ASSERT_TRUE(MakeCutMovie(Path("cut5.mkv"), "mpeg4", 5));
    ASSERT_TRUE(MakeCutMovie(Path("cut50.mkv"), "mpeg4", 50));
    ASSERT_TRUE(MakeCutMovie(Path("cut95.webm"), "libvpx", 95));
    ASSERT_TRUE(MakeBitFlippedMp4(Path("flipped.mp4")));
    ASSERT_TRUE(MakeJumpingMovie(Path("jump.ts")));
    struct Case
    {
        const char *name;
        uint32_t time;
        int message;
        eMessageKind kind;
    };
    for (const Case &c :
         {Case{"cut50.mkv", 40, 326, eMessageKind::Warning},
          Case{"cut95.webm", 40, 326, eMessageKind::Warning}, Case{"jump.ts", 40, 326, eMessageKind::Warning},
          Case{"cut5.mkv", 0, 43, eMessageKind::Error}, Case{"flipped.mp4", 0, 43, eMessageKind::Error}}) {
        SCOPED_TRACE(c.name);
        const size_t decoded = size_t(DecodeToBgr24(Path(c.name), "scale=2:2").size() / 12);
        presenter.Clear();
        gen.Frames.clear();
        gen.Creation->Picture1.Path = Path(c.name);
        TRecordingExtraction run;
        run.Run(&gen);
        EXPECT_EQ(run.Ends, 1);
        ASSERT_EQ(gen.Frames.size(), decoded);
        EXPECT_EQ(c.time == 0, decoded == 0);
        for (const TFrm &f : gen.Frames)
            EXPECT_EQ(f.Time, c.time);
        ASSERT_EQ(presenter.Messages().size(), 1u);
        EXPECT_EQ(presenter.Messages()[0].Kind, c.kind);
        EXPECT_EQ(presenter.Messages()[0].Text, LngMessages[c.message]);
    }
}

TEST_F(MovieExtractorTest, CancelMidwayKeepsTheFramesSoFarAndStillEnds)
{
    extraction.OnProgress = [this](int position) {
        if (position == 10)
            extraction.Thread->Terminate();
    };
    Generate();
    EXPECT_EQ(extraction.Ends, 1);
    EXPECT_EQ(extraction.Position, 10);
    ASSERT_EQ(gen.Frames.size(), 10u);
    EXPECT_TRUE(AllPixels(gen.Frames[9].Pixels, MovieColor));
}

TEST_F(MovieExtractorTest, TwentyCancelledExtractionsEachEndOnce)
{
    for (int i = 0; i < 20; ++i) {
        TRecordingExtraction run;
        // Some are cancelled before the movie is open, the others after frame i.
        if (i % 4 == 0)
            run.OnStarted = [&run] { run.Thread->Terminate(); };
        else
            run.OnProgress = [&run, i](int position) {
                if (position == i)
                    run.Thread->Terminate();
            };
        gen.Frames.clear();
        run.Run(&gen);
        EXPECT_EQ(run.Ends, 1) << i;
        EXPECT_EQ(gen.Frames.size(), size_t(i % 4 ? i : 0)) << i;
    }
}

TEST_F(MovieExtractorTest, FullFrameListStillReadsAndShowsTheWholeMovie)
{
    gen.Frames.resize(GlobalDefs::MaxFrameCount - 5);
    Generate();
    EXPECT_EQ(gen.Frames.size(), size_t(GlobalDefs::MaxFrameCount));
    EXPECT_EQ(extraction.Position, 50);
    EXPECT_EQ(extraction.Ends, 1);
    EXPECT_TRUE(presenter.Messages().empty());
}

TEST_F(MovieExtractorTest, UnreadableMoviesShowTheirErrorBoxAndEnd)
{
    struct Case
    {
        const char *name;
        int message;
    };
    for (const Case &c : {Case{"missing.avi", 43}, Case{"sound.wav", 44}, Case{"unknown.avi", 45}}) {
        presenter.Clear();
        TRecordingExtraction run;
        gen.Creation->Picture1.Path = Path(c.name);
        run.Run(&gen);
        EXPECT_EQ(run.Ends, 1) << c.name;
        EXPECT_EQ(run.Maximum, -1) << c.name;
        EXPECT_TRUE(gen.Frames.empty()) << c.name;
        ASSERT_EQ(presenter.Messages().size(), 1u) << c.name;
        EXPECT_EQ(presenter.Messages()[0].Kind, eMessageKind::Error);
        EXPECT_EQ(presenter.Messages()[0].Text, LngMessages[c.message]) << c.name;
    }
}

TEST_F(MovieExtractorTest, WithoutAGeneratorOnlyTheEndIsReported)
{
    extraction.Run(nullptr);
    EXPECT_EQ(extraction.Ends, 1);
    EXPECT_EQ(extraction.Maximum, -1);
    EXPECT_EQ(extraction.Reads, 0);
    EXPECT_TRUE(presenter.Messages().empty());
}

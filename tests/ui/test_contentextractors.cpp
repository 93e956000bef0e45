// The Flash and movie extractors, run from the generator's Flash and movie sources as the main
// window runs them, on files that the ffmpeg program writes.
#include "ui/FR_MovieContentExtractor.h"
#include "ui/FR_SWFContentExtractor.h"

#include "core/Uglobaldefs.h"
#include "core/Ulngmessages.h"
#include "generation/Uteffectgenerator.h"
#include "platform/swf/TSwfPlayer.h"
#include "tests/support/TEnglishDM.h"
#include "tests/support/TFfmpegSwf.h"
#include "tests/support/TFfmpegTool.h"
#include "tests/support/TFormTestHelpers.h"
#include "tests/support/TModalWatcher.h"
#include "tests/support/TRecordingPresenter.h"
#include "tests/support/TScreenshot.h"
#include "tests/support/TSwfWriter.h"
#include "tests/support/TWorkSince.h"
#include "ui/FR_Preview.h"
#include "ui/Upreviewcanvas.h"

#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {
constexpr int W = 64, H = 32;
constexpr uint32_t Margin = 0x204080;

// What one run of an extractor showed, recorded from its controls.
struct TShown
{
    int Maximum = -1;
    std::vector<int> Values;
    QString Info;
    QImage Content; // the content area when the progress last moved
};

class ContentExtractors : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_dir = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(MakeFfmpegSwf(Path("clip.swf"), W, H, 20, 25));
        ASSERT_TRUE(MakeFfmpegSwf(Path("fast.swf"), W, H, 3, 120));
        ASSERT_TRUE(MakeFfmpegSwf(Path("rateless.swf"), W, H, 3, 25, 0));
        QString error;
        ASSERT_TRUE(RunFfmpeg({"-f", "lavfi", "-i", "testsrc=size=64x32:rate=25:duration=2", "-c:v", "mjpeg",
                               "-q:v", "3", Path("film.avi")},
                              nullptr, &error))
            << error.toStdString();
        ASSERT_TRUE(RunFfmpeg({"-f", "lavfi", "-i", "sine=d=1", Path("sound.wav")}, nullptr, &error))
            << error.toStdString();
    }
    static void TearDownTestSuite() { s_dir.reset(); }
    static QString Path(const QString &name) { return s_dir->filePath(name); }

    void SetUp() override
    {
        size.Set(4, 4, edtRectangle, ebtTVX30);
        ASSERT_EQ(size.PixelWidth, W);
        gen.SetDisplayGeometry(&size);
        gen.Creation->Text1.Text.clear();
        gen.Creation->Picture1.BackColor = Margin;
        gen.OnPicturesFromFlash = [this](QObject *) { TfSWFContentExtractor::Run(nullptr, gen); };
        gen.OnPicturesFromMovie = [this](QObject *) { TfMovieContentExtractor::Run(nullptr, gen); };
    }

    // Generates from the file with the extractor of the effect; onProgress runs on the open
    // dialog each time its progress moves.
    template <typename TDialog>
    void Generate(eEffectType effect, const QString &file,
                  const std::function<void(TDialog &, int)> &onProgress = nullptr)
    {
        gen.Creation->EffectId = effect;
        gen.Creation->ContentKind = effect == eefPicturesFromFlash ? eckFlash : eckMovie;
        gen.Creation->Picture1.Path = file;
        bool hooked = false;
        TModalWatcher<TDialog> watcher([&](TDialog &dialog) {
            if (hooked)
                return false;
            hooked = true;
            auto *bar = Child<QProgressBar>(dialog, "pbProgress");
            QObject::connect(bar, &QProgressBar::valueChanged, &dialog, [&, bar](int value) {
                shown.Maximum = bar->maximum();
                shown.Values.push_back(value);
                shown.Info = Child<QLabel>(dialog, "lbInfo")->text();
                shown.Content = Child<TPreviewImage>(dialog, "imContent")->Image();
                if (onProgress)
                    onProgress(dialog, value);
            });
            QObject::connect(&dialog, &QDialog::finished, &dialog, [&, bar] {
                shown.Maximum = bar->maximum();
                shown.Info = Child<QLabel>(dialog, "lbInfo")->text();
            });
            return true;
        });
        uint8_t result = ercSuccess;
        gen.Generate(result);
        EXPECT_EQ(result, ercSuccess);
        EXPECT_TRUE(hooked);
    }
    TBitmap24 Frame(size_t i) const
    {
        TBitmap24 bitmap(W, H);
        EXPECT_TRUE(FrameBitsToBitmap(gen.Frames[i], bitmap));
        return bitmap;
    }

    TEnglishDM dm;
    TRecordingPresenter presenter;
    TSizeHelper size;
    TEffectGenerator gen;
    TShown shown;
    static inline std::unique_ptr<QTemporaryDir> s_dir;
};
} // namespace

TEST_F(ContentExtractors, AFlashFileGivesAFrameForEachOfItsFramesAsThePlayerPaintsThem)
{
    Generate<TfSWFContentExtractor>(eefPicturesFromFlash, Path("clip.swf"),
                                    [](TfSWFContentExtractor &dialog, int value) {
                                        if (value == 8)
                                            SaveScreenshot(&dialog, "swf_extractor_running");
                                    });
    ASSERT_EQ(gen.Frames.size(), 20u);
    EXPECT_EQ(shown.Maximum, 20);
    EXPECT_EQ(shown.Values.back(), 20);
    EXPECT_EQ(shown.Info, SWFInfoText(20, 25));
    TSwfPlayer player;
    ASSERT_TRUE(player.Open(Path("clip.swf")));
    TBitmap24 expected(W, H);
    for (size_t i = 0; i < 20; ++i) {
        EXPECT_EQ(gen.Frames[i].Time, 40u) << i;
        ASSERT_TRUE(player.Render(int(i), expected, Margin));
        EXPECT_EQ(Frame(i), expected) << i;
    }
    EXPECT_EQ(shown.Content, expected.ToImage());
    EXPECT_TRUE(presenter.Messages().empty());
}

// 120 frames a second give the minimum frame time; a rate of 0, which says nothing of the speed,
// gives 12 frames a second.
TEST_F(ContentExtractors, FlashFilesOfRate120AndOfRate0)
{
    struct Case
    {
        const char *name;
        uint32_t time;
        const char *info;
    };
    for (const Case &c : {Case{"fast.swf", GlobalDefs::MinFrameTime, "Time: 0:00:0025, frames: 3 (120 FPS)"},
                          Case{"rateless.swf", 83, "Time: 0:00:0250, frames: 3 (12 FPS)"}}) {
        SCOPED_TRACE(c.name);
        gen.Frames.clear();
        Generate<TfSWFContentExtractor>(eefPicturesFromFlash, Path(c.name));
        ASSERT_EQ(gen.Frames.size(), 3u);
        for (const TFrm &frame : gen.Frames)
            EXPECT_EQ(frame.Time, c.time);
        EXPECT_EQ(shown.Info, c.info);
        EXPECT_TRUE(presenter.Messages().empty());
    }
}

TEST_F(ContentExtractors, AnUnreadableFlashHeaderGivesMessage46AndNoFrames)
{
    QFile file(Path("damaged.swf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("FWS\x08\x40\x00\x00\x00\x78", 9));
    file.close();
    for (const char *name : {"damaged.swf", "missing.swf"}) {
        presenter.Clear();
        gen.Frames.clear();
        Generate<TfSWFContentExtractor>(eefPicturesFromFlash, Path(name));
        EXPECT_TRUE(gen.Frames.empty()) << name;
        ASSERT_EQ(presenter.Messages().size(), 1u) << name;
        EXPECT_EQ(presenter.Messages()[0].Kind, eMessageKind::Error);
        EXPECT_EQ(presenter.Messages()[0].Text, LngMessages[46]);
    }
}

// A file cut short, and one of 400 KB whose bitmap states 10000 x 10000 pixels, past what a
// file's bitmaps may hold: the frames are made without what could not be read, one for each frame
// the file holds whole, none of the bitmap's 400 MB is unpacked, and the file is reported damaged.
TEST_F(ContentExtractors, ADamagedFlashFileGivesWhatCouldBeReadAndSaysItIsDamaged)
{
    QFile whole(Path("clip.swf"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    QFile cut(Path("cut.swf"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(bytes.left(bytes.size() / 2));
    cut.close();
    TSwfPlayer player;
    ASSERT_TRUE(player.Open(Path("cut.swf")));
    ASSERT_LT(player.FrameCount(), 20);
    TSwfFileWriter huge(W, H);
    huge.Tag(20, TSwfFileWriter::U16(1) + char(5) + TSwfFileWriter::U16(10000) + TSwfFileWriter::U16(10000) +
                     SwfWrite::DeflatedZeros(size_t(10000) * 10000 * 4));
    TSwfShapeWriter shape(3);
    shape.Rectangle(0, 0, W * 20, H * 20,
                    shape.Bitmap(0x43, 1, QTransform::fromScale(W * 20 / 10000.0, H * 20 / 10000.0)));
    huge.Tag(32, shape.Define(2, 0, W * 20, 0, H * 20));
    huge.Place(1, 2);
    huge.ShowFrame();
    QFile file(Path("huge.swf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(huge.File(true));
    file.close();

    // The cut file is stored uncompressed, as ffmpeg writes it. The huge file's body, as it states
    // its length after the signature, is inflated once for the frames and in part for the frame
    // count, and nothing more.
    const int64_t hugeBody = qFromLittleEndian<quint32>(huge.File(true).constData() + 4) - 8;
    struct Case
    {
        const char *name;
        size_t frames;
        int64_t inflated; // at most
    };
    for (const Case &c :
         {Case{"cut.swf", size_t(player.FrameCount()), 0}, Case{"huge.swf", 1, 2 * hugeBody}}) {
        SCOPED_TRACE(c.name);
        presenter.Clear();
        gen.Frames.clear();
        const TWorkSince work;
        Generate<TfSWFContentExtractor>(eefPicturesFromFlash, Path(c.name));
        EXPECT_LE(work(eWork::BytesInflated), c.inflated);
        EXPECT_EQ(gen.Frames.size(), c.frames);
        ASSERT_EQ(presenter.Messages().size(), 1u);
        EXPECT_EQ(presenter.Messages()[0].Kind, eMessageKind::Warning);
        EXPECT_EQ(presenter.Messages()[0].Text, LngMessages[325]);
    }
    TBitmap24 margin(W, H);
    margin.Fill(Margin);
    EXPECT_EQ(Frame(0), margin) << "the bitmap left out";
}

TEST_F(ContentExtractors, TheFlashRunRefusesEscAndClosing)
{
    bool stillOpen = true;
    Generate<TfSWFContentExtractor>(eefPicturesFromFlash, Path("clip.swf"),
                                    [&](TfSWFContentExtractor &dialog, int value) {
                                        if (value != 5)
                                            return;
                                        QTest::keyClick(&dialog, Qt::Key_Escape);
                                        dialog.close();
                                        stillOpen = dialog.isVisible();
                                    });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(gen.Frames.size(), 20u);
}

TEST_F(ContentExtractors, AMovieOfTwoSecondsAt25GivesFiftyFramesOf40Ms)
{
    Generate<TfMovieContentExtractor>(eefPicturesFromMovie, Path("film.avi"));
    ASSERT_EQ(gen.Frames.size(), 50u);
    for (const TFrm &frame : gen.Frames)
        EXPECT_EQ(frame.Time, 40u);
    EXPECT_EQ(shown.Maximum, 50);
    EXPECT_EQ(shown.Values.back(), 50);
    EXPECT_EQ(shown.Info, MovieInfoText(2000, 50));
    // The content area shows the frame just read (no text is drawn over it here).
    EXPECT_EQ(shown.Content, Frame(49).ToImage());
    EXPECT_TRUE(presenter.Messages().empty());
}

// A movie cut short, one of variable frame rate and one whose header states too few frames: the
// progress follows the frames that come, each takes the average time between two frames' time
// stamps, and the cut one is reported damaged.
TEST_F(ContentExtractors, AMovieWhoseHeaderMisstatesItsFramesTakesTheTimeOfItsFrames)
{
    ASSERT_TRUE(MakeCutMovie(Path("cut.avi")));
    ASSERT_TRUE(MakeVariableRateMovie(Path("variable.avi")));
    ASSERT_TRUE(MakeUnderstatedMovie(Path("understated.avi")));
    struct Case
    {
        const char *name;
        int frames;
        int lengthMs;
        uint32_t time;
        bool damaged;
    };
    for (const Case &c : {Case{"cut.avi", 23, 920, 40, true}, Case{"variable.avi", 38, 3013, 79, false},
                          Case{"understated.avi", 50, 2000, 40, false}}) {
        SCOPED_TRACE(c.name);
        presenter.Clear();
        gen.Frames.clear();
        shown = TShown();
        Generate<TfMovieContentExtractor>(eefPicturesFromMovie, Path(c.name));
        ASSERT_EQ(gen.Frames.size(), size_t(c.frames));
        for (const TFrm &frame : gen.Frames)
            EXPECT_EQ(frame.Time, c.time);
        EXPECT_EQ(shown.Values.back(), c.frames);
        EXPECT_EQ(shown.Maximum, c.frames);
        EXPECT_EQ(shown.Info, MovieInfoText(c.lengthMs, c.frames));
        if (c.damaged)
            EXPECT_EQ(MessageTexts(presenter), QStringList{LngMessages[326]});
        else
            EXPECT_TRUE(presenter.Messages().empty());
    }
}

// A Matroska movie cut short gives the frames before the cut and the damage warning; an MP4 of
// which no frame can be decoded gives the message of a movie that cannot be read and no frames.
TEST_F(ContentExtractors, ADamagedMatroskaOrMp4MovieSaysSo)
{
    ASSERT_TRUE(MakeCutMovie(Path("cut.mkv"), "mpeg4", 50));
    ASSERT_TRUE(MakeBitFlippedMp4(Path("flipped.mp4")));
    struct Case
    {
        const char *name;
        eMessageKind kind;
        int message;
    };
    for (const Case &c :
         {Case{"cut.mkv", eMessageKind::Warning, 326}, Case{"flipped.mp4", eMessageKind::Error, 43}}) {
        SCOPED_TRACE(c.name);
        const size_t decoded = size_t(DecodeToBgr24(Path(c.name), "scale=2:2").size() / 12);
        presenter.Clear();
        gen.Frames.clear();
        Generate<TfMovieContentExtractor>(eefPicturesFromMovie, Path(c.name));
        EXPECT_EQ(gen.Frames.size(), decoded);
        ASSERT_EQ(presenter.Messages().size(), 1u);
        EXPECT_EQ(presenter.Messages()[0].Kind, c.kind);
        EXPECT_EQ(presenter.Messages()[0].Text, LngMessages[c.message]);
    }
}

TEST_F(ContentExtractors, CancelMidwayKeepsTheFramesSoFarAndEnds)
{
    Generate<TfMovieContentExtractor>(
        eefPicturesFromMovie, Path("film.avi"), [](TfMovieContentExtractor &dialog, int value) {
            if (value != 10)
                return;
            SaveScreenshot(&dialog, "movie_extractor_running");
            QTest::mouseClick(Child<QPushButton>(dialog, "btnCancel"), Qt::LeftButton);
        });
    EXPECT_EQ(gen.Frames.size(), 10u);
    EXPECT_EQ(shown.Values.back(), 10);
}

TEST_F(ContentExtractors, CancelBeforeTheMovieStartsEndsWithNoFrames)
{
    gen.Creation->EffectId = eefPicturesFromMovie;
    gen.Creation->ContentKind = eckMovie;
    gen.Creation->Picture1.Path = Path("film.avi");
    TModalWatcher<TfMovieContentExtractor> watcher([](TfMovieContentExtractor &dialog) {
        QTest::mouseClick(Child<QPushButton>(dialog, "btnCancel"), Qt::LeftButton);
        return true;
    });
    TBitmap24 old(W, H);
    gen.AddBitmapFrame(&old, 100);
    uint8_t result = ercSuccess;
    gen.Generate(result);
    EXPECT_EQ(watcher.Handled(), 1);
    EXPECT_TRUE(gen.Frames.empty());
    EXPECT_TRUE(presenter.Messages().empty());
}

TEST_F(ContentExtractors, AFileWithoutAVideoStreamGivesMessage44AndEnds)
{
    Generate<TfMovieContentExtractor>(eefPicturesFromMovie, Path("sound.wav"));
    EXPECT_TRUE(gen.Frames.empty());
    ASSERT_EQ(presenter.Messages().size(), 1u);
    EXPECT_EQ(presenter.Messages()[0].Kind, eMessageKind::Error);
    EXPECT_EQ(presenter.Messages()[0].Text, LngMessages[44]);
}

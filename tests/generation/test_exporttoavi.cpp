// AVI export, read back with the ffmpeg and ffprobe programs.
#include "generation/Utexporttoavi.h"

#include "core/Uglobaldefs.h"
#include "core/Ulngmessages.h"
#include "core/Utcomposition.h"
#include "tests/support/TEnglishDM.h"
#include "tests/support/TFfmpegTool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {
// The pixel size that a 2x2 rectangular TVX30 display gives. SetUp asserts it so that the frame
// buffers match the composition.
constexpr int W = 32, H = 16;

// Answers the exporter's prompts from fields instead of dialogs. At each prompt it records whether
// the target file already exists.
class TScriptedPrompts : public IAviExportPrompts
{
public:
    bool AskFrameRate(QString &text) override
    {
        // Recorded so RateAndEncoderAreAskedBeforeAnyFileExists can prove that no file is created
        // before the questions are asked.
        TargetExisted.push_back(QFileInfo::exists(Target));
        text = RateText;
        return RateConfirmed;
    }
    bool ChooseEncoder(const std::vector<TAviEncoder> &encoders, int &chosen) override
    {
        TargetExisted.push_back(QFileInfo::exists(Target));
        // Chooses the encoder whose Name equals Encoder. With the empty default this is entry 0,
        // the uncompressed one. Without a match chosen stays -1 and the prompt returns false.
        chosen = -1;
        for (size_t i = 0; i < encoders.size(); ++i)
            if (encoders[i].Name == Encoder)
                chosen = int(i);
        // Choose = false stands for the user cancelling the encoder choice.
        return Choose && chosen >= 0;
    }

    QString Target;
    QString RateText = QStringLiteral("25");
    bool RateConfirmed = true;
    QString Encoder; // uncompressed
    bool Choose = true;
    std::vector<bool> TargetExisted;
};

class ExportToAviTest : public testing::Test
{
protected:
    void SetUp() override
    {
        InitBoardDimensions();
        compo.SetDisplaySettings(2, 2, edtRectangle, ebtTVX30);
        ASSERT_EQ(compo.Size.PixelWidth, W);
        ASSERT_EQ(compo.Size.PixelHeight, H);
        // Two spots: three plain frames and a special one between them.
        compo.AddSpot();
        compo.AddSpot();
        AddFrame(0, 1);
        AddFrame(0, 2).SetSpecial(true);
        AddFrame(0, 3);
        AddFrame(1, 4);
        // The prompts check the same path that the export writes to.
        prompts.Target = Target();
    }
    TFrm &AddFrame(int spot, int seed)
    {
        // Creates a frame of W*H pixels with time 100; Pixels holds three bytes a pixel.
        TFrm &f = compo.Spots[size_t(spot)].Frames.emplace_back(W * H, 100);
        for (size_t i = 0; i < f.Pixels.size(); ++i)
            f.Pixels[i] = uint8_t(i * 7 + seed * 61 + (i / (W * 3)) * 13);
        return f;
    }
    // Concatenates the non-special frames in spot order: spot 0's first and third frames, then
    // spot 1's frame. These are the three frames that the AVI must hold.
    QByteArray PlainFramePixels() const
    {
        QByteArray all;
        for (const TSpot &s : compo.Spots)
            for (const TFrm &f : s.Frames)
                if (!f.Special)
                    all.append(reinterpret_cast<const char *>(f.Pixels.data()), qsizetype(f.Pixels.size()));
        return all;
    }
    // The non-ASCII letter in the name checks that such a path reaches the file system intact.
    QString Target() const { return dir.filePath(QString::fromUtf8("eksport ż.avi")); }
    bool Export(const TExportToAvi::TProgress &progress = {})
    {
        // Each call builds a new exporter, so no state carries over between exports; the prompts
        // object persists and keeps its settings and records.
        TExportToAvi exporter(Target(), compo, prompts);
        return exporter.Export(progress);
    }
    // Hidden entries are listed too, so a leftover hidden temporary file would show up.
    QStringList Files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
    // codec_name, width, height, r_frame_rate and the decoded frame count of the video stream.
    QString Probe() const
    {
        // -count_frames makes ffprobe decode the stream to fill nb_read_frames. csv=p=0 prints
        // bare comma-separated values such as "rawvideo,32,16,25/1,3".
        return QString::fromUtf8(RunFfprobe({"-select_streams", "v:0", "-count_frames", "-show_entries",
                                             "stream=codec_name,width,height,r_frame_rate,nb_read_frames",
                                             "-of", "csv=p=0", Target()}))
            .trimmed();
    }

    QTemporaryDir dir;
    TComposition compo;
    TScriptedPrompts prompts;
};
} // namespace

TEST(AviFrameRate, WholeNumbersFrom1To60ElseSixty)
{
    struct Case
    {
        bool confirmed;
        const char *text;
        int rate;
    };
    // Trimmed whole numbers from 1 to 60 pass through. Values below 1 become 1. Values above 60,
    // anything unparsable (including "2.5" and a value too large for int) and a cancelled prompt
    // all give 60.
    for (const Case &c :
         {Case{true, "25", 25}, Case{true, " 12 ", 12}, Case{true, "1", 1}, Case{true, "60", 60},
          Case{true, "0", 1}, Case{true, "-3", 1}, Case{true, "75", 60}, Case{true, "abc", 60},
          Case{true, "", 60}, Case{true, "2.5", 60}, Case{true, "99999999999", 60}, Case{false, "25", 60}})
        EXPECT_EQ(AviFrameRate(c.confirmed, QString::fromUtf8(c.text)), c.rate) << c.text;
}

TEST(AviEncoders, UncompressedFirstThenEncodersTheAviMuxerTakes)
{
    const std::vector<TAviEncoder> list = AviEncoders();
    ASSERT_FALSE(list.empty());
    // Entry 0, with an empty name, stands for uncompressed video.
    EXPECT_TRUE(list[0].Name.isEmpty());
    QStringList names;
    for (size_t i = 1; i < list.size(); ++i)
        names << list[i].Name;
    for (const char *name : {"mpeg4", "mjpeg", "ffv1"})
        EXPECT_TRUE(names.contains(name)) << name;
    // Not twice, and nothing that works only on hardware surfaces.
    EXPECT_FALSE(names.contains("rawvideo"));
    EXPECT_FALSE(names.contains("h264_vaapi"));
    EXPECT_FALSE(names.contains("h264_qsv"));
    EXPECT_FALSE(names.contains("h264_omx"));
    // removeDuplicates returns the number of entries it removed, so 0 means that every name is
    // unique.
    EXPECT_EQ(names.removeDuplicates(), 0);
}

TEST_F(ExportToAviTest, UncompressedExportDecodesToTheSameFramesAtTheChosenRate)
{
    ASSERT_TRUE(Export());
    EXPECT_EQ(Files(), QStringList{QFileInfo(Target()).fileName()});
    // Three frames, because the special frame is left out.
    EXPECT_EQ(Probe(), "rawvideo,32,16,25/1,3");
    // The decoded bytes must equal the frame buffers byte for byte.
    EXPECT_EQ(DecodeToBgr24(Target()), PlainFramePixels());
    // Stored as bitmaps of positive height: bottom-up, as every AVI reader expects them.
    QFile f(Target());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const qsizetype strf = bytes.indexOf("strf");
    ASSERT_GT(strf, 0);
    // Skips the "strf" tag and its size field (8 bytes), then biSize and biWidth of the
    // BITMAPINFOHEADER (8 bytes), which lands on biHeight. A positive value means bottom-up rows.
    const int32_t height = qFromLittleEndian<int32_t>(bytes.constData() + strf + 8 + 8);
    EXPECT_EQ(height, H);
}

TEST_F(ExportToAviTest, PromptedRatesAreKeptInRange)
{
    // The prompted text goes through the same clamping as AviFrameRate: "0" gives 1/1, and both
    // "75" and non-numeric text give 60/1.
    for (auto [text, rate] : {std::pair{"0", "1/1"}, {"75", "60/1"}, {"no number", "60/1"}}) {
        prompts.RateText = text;
        ASSERT_TRUE(Export()) << text;
        EXPECT_EQ(Probe(), QStringLiteral("rawvideo,32,16,%1,3").arg(rate)) << text;
    }
}

TEST_F(ExportToAviTest, CompressedExportsDecodeToTheFrames)
{
    struct Case
    {
        const char *encoder;
        int tolerance;
    };
    // ffv1 must decode exactly. mpeg4 may differ by a mean of up to 20 per byte.
    for (const Case &c : {Case{"ffv1", 0}, Case{"mpeg4", 20}}) {
        prompts.Encoder = c.encoder;
        ASSERT_TRUE(Export()) << c.encoder;
        EXPECT_EQ(Probe(), QStringLiteral("%1,32,16,25/1,3").arg(c.encoder));
        const QByteArray decoded = DecodeToBgr24(Target()), frames = PlainFramePixels();
        ASSERT_EQ(decoded.size(), frames.size()) << c.encoder;
        double error = 0;
        for (qsizetype i = 0; i < frames.size(); ++i)
            error += std::abs(int(uint8_t(decoded[i])) - int(uint8_t(frames[i])));
        // The mean error of a byte; the pattern changes fast, which a lossy codec smooths.
        EXPECT_LE(error / double(frames.size()), c.tolerance) << c.encoder;
    }
}

TEST_F(ExportToAviTest, RateAndEncoderAreAskedBeforeAnyFileExists)
{
    prompts.Choose = false;
    EXPECT_FALSE(Export());
    // Both prompts ran, and the target did not exist at either of them.
    EXPECT_EQ(prompts.TargetExisted, (std::vector<bool>{false, false}));
    EXPECT_TRUE(Files().isEmpty());
}

TEST_F(ExportToAviTest, CancelledOrFailingExportLeavesNoFileAndTheOldOneWhole)
{
    {
        QFile old(Target());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("older file");
    }
    // The old file must keep its content, and no other file may remain beside it.
    const auto oldKept = [this] {
        QFile f(Target());
        return f.open(QIODevice::ReadOnly) && f.readAll() == "older file" && Files().size() == 1;
    };
    prompts.Choose = false;
    EXPECT_FALSE(Export());
    EXPECT_TRUE(oldKept());

    prompts.Choose = true;
    int calls = 0;
    // Written counts 0, 1, 2 against a total of 3 plain frames. Returning false at written == 2
    // cancels the export before its last frame.
    EXPECT_FALSE(Export([&calls](int written, int total) {
        EXPECT_EQ(written, calls++);
        EXPECT_EQ(total, 3);
        return written < 2;
    }));
    EXPECT_EQ(calls, 3); // once when the encoder is ready, then after each frame
    EXPECT_TRUE(oldKept());

    // A full disk: files may not grow beyond 16 KB while the export writes.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // With SIGXFSZ ignored, a write beyond the limit fails with an error instead of ending the
    // test process. The previous handler is put back afterwards.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // 23 plain frames of 1536 bytes each make about 35 KB of uncompressed video, well above the 16
    // KB limit.
    small.rlim_cur = 16 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    for (int i = 0; i < 20; ++i)
        AddFrame(1, 10 + i);
    TExportToAvi exporter(Target(), compo, prompts);
    const bool written = exporter.Export();
    // The limit is restored right after the export, before any check runs.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(written);
    EXPECT_FALSE(exporter.ErrorText().isEmpty());
    EXPECT_TRUE(oldKept());
}

TEST_F(ExportToAviTest, PlacesThatCannotBeWrittenGiveFailureAndNoFile)
{
    // One path has a folder that does not exist, and /proc does not let a regular file be created
    // there.
    for (const QString &path :
         {dir.filePath("missing folder/a.avi"), QStringLiteral("/proc/px5-export.avi")}) {
        TExportToAvi exporter(path, compo, prompts);
        EXPECT_FALSE(exporter.Export()) << path.toStdString();
        EXPECT_FALSE(QFileInfo::exists(path));
        EXPECT_FALSE(exporter.ErrorText().isEmpty());
    }
    EXPECT_TRUE(Files().isEmpty());
}

TEST_F(ExportToAviTest, OnlySpecialFramesGiveAnAviWithoutFrames)
{
    for (TSpot &s : compo.Spots)
        for (TFrm &f : s.Frames)
            f.SetSpecial(true);
    // Export succeeds and writes an AVI, but the AVI has no frames to decode.
    ASSERT_TRUE(Export());
    EXPECT_EQ(Files().size(), 1);
    EXPECT_TRUE(DecodeToBgr24(Target()).isEmpty());
}

TEST_F(ExportToAviTest, FrameOfAnotherSizeFailsTheExportBeforeAnyFile)
{
    // A 5-byte buffer no longer matches W*H*3. The mismatch must be caught before the target is
    // created.
    compo.Spots[1].Frames[0].Pixels.resize(5);
    TExportToAvi exporter(Target(), compo, prompts);
    EXPECT_FALSE(exporter.Export());
    EXPECT_FALSE(exporter.ErrorText().isEmpty());
    EXPECT_TRUE(Files().isEmpty());
}

// Encoders of fixed picture sizes refuse the display's: the failure says that the encoder does
// not take the display's size and names the sizes it takes, each of which it is shown to take.
TEST_F(ExportToAviTest, AnEncoderOfFixedSizesSaysItDoesNotTakeTheDisplaysSizeAndWhichItTakes)
{
    // Holds the English message table for the test, so FormatMessageTexts builds the same texts
    // that the exporter put into ErrorText.
    const TEnglishDM dm;
    struct Case
    {
        const char *encoder;
        QStringList sizes;
    };
    // DV frames in the 4:2:0 colour that the export gives the encoder are the PAL profile's only.
    for (const Case &c : {Case{"h261", {"176 x 144", "352 x 288"}},
                          Case{"h263", {"128 x 96", "176 x 144", "352 x 288", "704 x 576", "1408 x 1152"}},
                          Case{"dvvideo", {"720 x 576"}}}) {
        SCOPED_TRACE(c.encoder);
        QString description;
        for (const TAviEncoder &e : AviEncoders())
            if (e.Name == c.encoder)
                description = e.Description;
        ASSERT_FALSE(description.isEmpty()) << "not offered";
        prompts.Encoder = c.encoder;
        TExportToAvi exporter(Target(), compo, prompts);
        EXPECT_FALSE(exporter.Export());
        EXPECT_TRUE(Files().isEmpty());
        const QStringList lines = exporter.ErrorText().split('\n');
        ASSERT_EQ(lines.size(), 2) << exporter.ErrorText().toStdString();
        // The first line formats message 335 with the encoder's description and the display size
        // as "W x H".
        EXPECT_EQ(lines[0], FormatMessageTexts(335, {description, QStringLiteral("32 x 16")}));
        const QString listed = lines[1];
        // Formatting 336 with an empty argument yields the fixed prefix, and the listed sizes
        // follow it.
        const QString prefix = FormatMessageTexts(336, {QString()});
        ASSERT_TRUE(listed.startsWith(prefix)) << listed.toStdString();
        const QStringList sizes = listed.mid(prefix.size()).split(QStringLiteral(", "));
        EXPECT_EQ(sizes, c.sizes) << listed.toStdString();
        for (const QString &size : sizes) {
            const QStringList wh = size.split(QStringLiteral(" x "));
            ASSERT_EQ(wh.size(), 2);
            // Opens a standalone writer at each listed size with the same encoder at 25 fps, so
            // every size the message names is one the encoder accepts.
            TAviWriter writer;
            EXPECT_TRUE(writer.Open(dir.filePath("taken.avi"), wh[0].toInt(), wh[1].toInt(), 25, c.encoder))
                << size.toStdString() << ": " << writer.ErrorText().toStdString();
        }
    }
}

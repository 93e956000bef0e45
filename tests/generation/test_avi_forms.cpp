// The AVI export's frame-rate prompt and codec dialog, on the real widgets.
#include "generation/forms/FR_AviCodec.h"
#include "generation/forms/Utaviexportprompts.h"

#include "core/Uglobaldefs.h"
#include "core/Utcomposition.h"
#include "tests/support/TEnglishDM.h"
#include "tests/support/TFfmpegTool.h"
#include "tests/support/TScreenshot.h"

#include <QApplication>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {
// Finds a descendant of type T by object name; a missing one records a non-fatal failure that
// names it, and the null result is still returned.
template <typename T> T *Child(QWidget &w, const char *name)
{
    T *c = w.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// Runs the step on the modal dialog that the next exec shows.
void WhenModal(std::function<void(QWidget &)> step)
{
    // A zero delay queues the step on the event loop, so it runs only once the following exec has
    // started its loop and shown the dialog; WhenModal must therefore be called before the call
    // that opens the dialog.
    QTimer::singleShot(0, [step = std::move(step)] {
        QWidget *modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        step(*modal);
    });
}

// A fixed three-entry list for Choose, so a row picked in the test maps to a known index.
const std::vector<TAviEncoder> Encoders = {{QString(), QStringLiteral("Uncompressed BGR24")},
                                           {QStringLiteral("ffv1"), QStringLiteral("FFmpeg video codec #1")},
                                           {QStringLiteral("mpeg4"), QStringLiteral("MPEG-4 part 2")}};

class AviFormsTest : public testing::Test
{
protected:
    TEnglishDM dm;
};
} // namespace

TEST_F(AviFormsTest, CodecDialogListsUncompressedFirstAndGivesTheChosenIndex)
{
    // Built on the program's own encoder list; with no row changed, Chosen gives row 0.
    TfAviCodec dialog(nullptr, AviEncoders());
    EXPECT_EQ(dialog.windowTitle(), "Video compression");
    EXPECT_EQ(Child<QLabel>(dialog, "lbCodecs")->text(), "Compressor:");
    EXPECT_EQ(Child<QPushButton>(dialog, "btnOK")->text(), "OK");
    EXPECT_EQ(Child<QPushButton>(dialog, "btnCancel")->text(), "Cancel");
    QListWidget *list = Child<QListWidget>(dialog, "lvCodecs");
    EXPECT_EQ(list->item(0)->text(), "Full frames (uncompressed, 24 bits a pixel)");
    EXPECT_EQ(dialog.Chosen(), 0);
    SaveScreenshot(&dialog, "avi-codec");

    // -1 is left unchanged by a cancelled Choose, as the second half checks.
    int chosen = -1;
    WhenModal([](QWidget &w) {
        Child<QListWidget>(w, "lvCodecs")->setCurrentRow(2);
        QTest::mouseClick(Child<QPushButton>(w, "btnOK"), Qt::LeftButton);
    });
    ASSERT_TRUE(TfAviCodec::Choose(nullptr, Encoders, chosen));
    EXPECT_EQ(chosen, 2);

    chosen = -1;
    WhenModal([](QWidget &w) { QTest::mouseClick(Child<QPushButton>(w, "btnCancel"), Qt::LeftButton); });
    EXPECT_FALSE(TfAviCodec::Choose(nullptr, Encoders, chosen));
    EXPECT_EQ(chosen, -1);
}

TEST_F(AviFormsTest, FrameRatePromptHasItsFixedTextsAndAnEmptyField)
{
    const std::unique_ptr<QInputDialog> prompt = TAviExportPrompts::MakeFrameRatePrompt(nullptr);
    EXPECT_EQ(prompt->windowTitle(), "frame rate");
    EXPECT_EQ(prompt->labelText(), "1 < frame rate < 60");
    EXPECT_TRUE(prompt->textValue().isEmpty());
    SaveScreenshot(prompt.get(), "avi-frame-rate");

    TAviExportPrompts prompts(nullptr);
    QString text;
    WhenModal([](QWidget &w) {
        auto &dialog = static_cast<QInputDialog &>(w);
        // 75 lies outside the range the label states, yet AskFrameRate hands the text back
        // unchanged.
        dialog.setTextValue(QStringLiteral("75"));
        dialog.accept();
    });
    ASSERT_TRUE(prompts.AskFrameRate(text));
    EXPECT_EQ(text, "75");
    // Rejecting the prompt makes AskFrameRate return false.
    WhenModal([](QWidget &w) { static_cast<QDialog &>(w).reject(); });
    EXPECT_FALSE(prompts.AskFrameRate(text));
}

TEST_F(AviFormsTest, ExportAsksThroughBothWindowsAndWritesTheFile)
{
    InitBoardDimensions();
    TComposition compo;
    compo.SetDisplaySettings(2, 2, edtRectangle, ebtTVX30);
    compo.AddSpot();
    // The single spot gets one frame sized by the composition's pixel count, so there is a frame
    // to encode.
    compo.Spots[0].Frames.emplace_back(compo.Size.PixelCount(), 40);
    QTemporaryDir dir;
    // A non-ASCII file name checks that the path reaches the writer and ffprobe intact.
    const QString path = dir.filePath(QString::fromUtf8("ż.avi"));
    TAviExportPrompts prompts(nullptr);
    // The nested step is queued before accept closes the prompt, so it fires inside the codec
    // dialog's exec and clicks OK on its first row, which is the uncompressed one.
    WhenModal([](QWidget &rate) {
        auto &dialog = static_cast<QInputDialog &>(rate);
        dialog.setTextValue(QStringLiteral("30"));
        // The codec dialog follows once the prompt has closed.
        WhenModal(
            [](QWidget &codec) { QTest::mouseClick(Child<QPushButton>(codec, "btnOK"), Qt::LeftButton); });
        dialog.accept();
    });
    ASSERT_TRUE(TExportToAvi(path, compo, prompts).Export());
    // rawvideo comes from the uncompressed row and 30/1 from the rate typed into the prompt.
    EXPECT_EQ(RunFfprobe({"-select_streams", "v:0", "-show_entries", "stream=codec_name,r_frame_rate", "-of",
                          "csv=p=0", path})
                  .trimmed(),
              "rawvideo,30/1");
}

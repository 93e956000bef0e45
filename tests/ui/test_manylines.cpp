// The many-lines editor driven through its controls.
#include "ui/FR_ManyLines.h"

#include "core/Uglobaldefs.h"
#include "core/Ulngmessages.h"
#include "core/Utcomposition.h"
#include "core/forms/Ulistviewhelpers.h"
#include "generation/Uteffectgenerator.h"
#include "tests/support/TEnglishDM.h"
#include "tests/support/TFormTestHelpers.h"
#include "tests/support/TModalWatcher.h"
#include "tests/support/TRecordingPresenter.h"
#include "tests/support/TScreenshot.h"
#include "tests/support/TTestPictures.h"
#include "ui/FR_ImageChooser.h"
#include "ui/Upreviewcanvas.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// The display size in pixels that the tests expect from the geometry set in SetUp: the offset spin
// box reaches down to -H, and an entry from the right makes W + 2 frames.
constexpr int W = 128, H = 32;

// Each test gets its own dm, presenter and temporary directory as members. They are built before
// SetUp runs, so SetUp can configure the composition before any editor exists.
class ManyLinesEditor : public testing::Test
{
protected:
    void SetUp() override
    {
        // The display size and type must be fixed before an editor is built. The generator gets
        // the same geometry, so frame counts and pixel positions in every test follow from W and
        // H.
        DM->Composition.Size.Set(8, 4, edtRectangle, ebtTVX30);
        DM->Generator->SetDisplayGeometry(&DM->Composition.Size);
    }
    QAction *Action(const TfManyLines &editor, const char *name) { return Child<QAction>(editor, name); }
    // The ASSERT only ends this helper, not the calling test. A row that fails to select shows up
    // as a failure here, and later checks in the test still run.
    void Select(TfManyLines &editor, int row)
    {
        auto *list = Child<QListWidget>(editor, "lvLines");
        list->setCurrentRow(row);
        ASSERT_EQ(list->selectedItems().size(), 1);
    }
    void ChooseEffect(TfManyLines &editor, uint8_t effect)
    {
        auto *box = Child<QComboBox>(editor, "cbEffect");
        // findData returns -1 for an effect the box does not hold, and setCurrentIndex(-1) then
        // clears the box instead of failing loudly.
        box->setCurrentIndex(box->findData(effect));
    }
    // Every line deleted and a picture chosen as the background: the chooser of that picture.
    TfImageChooser *PictureBackground(TfManyLines &editor)
    {
        // The loop ends only because each delete shrinks Lines by one. Row 0 is reselected every
        // pass because the selection after a delete is what the editor decides.
        while (!editor.Holder().Lines.empty()) {
            Select(editor, 0);
            Action(editor, "acDeleteLine")->trigger();
        }
        // click() is used rather than setChecked() so the button emits the same signals as an
        // operator's click.
        Child<QRadioButton>(editor, "rbPicture")->click();
        return Child<TfImageChooser>(editor, "fImageChooser");
    }
    // As the operator picks a colour of the list.
    static void PickColor(TColorBox *box, uint32_t color)
    {
        box->SetSelected(color);
        // Checks that the colour was found in the list before treating the pick as made.
        ASSERT_GT(box->currentIndex(), 0);
        // A combo box emits activated only on user interaction, never when its index is set from
        // code. The signal is emitted by hand so the editor reacts as if the operator chose it.
        emit box->activated(box->currentIndex());
    }
    // Saves the whole composition into the temporary directory and returns the file's bytes, so
    // two states can be compared byte for byte. The checks are EXPECT, so a failed save or open
    // still returns whatever was read, possibly nothing.
    QByteArray CompositionBytes(const QString &name)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(DM->Composition.SaveToFile(path));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    TEnglishDM dm;
    TRecordingPresenter presenter;
    QTemporaryDir dir;
};
} // namespace

TEST_F(ManyLinesEditor, OpensWithTwoDefaultLinesTheSecondSelected)
{
    TfManyLines editor(nullptr);
    auto *list = Child<QListWidget>(editor, "lvLines");
    ASSERT_EQ(list->count(), 2);
    ASSERT_EQ(editor.Holder().Lines.size(), 2u);
    ASSERT_EQ(list->selectedItems().size(), 1);
    EXPECT_EQ(list->row(list->selectedItems()[0]), 1);
    // Both default lines carry the same localized default text: the list shows it for row 0, and
    // the text box shows it for the selected row 1.
    EXPECT_EQ(list->item(0)->text(), LngMessages[290]);
    auto *text = Child<QLineEdit>(editor, "edText");
    EXPECT_EQ(text->text(), LngMessages[290]);
    // The whole text is selected on opening, so typing replaces it.
    EXPECT_EQ(text->selectedText(), LngMessages[290]);
    EXPECT_TRUE(Action(editor, "acDeleteLine")->isEnabled());
    EXPECT_TRUE(Action(editor, "acLineUp")->isEnabled());
    // Row 1 is the last of two rows, so it can move up but not down.
    EXPECT_FALSE(Action(editor, "acLineDown")->isEnabled());
    EXPECT_TRUE(Child<QRadioButton>(editor, "rbColor")->isChecked());
    EXPECT_EQ(Child<QSpinBox>(editor, "seOffset")->minimum(), -H);
    EXPECT_EQ(editor.windowTitle(), "Many lines");
    const TMLSingleLine &line = editor.Holder().Lines[1];
    EXPECT_EQ(line.Font.PointSize, 10);
    EXPECT_EQ(line.Font.Color, 0xFFFFFFu);
    EXPECT_EQ(line.Spacing, 1);
    // InkHeight is computed by the editor from the font rather than set here, so it only has to be
    // positive.
    EXPECT_GT(line.InkHeight, 0);
}

TEST_F(ManyLinesEditor, TheControlsEditTheSelectedLineAndShowTheOneSelected)
{
    TfManyLines editor(nullptr);
    auto *text = Child<QLineEdit>(editor, "edText");
    Retype(text, "second");
    ChooseEffect(editor, lefPassLeftToRight);
    Child<QSpinBox>(editor, "seSpace")->setValue(4);
    Child<QSpinBox>(editor, "seSize")->setValue(12);
    Action(editor, "acFontBold")->trigger();
    Action(editor, "acFontStrikeOut")->trigger();
    Action(editor, "acTextAlignRight")->trigger();
    const TMLSingleLine &edited = editor.Holder().Lines[1];
    EXPECT_EQ(edited.Text, "second");
    EXPECT_EQ(Child<QListWidget>(editor, "lvLines")->item(1)->text(), "second");
    EXPECT_EQ(edited.LineEffect, lefPassLeftToRight);
    EXPECT_EQ(edited.Spacing, 4);
    EXPECT_EQ(edited.Font.PointSize, 12);
    // Bold and strike-out together give 1 | 8, so each of them toggles its own bit of Style.
    EXPECT_EQ(edited.Font.Style, 1 | 8);
    EXPECT_EQ(edited.Alignment, laRight);

    // Selecting the first line shows its values; the edited one shows its own again.
    Select(editor, 0);
    EXPECT_EQ(text->text(), LngMessages[290]);
    EXPECT_EQ(Child<QComboBox>(editor, "cbEffect")->currentData().toInt(), lefStatic);
    EXPECT_FALSE(Action(editor, "acFontBold")->isChecked());
    EXPECT_TRUE(Action(editor, "acTextAlignLeft")->isChecked());
    // On row 0 the up/down enabling is the reverse of row 1's.
    EXPECT_FALSE(Action(editor, "acLineUp")->isEnabled());
    EXPECT_TRUE(Action(editor, "acLineDown")->isEnabled());
    // Changing seSpace earlier touched only the selected line, so row 0 keeps the default spacing
    // of 1.
    EXPECT_EQ(editor.Holder().Lines[0].Spacing, 1);
    Select(editor, 1);
    EXPECT_EQ(text->text(), "second");
    EXPECT_EQ(Child<QSpinBox>(editor, "seSize")->value(), 12);
    EXPECT_TRUE(Action(editor, "acFontStrikeOut")->isChecked());
    EXPECT_TRUE(Action(editor, "acTextAlignRight")->isChecked());

    // Moving the line up takes its list item and the selection with it.
    Action(editor, "acLineUp")->trigger();
    EXPECT_EQ(editor.Holder().Lines[0].Text, "second");
    EXPECT_EQ(Child<QListWidget>(editor, "lvLines")->item(0)->text(), "second");
    EXPECT_EQ(Child<QListWidget>(editor, "lvLines")->currentRow(), 0);
    EXPECT_EQ(text->text(), "second");
    // Moving it back down restores the order for the next step; the selection moves with the line,
    // as checked above.
    Action(editor, "acLineDown")->trigger();
    EXPECT_EQ(editor.Holder().Lines[1].Text, "second");

    // Enter in the text adds a line, selected.
    QTest::keyClick(text, Qt::Key_Return);
    // Two lines plus the one added by Return gives 3, and the new line becomes the current row.
    EXPECT_EQ(editor.Holder().Lines.size(), 3u);
    EXPECT_EQ(Child<QListWidget>(editor, "lvLines")->currentRow(), 2);
}

// After a line is deleted the controls edit the line that took its place (the new last one after
// the last was deleted), never the line that is gone.
TEST_F(ManyLinesEditor, DeletingALineSelectsTheOneInItsPlace)
{
    TfManyLines editor(nullptr);
    auto *list = Child<QListWidget>(editor, "lvLines");
    auto *text = Child<QLineEdit>(editor, "edText");
    Action(editor, "acAddLine")->trigger();
    for (int row = 0; row < 3; ++row) {
        Select(editor, row);
        Retype(text, QStringLiteral("line %1").arg(row + 1));
    }
    Select(editor, 1);
    Action(editor, "acDeleteLine")->trigger();
    ASSERT_EQ(list->selectedItems().size(), 1);
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_EQ(text->text(), "line 3");
    Retype(text, "third");
    EXPECT_EQ(editor.Holder().Lines[1].Text, "third");
    EXPECT_EQ(list->item(1)->text(), "third");

    Action(editor, "acDeleteLine")->trigger();
    // Row 1 was the last of two rows, so after its delete the selection falls back to row 0. With
    // one line left, down is disabled.
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(text->text(), "line 1");
    EXPECT_FALSE(Action(editor, "acLineDown")->isEnabled());
}

TEST_F(ManyLinesEditor, F9GeneratesTheMovementAndThePreviewPlaysIt)
{
    TfManyLines editor(nullptr);
    editor.show();
    editor.activateWindow();
    // F9 is a shortcut and reaches the editor only while its window is active, hence the show and
    // the wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    ChooseEffect(editor, lefEntryFromRight);
    QTest::keyClick(&editor, Qt::Key_F9);
    ASSERT_EQ(editor.Spot().Frames.size(), size_t(W + 2));
    EXPECT_EQ(editor.Spot().Frames.back().Time, 400u);
    // Frames stay in the editor's own spot; the generator's frame list and the presenter's
    // messages are left untouched.
    EXPECT_TRUE(DM->Generator->Frames.empty());
    EXPECT_TRUE(presenter.Messages().empty());

    // Generating again replaces the frames.
    ChooseEffect(editor, lefStatic);
    Action(editor, "acGenerate")->trigger();
    // A static effect makes a single frame, and it replaces the W + 2 frames instead of being
    // added to them.
    EXPECT_EQ(editor.Spot().Frames.size(), 1u);
}

TEST_F(ManyLinesEditor, WithEveryLineDeletedTheFrameIsTheBackground)
{
    TfManyLines editor(nullptr);
    Child<QRadioButton>(editor, "rbGradient")->click();
    while (!editor.Holder().Lines.empty()) {
        Select(editor, 0);
        Action(editor, "acDeleteLine")->trigger();
    }
    EXPECT_EQ(Child<QListWidget>(editor, "lvLines")->count(), 0);
    // With no lines left there is nothing to delete, yet generating still makes one frame from the
    // background alone.
    EXPECT_FALSE(Action(editor, "acDeleteLine")->isEnabled());
    Action(editor, "acGenerate")->trigger();
    ASSERT_EQ(editor.Spot().Frames.size(), 1u);
    // Left to right from the first gradient colour to the second.
    const TFramePixels &pixels = editor.Spot().Frames[0].Pixels;
    // Pixels are stored three bytes each, so the first pixel is bytes 0 to 2. The last pixel of
    // the top row starts at (W - 1) * 3 = 381.
    EXPECT_EQ((std::vector<uint8_t>(pixels.begin(), pixels.begin() + 3)),
              (std::vector<uint8_t>{0x95, 0x59, 0x01}));
    EXPECT_EQ((std::vector<uint8_t>(pixels.begin() + (W - 1) * 3, pixels.begin() + W * 3)),
              (std::vector<uint8_t>{0x46, 0x2A, 0x01}));
}

TEST_F(ManyLinesEditor, APictureBackgroundComesFromTheChooser)
{
    QImage image(4, 2, QImage::Format_RGB32);
    // With red 0x10, green 0x20 and blue 0x30, the frame pixel reads 0x302010: red lands in the
    // lowest byte of the value Pixel returns.
    image.fill(QColor(0x10, 0x20, 0x30));
    const QString path = dir.filePath(QStringLiteral("back.png"));
    ASSERT_TRUE(image.save(path));
    TfManyLines editor(nullptr);
    TfImageChooser *chooser = PictureBackground(editor);
    ASSERT_NE(chooser, nullptr);
    // Generates once and returns the top-left and bottom-right pixels, which is enough to tell a
    // one-colour fill from a stretched picture.
    const auto generated = [&] {
        Action(editor, "acGenerate")->trigger();
        EXPECT_EQ(editor.Spot().Frames.size(), 1u);
        TBitmap24 frame(W, H);
        EXPECT_TRUE(FrameBitsToBitmap(editor.Spot().Frames[0], frame));
        return std::make_pair(frame.Pixel(0, 0), frame.Pixel(W - 1, H - 1));
    };
    // Stretched over the display; filled with the chooser's colour alone; a picture that is gone.
    chooser->SetPicture(0x00FF00, 3, path);
    Child<QAction>(*chooser, "acStretch")->trigger();
    EXPECT_EQ(generated(), std::make_pair(0x302010u, 0x302010u));
    Child<QAction>(*chooser, "acFillBackground")->trigger();
    EXPECT_EQ(generated(), std::make_pair(0x00FF00u, 0x00FF00u));
    // A path to a file that does not exist leaves both corners in the chooser's colour.
    chooser->SetPicture(0x0000FF, 2, dir.filePath(QStringLiteral("gone.png")));
    Child<QAction>(*chooser, "acStretch")->trigger();
    EXPECT_EQ(generated(), std::make_pair(0x0000FFu, 0x0000FFu));
}

// A BMP stored from its top row down is the background upright; once its file is cut short it
// makes no frames, and the operator is told which picture could not be read.
TEST_F(ManyLinesEditor, APictureBackgroundThatEndsBeforeItsPixelsMakesNoFrames)
{
    const QByteArray bytes = JudgedPicture(QStringLiteral("topdown24.bmp"));
    const QString path = dir.filePath(QStringLiteral("topdown.bmp"));
    ASSERT_TRUE(WritePictureFile(path, bytes));
    TfManyLines editor(nullptr);
    TfImageChooser *chooser = PictureBackground(editor);
    ASSERT_NE(chooser, nullptr);
    chooser->SetPicture(0x00FF00, 3, path);
    Child<QAction>(*chooser, "acStretch")->trigger();
    // Choosing and stretching the picture reports nothing by itself; the file is checked here only
    // when frames are generated.
    EXPECT_TRUE(presenter.Messages().empty());
    Action(editor, "acGenerate")->trigger();
    ASSERT_EQ(editor.Spot().Frames.size(), 1u);
    TBitmap24 frame(W, H);
    ASSERT_TRUE(FrameBitsToBitmap(editor.Spot().Frames[0], frame));
    // The judge's top row is red to cyan, its bottom row ends in blue.
    EXPECT_EQ(frame.Pixel(0, 0), 0x0000FFu);
    EXPECT_EQ(frame.Pixel(W - 1, 0), 0xFFFF00u);
    EXPECT_EQ(frame.Pixel(W - 1, H - 1), 0xFA8000u);
    EXPECT_TRUE(presenter.Messages().empty());

    // Removing the last 10 bytes leaves the header in place but cuts off pixel data. Generating
    // then clears the frames and reports exactly one error naming the path.
    ASSERT_TRUE(WritePictureFile(path, bytes.left(bytes.size() - 10)));
    Action(editor, "acGenerate")->trigger();
    EXPECT_TRUE(editor.Spot().Frames.empty());
    ASSERT_EQ(presenter.Messages().size(), 1u);
    EXPECT_EQ(presenter.Messages()[0].Kind, eMessageKind::Error);
    EXPECT_EQ(presenter.Messages()[0].Text, LngMessages[365] + QStringLiteral(": ") + path);
}

TEST_F(ManyLinesEditor, CancelLeavesTheCompositionAsItWasAndOkHandsOverTheFrames)
{
    // One spot with a single frame of time 1000 gives the composition content, so an unwanted
    // change would show in its saved bytes.
    DM->Composition.AddSpot();
    DM->Composition.Spots.back().Frames.emplace_back(DM->Composition.Size.PixelCount(), 1000);
    const QByteArray before = CompositionBytes("before.tvxpx5");

    // TModalWatcher drives the dialog that Run opens modally. It picks the effect at index 2,
    // generates, then presses the named button. Handled() of 1 shows the callback ran exactly once
    // per Run.
    const auto run = [](const char *button) {
        TModalWatcher<TfManyLines> watcher([button](TfManyLines &editor) {
            Child<QComboBox>(editor, "cbEffect")->setCurrentIndex(2);
            Child<QAction>(editor, "acGenerate")->trigger();
            QTest::mouseClick(Child<QPushButton>(editor, button), Qt::LeftButton);
            return true;
        });
        std::vector<TFrm> frames;
        const bool ok = TfManyLines::Run(nullptr, frames);
        EXPECT_EQ(watcher.Handled(), 1);
        return std::make_pair(ok, frames.size());
    };
    // Cancel returns false and hands back no frames, even though frames were generated inside the
    // dialog.
    EXPECT_EQ(run("btnCancel"), std::make_pair(false, size_t(0)));
    EXPECT_TRUE(DM->Generator->Frames.empty());
    EXPECT_EQ(CompositionBytes("after.tvxpx5"), before);

    EXPECT_EQ(run("btnOK"), std::make_pair(true, size_t(W + 2)));
    // OK hands the generated frames to the caller's vector only. The composition's saved bytes
    // still match those from before the dialog.
    EXPECT_EQ(CompositionBytes("after.tvxpx5"), before);
}

TEST_F(ManyLinesEditor, ThreeLinesWithSeparatorsOverAGradient)
{
    TfManyLines editor(nullptr);
    // A fixed size keeps the screenshots comparable from run to run.
    editor.resize(1000, 640);
    Child<QRadioButton>(editor, "rbGradient")->click();
    Child<QCheckBox>(editor, "cbShowLine")->setChecked(true);
    Retype(Child<QLineEdit>(editor, "edText"), "Second line");
    Action(editor, "acTextAlignCenter")->trigger();
    // The first Retype edits the selected default row 1. The added line becomes the third, which
    // the next edits change.
    Action(editor, "acAddLine")->trigger();
    Retype(Child<QLineEdit>(editor, "edText"), "Third");
    Action(editor, "acTextAlignRight")->trigger();
    Action(editor, "acFontBold")->trigger();
    PickColor(Child<TColorBox>(editor, "cbColor"), 0x00FFFF);
    EXPECT_EQ(editor.Holder().Lines.size(), 3u);
    SaveScreenshot(&editor, "manylines_three_lines");
    // Switching to the second tab and then choosing a picture background captures the background
    // options in both states.
    Child<QTabWidget>(editor, "pcOptions")->setCurrentIndex(1);
    SaveScreenshot(&editor, "manylines_background");
    Child<QRadioButton>(editor, "rbPicture")->click();
    SaveScreenshot(&editor, "manylines_picture");
}

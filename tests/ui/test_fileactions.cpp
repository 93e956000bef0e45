// The composition file actions of the main window: new, open, merge, save, the AVI export, the
// question before closing and the composition settings; their rules without the window first.

#include "core/Uglobaldefs.h"
#include "core/Ulngmessages.h"
#include "core/Utcompoloader.h"
#include "core/forms/TFileDialogPresenter.h"
#include "core/forms/TMessageBoxPresenter.h"
#include "core/forms/uDM.h"
#include "generation/Uteffectgenerator.h"
#include "generation/forms/FR_AviCodec.h"
#include "platform/TAviWriter.h"
#include "platform/TSafeSave.h"
#include "tests/support/TEnglishDM.h"
#include "tests/support/TFfmpegTool.h"
#include "tests/support/TFilePermissions.h"
#include "tests/support/TModalWatcher.h"
#include "tests/support/TRecordingFileDialogs.h"
#include "tests/support/TRecordingPresenter.h"
#include "tests/support/TScreenshot.h"
#include "tests/support/TSmallDisk.h"
#include "tests/support/TTempHome.h"
#include "ui/FR_CompoSetting.h"
#include "ui/FR_Main.h"
#include "ui/FR_Preview.h"
#include "ui/FR_StandaloneSending.h"
#include "ui/TMainStatusBar.h"
#include "ui/logic/Ucompofileactions.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces whatever the path holds with the bytes. Because ASSERT_TRUE sits in a void helper, a
// failed open only returns from this helper and the calling test goes on to its own checks.
void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A composition file of modules across x down (1 unless given) TVX30, its spots named F1, F2 ...
// with frames of a shade of their own.
QString WriteCompositionFile(const QString &path, int width, int spots, int frames,
                             uint8_t mode = ecmAutomatic, int height = 1)
{
    // The composition is built in memory and saved, so every file the tests open holds exactly
    // these spots. Each frame has three bytes per pixel, all set to s * 16 + f and cut to a byte.
    // For example, spot 2, frame 1 gets 33, and spot 16, frame 0 gets 256, which wraps to 0.
    TComposition composition;
    composition.SetDisplaySettings(width, height, edtRectangle, ebtTVX30);
    composition.AssignMode(mode);
    for (int s = 0; s < spots; ++s) {
        composition.AddSpot();
        composition.Spots.back().Name = QStringLiteral("F%1").arg(s + 1);
        for (int f = 0; f < frames; ++f)
            composition.Spots.back()
                .Frames.emplace_back(composition.Size.PixelCount(), 40)
                .Pixels.assign(size_t(composition.Size.PixelCount()) * 3, uint8_t(s * 16 + f));
    }
    // EXPECT rather than ASSERT, so the path is still returned when the save fails; the test that
    // then loads the file reports the failure there.
    EXPECT_TRUE(composition.SaveToFile(path));
    return path;
}

// Spot names in spot order, so a whole composition can be compared with one QStringList
// expectation.
QStringList SpotNames(const TComposition &composition)
{
    QStringList names;
    for (const TSpot &spot : composition.Spots)
        names << spot.Name;
    return names;
}

TEST(CompoFileRules, FileNamesGetTheirExtension)
{
    const std::pair<QString, QString> composition[] = {
        {"/d/a", "/d/a.tvxpx5"},
        {"/d/a.tvxpx5", "/d/a.tvxpx5"},
        {"/d/A.TVXPX5", "/d/A.TVXPX5"},
        {"/d/show.v2", "/d/show.v2.tvxpx5"},
    };
    for (const auto &[chosen, saved] : composition)
        EXPECT_EQ(CompositionFileName(chosen), saved) << chosen.toStdString();
    const std::pair<QString, QString> avi[] = {
        {"/d/clip.mp4", "/d/clip.avi"},        {"/d/clip", "/d/clip.avi"},
        {"/d/clip.AVI", "/d/clip.avi"},        {"/d.v2/clip", "/d.v2/clip.avi"},
        {"/d/clip.tar.gz", "/d/clip.tar.avi"}, {"/d/.hidden", "/d/.hidden.avi"},
    };
    for (const auto &[chosen, written] : avi)
        EXPECT_EQ(AviFileName(chosen), written) << chosen.toStdString();
}

// Columns: the changed flag, the operator's answer and whether the save succeeds, then whether a
// question was asked, whether the save ran and whether the caller may go on. For example, in
// {true, Yes, false} the question is asked and the save runs but fails, so MayDiscardComposition
// returns false. In the unchanged row nothing is asked and the Yes answer goes unused.
TEST(CompoFileRules, UnsavedChangesGoOnOnlyWithoutThemOrWithNoOrASuccessfulSave)
{
    TEnglishDM dm;
    struct Case
    {
        bool modified;
        eAnswer answer;
        bool saves;
        bool asked, saveCalled, goesOn;
    };
    const Case cases[] = {
        {false, eAnswer::Yes, true, false, false, true}, {true, eAnswer::Cancel, true, true, false, false},
        {true, eAnswer::No, true, true, false, true},    {true, eAnswer::Yes, true, true, true, true},
        {true, eAnswer::Yes, false, true, true, false},
    };
    for (const Case &c : cases) {
        // All the rows run inside one test, so the trace names the row's three inputs in any
        // failure.
        SCOPED_TRACE(testing::Message() << c.modified << int(c.answer) << c.saves);
        // Each row makes its own presenter and composition, so the recorded messages and the
        // Changed flag cannot carry over from the row before.
        TRecordingPresenter presenter;
        presenter.Answer(c.answer);
        TComposition composition;
        composition.Changed = c.modified;
        bool saveCalled = false;
        // The lambda plays the part of saving: it records that it was called and returns the row's
        // saves value as the outcome.
        EXPECT_EQ(MayDiscardComposition(composition,
                                        [&] {
                                            saveCalled = true;
                                            return c.saves;
                                        }),
                  c.goesOn);
        EXPECT_EQ(saveCalled, c.saveCalled);
        ASSERT_EQ(presenter.Messages().size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(presenter.Messages()[0].Text, "Data has been changed. Do you want to save now?");
        }
    }
}

// ours has two spots and loaded has three, each numbered from 0 in its own composition. After the
// merge the numbers run 0 to 4 and each spot's Size points at ours.Size, not at the loaded
// composition's. The merge keeps our weekly mode over the file's daily mode and marks ours
// modified.
TEST(CompoFileRules, MergeNumbersTheNewSpotsAfterOursKeepsTheModeAndRefusesMoreThanADisplayTakes)
{
    TEnglishDM dm;
    TComposition ours, loaded;
    ours.SetDisplaySettings(2, 1, edtRectangle, ebtTVX30);
    ours.AssignMode(ecmWeekly);
    ours.AddSpot();
    ours.AddSpot();
    loaded.SetDisplaySettings(2, 1, edtRectangle, ebtTVX30);
    loaded.AssignMode(ecmDaily);
    for (int i = 0; i < 3; ++i)
        loaded.AddSpot(); // numbered 0 to 2 in their own file
    ASSERT_TRUE(MergeSpots(ours, loaded));
    ASSERT_EQ(ours.GetSpotCount(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(ours.Spots[size_t(i)].Number, i);
        EXPECT_EQ(ours.Spots[size_t(i)].Size, &ours.Size);
    }
    EXPECT_EQ(ours.Mode, ecmWeekly);
    EXPECT_TRUE(ours.IsModified());

    // 300 + 300 is refused whole; 300 + 212 fills a display exactly.
    TComposition full, more, fits;
    for (int i = 0; i < 300; ++i) {
        full.AddSpot();
        more.AddSpot();
    }
    for (int i = 0; i < 212; ++i)
        fits.AddSpot();
    // A merge that is refused leaves both sides as they were: 300 spots each, and full is not
    // marked modified, so the refusal leaves nothing to save.
    EXPECT_FALSE(MergeSpots(full, more));
    EXPECT_EQ(full.GetSpotCount(), 300);
    EXPECT_EQ(more.GetSpotCount(), 300);
    EXPECT_FALSE(full.IsModified());
    EXPECT_TRUE(MergeSpots(full, fits));
    EXPECT_EQ(full.GetSpotCount(), 512);
}

// Answers the composition settings dialog once: modules across x down of TVX20 in the mode given,
// or Cancel.
class TCompoSettingAnswer
{
public:
    // The watcher answers a TfCompoSetting dialog while this object lives, and its lambda returns
    // true to count the dialog as handled. When confirming, it clicks rbRegular, chooses the board
    // type, types the module counts, clicks the mode radio button given by its object name and
    // triggers acOk. By default it answers 3 across, 2 down, weekly.
    TCompoSettingAnswer(bool confirm, int width = 3, int height = 2, const char *mode = "rbWeekly")
        : m_watcher([=](TfCompoSetting &dialog) {
              if (!confirm) {
                  dialog.reject();
                  return true;
              }
              dialog.findChild<QRadioButton *>("rbRegular")->click();
              auto *types = dialog.findChild<QComboBox *>("cbBoardType");
              // The entry is found by the board type stored as its data, so the order of the
              // combo's entries does not matter.
              types->setCurrentIndex(types->findData(int(ebtTVX20)));
              dialog.findChild<QLineEdit *>("edWidth")->setText(QString::number(width));
              dialog.findChild<QLineEdit *>("edHeight")->setText(QString::number(height));
              dialog.findChild<QRadioButton *>(mode)->click();
              // FindDirectChildrenOnly takes the dialog's own acOk action, not an action of the
              // same name deeper among its child widgets.
              dialog.findChild<QAction *>("acOk", Qt::FindDirectChildrenOnly)->trigger();
              return true;
          })
    {
    }
    // The number of dialogs the watcher answered. The tests expect 0 to prove that the dialog
    // never opened.
    int Shown() const { return m_watcher.Handled(); }

private:
    TModalWatcher<TfCompoSetting> m_watcher;
};

// Gives each test a fresh home folder, a data module configured for a 2 x 1 TVX30 display, the
// generator set to that size and a main window built over them. The window needs the configured
// data module, so they are built in this order. The presenter is cleared last, so messages from
// building the window are not counted.
class FileActionsTest : public testing::Test
{
protected:
    FileActionsTest()
    {
        QDir().mkpath(folder);
        dm = std::make_unique<TEnglishDM>();
        DM->Configured = true;
        DM->Composition.SetDisplaySettings(2, 1, edtRectangle, ebtTVX30);
        DM->Generator->SetDisplayGeometry(&DM->Composition.Size);
        window = std::make_unique<TfMain>(QStringList{"pixmere5"});
        presenter.Clear();
    }
    ~FileActionsTest() override
    {
        // The window is destroyed before the data module, the reverse of the order they were built
        // in.
        window.reset();
        dm.reset();
    }

    // Looks the action up by object name. The tests call trigger on the result directly, so a
    // wrong name crashes instead of failing an expectation.
    QAction *Action(const char *name) const
    {
        return window->findChild<QAction *>(QString::fromLatin1(name));
    }
    QTreeWidget *SpotList() const { return window->findChild<QTreeWidget *>("lvSpots"); }
    // Frames added to the first spot, as the editor adds them: an unsaved change.
    void AddFrames(int count)
    {
        TSpot &spot = DM->Composition.Spots[0];
        for (int i = 0; i < count; ++i)
            spot.Frames.emplace_back(DM->Composition.Size.PixelCount(), 40);
        // The spot is marked modified and the list refreshed so that the window shows the new
        // frames and treats them as unsaved work, which the save and close questions test for.
        spot.SetModified();
        window->RefreshSpotList();
    }
    // Hidden files are listed too, so a leftover temporary dot-file from a failed save would show
    // up in the comparisons.
    QStringList Files() const { return QDir(folder).entryList(QDir::Files | QDir::Hidden); }
    // Returns a static empty Info message when nothing was recorded, so a test can read Kind and
    // Text without first checking that there are any messages.
    const TRecordedMessage &LastMessage() const
    {
        static const TRecordedMessage none{eMessageKind::Info, {}, {}, {}};
        return presenter.Messages().empty() ? none : presenter.Messages().back();
    }

    // home must come before folder: members are initialized in declaration order, and folder's
    // initializer reads home.Path().
    TTempHome home;
    TRecordingPresenter presenter;
    TRecordingFileDialogs dialogs;
    // Every file of these tests lives below a name that is not ASCII.
    const QString folder = home.Path() + QString::fromUtf8("/kompozycje ż");
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TfMain> window;
};

// Frame counts trace the saves: 2 frames are saved through Save As, 1 more brings the file to 3 on
// a plain Save, and a fourth goes in only once the replacement is allowed. The dialog request
// count staying at 1 shows that the second Save used the known name.
TEST_F(FileActionsTest, SaveAsAppendsTheExtensionSaveWritesThereAgainAndAFileIsReplacedOnlyWhenAllowed)
{
    AddFrames(2);
    dialogs.Answer(folder + "/a");
    Action("acSave")->trigger(); // no name yet: Save As
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    const TFileDialogRequest &request = dialogs.Requests()[0];
    EXPECT_TRUE(request.Save);
    EXPECT_EQ(request.Title, "Save as");
    EXPECT_EQ(request.Folder, DM->DocumentsDir);
    EXPECT_EQ(request.Filter, "TVX Pixmere 5 - composition file|*.tvxpx5");
    EXPECT_EQ(request.DefaultSuffix, "tvxpx5");
    const QString saved = folder + "/a.tvxpx5";
    EXPECT_EQ(Files(), QStringList{"a.tvxpx5"});
    EXPECT_EQ(DM->Composition.FileName, saved);
    EXPECT_FALSE(DM->Composition.IsModified());
    EXPECT_TRUE(presenter.Messages().empty());

    AddFrames(1);
    Action("acSave")->trigger();
    EXPECT_EQ(dialogs.Requests().size(), 1u) << "the name is known now";
    TComposition back;
    ASSERT_TRUE(LoadComposition(back, saved));
    EXPECT_EQ(back.GetFrameCount(), 3);

    // Save As onto the file asks first; No leaves the file and keeps the work unsaved.
    const QByteArray before = ReadFile(saved);
    AddFrames(1);
    // The operator types just "a" again; once the extension is added this is the existing
    // a.tvxpx5, which is why the replace question comes.
    dialogs.Answer(folder + "/a");
    presenter.Answer(eAnswer::No);
    Action("acSaveAs")->trigger();
    ASSERT_EQ(presenter.Messages().size(), 1u);
    EXPECT_EQ(LastMessage().Kind, eMessageKind::Question);
    EXPECT_EQ(LastMessage().Text, "The file " + saved + " already exists.\r\nDo you want to replace it?");
    EXPECT_EQ(ReadFile(saved), before);
    EXPECT_TRUE(DM->Composition.IsModified());

    // This time the full name with its extension is given; the question still comes, and Yes
    // replaces the file.
    dialogs.Answer(saved);
    presenter.Answer(eAnswer::Yes);
    Action("acSaveAs")->trigger();
    TComposition replaced;
    ASSERT_TRUE(LoadComposition(replaced, saved));
    EXPECT_EQ(replaced.GetFrameCount(), 4);
    EXPECT_FALSE(DM->Composition.IsModified());
}

TEST_F(FileActionsTest, ASaveIntoAReadOnlyFolderShowsItsPlainBoxAndKeepsTheOldFileAndTheMarkers)
{
    AddFrames(1);
    const QString saved = folder + "/kept.tvxpx5";
    // SaveToFile gives the composition its file name, so acSave below writes there without asking
    // for a name, as the FileName check at the end confirms.
    ASSERT_TRUE(DM->Composition.SaveToFile(saved));
    const QByteArray before = ReadFile(saved);
    AddFrames(1);
    const QFile::Permissions writable = QFile::permissions(folder);
    // Owner read and execute only, so no file can be created or renamed in the folder and both the
    // new file and any temporary file fail.
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    {
        const TFilePermissions permissions;
        Action("acSave")->trigger();
    }
    // Permissions are restored before any ASSERT, so the temporary home can still be removed when
    // an assertion ends the test early.
    QFile::setPermissions(folder, writable);
    ASSERT_EQ(presenter.Messages().size(), 1u);
    EXPECT_EQ(LastMessage().Kind, eMessageKind::Plain);
    EXPECT_EQ(LastMessage().Caption, "");
    EXPECT_EQ(LastMessage().Text, "Unsuccessful attempt to save: " + saved + "\nPermission denied");
    EXPECT_EQ(ReadFile(saved), before);
    EXPECT_EQ(Files(), QStringList{"kept.tvxpx5"});
    EXPECT_EQ(DM->Composition.FileName, saved);
    EXPECT_TRUE(DM->Composition.Spots[0].IsModified());
}

// Once nothing is modified, close goes on without a question. After that, each case shows the
// window again and adds a frame, so every close meets unsaved work.
TEST_F(FileActionsTest, ClosingWithUnsavedWorkGoesOnlyAfterNoOrASuccessfulSave)
{
    window->show();
    EXPECT_TRUE(window->close()) << "nothing to save, nothing asked";
    EXPECT_TRUE(presenter.Messages().empty());

    struct Case
    {
        const char *name;
        eAnswer answer;
        QString saveAs; // empty: the Save As dialog is cancelled
        bool closes;
    };
    const Case cases[] = {
        {"cancel", eAnswer::Cancel, {}, false},
        {"yes, then Save As cancelled", eAnswer::Yes, {}, false},
        {"yes, then saved", eAnswer::Yes, folder + "/closed", true},
        {"no", eAnswer::No, {}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        window->show();
        AddFrames(1);
        presenter.Clear();
        presenter.Answer(c.answer);
        // Only Yes leads on to Save As, so only then is a file name (or an empty answer, which
        // cancels) queued.
        if (c.answer == eAnswer::Yes)
            dialogs.Answer(c.saveAs);
        EXPECT_EQ(window->close(), c.closes);
        EXPECT_EQ(window->isVisible(), !c.closes);
        ASSERT_EQ(presenter.Messages().size(), 1u);
        EXPECT_EQ(LastMessage().Text, LngMessages[174]);
        // The saveAs column is non-empty only in the saved case, so the changed flag must clear
        // there alone; Cancel, a cancelled Save As and No all leave the work unsaved.
        EXPECT_EQ(DM->Composition.IsModified(), c.saveAs.isEmpty());
    }
    EXPECT_EQ(Files(), QStringList{"closed.tvxpx5"});
}

TEST_F(FileActionsTest, NewAsksFirstForgetsTheFileAndStartsWithTheChosenDisplay)
{
    // Two spots of three frames each in a 2 x 1 display. Opening it gives the composition a file
    // name that New must then forget.
    const QString file = WriteCompositionFile(folder + "/old.tvxpx5", 2, 2, 3);
    ASSERT_TRUE(window->OpenCompositionFile(file));
    EXPECT_EQ(DM->Composition.FileName, file);
    AddFrames(1);
    presenter.Clear();

    // Cancel on the save question stops New before the settings dialog, so the two spots from the
    // file remain.
    presenter.Answer(eAnswer::Cancel);
    Action("acNew")->trigger();
    EXPECT_EQ(DM->Composition.GetSpotCount(), 2);

    presenter.Answer(eAnswer::No);
    // The answer object lives until the end of the test, so it answers the settings dialog that
    // the second New opens.
    const TCompoSettingAnswer answer(true);
    Action("acNew")->trigger();
    EXPECT_EQ(answer.Shown(), 1);
    ASSERT_EQ(presenter.Messages().size(), 2u) << "one empty spot: the settings ask nothing";
    // The rest checks that the new settings reached each place that holds them: the composition,
    // the generator's width, the spot list, the status bar's display size panel and the saved
    // configuration.
    const TComposition &composition = DM->Composition;
    EXPECT_EQ(composition.GetSpotCount(), 1);
    EXPECT_EQ(composition.GetFrameCount(), 0);
    EXPECT_EQ(composition.Size.Width, 3);
    EXPECT_EQ(composition.Size.Height, 2);
    EXPECT_EQ(composition.Size.BoardType, ebtTVX20);
    EXPECT_EQ(composition.Mode, ecmWeekly);
    EXPECT_EQ(DM->Generator->Width, composition.Size.PixelWidth);
    EXPECT_EQ(SpotList()->topLevelItemCount(), 1);
    EXPECT_EQ(window->findChild<TMainStatusBar *>("sbMain")->Panel(2)->text(),
              DisplaySizeText(3, 2, composition.Size.PixelWidth, composition.Size.PixelHeight));
    EXPECT_TRUE(ReadFile(DM->ConfigFileName()).contains("Width=\"3\""));

    // Save asks for a name rather than writing the new composition over the old file.
    const QByteArray old = ReadFile(file);
    Action("acSave")->trigger();
    EXPECT_EQ(dialogs.Requests().size(), 1u);
    EXPECT_EQ(ReadFile(file), old);
}

// The file is 4 modules across with 3 spots of 2 frames, in daily mode, against our 2 modules with
// one spot named Ours.
TEST_F(FileActionsTest, OpenOfAnotherSizeAsksAndNoKeepsTheCompositionWhileYesOpensTheFile)
{
    AddFrames(2);
    DM->Composition.Spots[0].Name = "Ours";
    const QString wide =
        WriteCompositionFile(folder + QString::fromUtf8("/szeroki ż.tvxpx5"), 4, 3, 2, ecmDaily);
    // The two answers are queued in the order the questions come: first whether to save our work,
    // then whether to take the file's settings.
    presenter.Answer(eAnswer::No); // do not save ours
    dialogs.Answer(wide);
    presenter.Answer(eAnswer::No); // do not take the file's settings
    Action("acOpen")->trigger();
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    EXPECT_FALSE(dialogs.Requests()[0].Save);
    EXPECT_EQ(dialogs.Requests()[0].Title, "Open");
    EXPECT_EQ(dialogs.Requests()[0].Folder, DM->DocumentsDir);
    ASSERT_EQ(presenter.Messages().size(), 2u);
    EXPECT_EQ(LastMessage().Text, LngMessages[207]);
    // The caption names both sizes: our 2 modules of 16 x 8 pixels give 32x8, and the file's 4
    // give 64x8.
    EXPECT_TRUE(LastMessage().Caption.contains("32x8 px")) << LastMessage().Caption.toStdString();
    EXPECT_TRUE(LastMessage().Caption.contains("64x8 px")) << LastMessage().Caption.toStdString();
    EXPECT_EQ(DM->Composition.Size.Width, 2);
    EXPECT_EQ(SpotNames(DM->Composition), QStringList{"Ours"});
    EXPECT_EQ(DM->Composition.GetFrameCount(), 2);
    EXPECT_EQ(SpotList()->topLevelItemCount(), 1);

    // The preview plays on, now the file's first spot.
    Action("acPreview")->trigger();
    auto *preview = window->findChild<QWidget *>("tbPreview")->findChild<TfPreview *>();
    ASSERT_TRUE(preview->IsPlaying());
    presenter.Answer(eAnswer::No);
    dialogs.Answer(wide);
    presenter.Answer(eAnswer::Yes);
    // No save question comes up this time, since nothing was changed after No, so No is queued for
    // it only in case; Yes then takes the file's size. The frame count label shows 2, the frame
    // count of the file's first spot, and the composition holds 3 spots × 2 = 6 frames.
    Action("acOpen")->trigger();
    EXPECT_TRUE(preview->IsPlaying());
    EXPECT_EQ(preview->findChild<QLabel *>("lbFrameCount")->text(), FormatMessage(225, 2));
    const TComposition &composition = DM->Composition;
    EXPECT_EQ(composition.Size.Width, 4);
    EXPECT_EQ(composition.Mode, ecmDaily);
    EXPECT_EQ(SpotNames(composition), QStringList({"F1", "F2", "F3"}));
    EXPECT_EQ(composition.GetFrameCount(), 6);
    EXPECT_EQ(SpotList()->topLevelItemCount(), 3);
    EXPECT_EQ(composition.FileName, wide);
    EXPECT_FALSE(composition.IsModified()) << "just what the file holds";
    // Nothing of the old size is left to send from the instant page.
    const TComposition &instant = window->findChild<TfStandaloneSending *>()->Composition();
    EXPECT_EQ(instant.Size, composition.Size);
    EXPECT_EQ(instant.GetFrameCount(), 0);
    EXPECT_TRUE(ReadFile(DM->ConfigFileName()).contains("Width=\"4\""));

    // A file that fails to load leaves one empty spot, and no name to save it over.
    const QString cut = folder + "/cut.tvxpx5";
    // The copy loses its last 10 bytes, so loading it fails partway through.
    QFile::copy(wide, cut);
    QFile::resize(cut, QFileInfo(cut).size() - 10);
    presenter.Clear();
    dialogs.Answer(cut);
    // No answer is queued for the presenter: the composition just opened is unmodified, so no save
    // question comes before the file dialog.
    Action("acOpen")->trigger();
    EXPECT_EQ(LastMessage().Text, LngMessages[176]);
    EXPECT_EQ(composition.GetSpotCount(), 1);
    EXPECT_EQ(composition.GetFrameCount(), 0);
    EXPECT_TRUE(composition.FileName.isEmpty());
}

// The preview fits its zoom to each display size it is given: a zoom fitted to a small display
// would enlarge a large one past what can be drawn.
TEST_F(FileActionsTest, ThePreviewFitsItsZoomToTheDisplayOfEachOpenedFile)
{
    // The window size fixes the preview's viewport. client is taken once and serves as the area
    // every later zoom is fitted to.
    window->resize(1024, 768);
    window->show();
    AddFrames(1);
    Action("acPreview")->trigger();
    auto *preview = window->findChild<QWidget *>("tbPreview")->findChild<TfPreview *>();
    const QSize client = preview->findChild<QScrollArea *>("scbPreview")->maximumViewportSize();
    ASSERT_EQ(preview->Zoom(), TPreviewCanvas::FittedZoom(QSize(32, 8), client));
    ASSERT_GT(preview->Zoom(), 10);

    // A single No is queued before the loop because only the first open meets unsaved frames; each
    // file opened after that is unmodified, so later opens ask only about the display.
    presenter.Answer(eAnswer::No); // do not save ours
    struct Case
    {
        const char *Name;
        int Across, Down; // modules of 16 x 8 pixels
    };
    // In pixels: large is 40 × 16 by 80 × 8 = 640 x 640, small is 64 x 32 and wide is 960 x 32,
    // each needing its own fitted zoom.
    for (const Case c : {Case{"large", 40, 80}, Case{"small", 4, 4}, Case{"wide", 60, 4}}) {
        const QString file =
            WriteCompositionFile(folder + "/" + c.Name + ".tvxpx5", c.Across, 1, 1, ecmAutomatic, c.Down);
        dialogs.Answer(file);
        presenter.Answer(eAnswer::Yes); // take the file's display
        Action("acOpen")->trigger();
        const QSize display(c.Across * 16, c.Down * 8);
        ASSERT_EQ(QSize(DM->Composition.Size.PixelWidth, DM->Composition.Size.PixelHeight), display)
            << c.Name;
        EXPECT_EQ(preview->Zoom(), TPreviewCanvas::FittedZoom(display, client)) << c.Name;
        // The drawn image is the display size times the zoom; for example, 64 x 32 at zoom 10
        // gives 640 x 320.
        EXPECT_EQ(preview->findChild<TPreviewImage *>()->Image().size(), display * preview->Zoom()) << c.Name;
    }
}

TEST_F(FileActionsTest, MergeAppendsTheFilesSpotsAfterOursAndRefusesWhatDoesNotFit)
{
    AddFrames(1);
    DM->Composition.AssignMode(ecmWeekly);
    const QString two = WriteCompositionFile(folder + QString::fromUtf8("/dwa ż.tvxpx5"), 2, 2, 1, ecmDaily);
    dialogs.Answer(two);
    Action("acMergeCompo")->trigger();
    // Merging asks nothing, not even about the unsaved frame: the spots are added to the work in
    // progress.
    EXPECT_TRUE(presenter.Messages().empty());
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    EXPECT_EQ(dialogs.Requests()[0].Title, "Include a saved composition");
    TComposition &composition = DM->Composition;
    EXPECT_EQ(SpotNames(composition), QStringList({"Spot 1", "F1", "F2"}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(composition.Spots[size_t(i)].Number, i);
    EXPECT_EQ(composition.GetFrameCount(), 3);
    EXPECT_EQ(composition.Mode, ecmWeekly);
    EXPECT_TRUE(composition.Changed);
    EXPECT_EQ(SpotList()->topLevelItemCount(), 3);

    // With 300 spots, a merge of another 300 is too many, as in the rules test above; each refusal
    // below must leave this count untouched.
    while (composition.GetSpotCount() < 300)
        composition.AddSpot();
    window->RefreshSpotList();
    const QString damaged = folder + "/damaged.tvxpx5";
    WriteBytes(damaged, "not a composition");
    struct Case
    {
        QString file;
        int message;
    };
    // Each case pairs a file with the message index it must produce: a display 3 modules across
    // against our 2, bytes that are not a composition, and 300 more spots.
    const Case cases[] = {
        {WriteCompositionFile(folder + "/wide.tvxpx5", 3, 1, 1), 301},
        {damaged, 177},
        {WriteCompositionFile(folder + "/many.tvxpx5", 2, 300, 0), 179},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        presenter.Clear();
        dialogs.Answer(c.file);
        Action("acMergeCompo")->trigger();
        ASSERT_EQ(presenter.Messages().size(), 1u);
        EXPECT_EQ(LastMessage().Kind, eMessageKind::Error);
        EXPECT_EQ(LastMessage().Text, LngMessages[c.message]);
        // Whatever the reason for the refusal, the composition keeps its 300 spots, its 3 frames
        // and its width.
        EXPECT_EQ(composition.GetSpotCount(), 300);
        EXPECT_EQ(composition.GetFrameCount(), 3);
        EXPECT_EQ(composition.Size.Width, 2);
    }
}

TEST_F(FileActionsTest, CompositionSettingsAskBeforeRemovingContentAndApplyTheChoice)
{
    {
        // The braces end each watcher's life before the next part of the test, so it cannot answer
        // a dialog meant for a later step.
        const TCompoSettingAnswer cancel(false);
        Action("acCompoSettings")->trigger();
        EXPECT_EQ(cancel.Shown(), 1);
    }
    EXPECT_TRUE(presenter.Messages().empty()) << "one empty spot: nothing to lose";
    EXPECT_EQ(DM->Composition.Size.Width, 2);

    AddFrames(2);
    {
        // The question comes before the dialog, and No stops there: the watcher counts 0 and the
        // two frames stay.
        const TCompoSettingAnswer notShown(true);
        presenter.Answer(eAnswer::No);
        Action("acCompoSettings")->trigger();
        EXPECT_EQ(notShown.Shown(), 0);
    }
    ASSERT_EQ(presenter.Messages().size(), 1u);
    EXPECT_EQ(LastMessage().Text, LngMessages[207]);
    EXPECT_EQ(LastMessage().Caption, LngMessages[210]);
    EXPECT_EQ(DM->Composition.GetFrameCount(), 2);

    // 4 modules across, 1 down, manual 2 mode; after Yes the content is cleared to one empty spot,
    // which the list selects.
    const TCompoSettingAnswer answer(true, 4, 1, "rbManual2");
    presenter.Answer(eAnswer::Yes);
    Action("acCompoSettings")->trigger();
    const TComposition &composition = DM->Composition;
    EXPECT_EQ(composition.Size.Width, 4);
    EXPECT_EQ(composition.Size.BoardType, ebtTVX20);
    EXPECT_EQ(composition.Mode, ecmManual2);
    EXPECT_EQ(composition.GetSpotCount(), 1);
    EXPECT_EQ(composition.GetFrameCount(), 0);
    EXPECT_EQ(DM->Generator->Width, composition.Size.PixelWidth);
    EXPECT_EQ(window->findChild<TfStandaloneSending *>()->Composition().Size, composition.Size);
    ASSERT_EQ(SpotList()->selectedItems().size(), 1);
    EXPECT_EQ(SpotList()->indexOfTopLevelItem(SpotList()->selectedItems()[0]), 0);
    EXPECT_TRUE(ReadFile(DM->ConfigFileName()).contains("Mode=\"4\""));
}

// Presses Cancel in the AVI export's progress window once it shows.
class TCancelProgress : public QObject
{
public:
    // The filter is application-wide because the progress window is created inside the export. The
    // cancel is queued so that it runs after the Show event is handled; the filter returns false
    // so the window still shows.
    TCancelProgress() { qApp->installEventFilter(this); }
    ~TCancelProgress() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->objectName() == "fAviProgress")
            if (auto *progress = qobject_cast<QProgressDialog *>(watched))
                QMetaObject::invokeMethod(progress, &QProgressDialog::cancel, Qt::QueuedConnection);
        return false;
    }
};

TEST_F(FileActionsTest, AviExportFixesTheNameBeforeAskingAndLeavesNoFileWhenCancelled)
{
    // The fixture's one spot has no frames, so the export stops with an information message before
    // any file dialog.
    Action("acExportToAvi")->trigger();
    EXPECT_EQ(LastMessage().Kind, eMessageKind::Info);
    EXPECT_EQ(LastMessage().Text, LngMessages[42]);
    EXPECT_TRUE(dialogs.Requests().empty());

    AddFrames(3);
    const QString avi = folder + "/clip.avi";
    WriteBytes(avi, "older file");
    TModalWatcher<QInputDialog> rate([](QInputDialog &prompt) {
        prompt.setTextValue("25");
        prompt.accept();
        return true;
    });
    TModalWatcher<TfAviCodec> codec([](TfAviCodec &dialog) {
        dialog.accept();
        return true;
    });
    presenter.Clear();
    // The operator chooses clip.mp4; the name becomes clip.avi before the replace question, so the
    // question concerns the older file that already exists.
    dialogs.Answer(folder + "/clip.mp4");
    presenter.Answer(eAnswer::No);
    Action("acExportToAvi")->trigger();
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    EXPECT_EQ(dialogs.Requests()[0].Filter, "Pliki avi (*.avi)|*.avi");
    EXPECT_EQ(dialogs.Requests()[0].DefaultSuffix, "avi");
    ASSERT_EQ(presenter.Messages().size(), 1u);
    EXPECT_EQ(LastMessage().Text, FormatMessageTexts(385, {avi}))
        << "asked about the file that would be written";
    EXPECT_EQ(ReadFile(avi), "older file");
    // No to the replace question ends the export before the frame rate prompt.
    EXPECT_EQ(rate.Handled(), 0);

    dialogs.Answer(folder + "/clip.mp4");
    presenter.Answer(eAnswer::Yes);
    Action("acExportToAvi")->trigger();
    EXPECT_EQ(LastMessage().Kind, eMessageKind::Info);
    EXPECT_EQ(LastMessage().Text, LngMessages[306]);
    EXPECT_TRUE(ReadFile(avi).startsWith("RIFF"));
    EXPECT_EQ(rate.Handled(), 1);
    EXPECT_EQ(codec.Handled(), 1);

    // The file is removed first, so no replace question comes; "clip" becomes clip.avi, and
    // cancelling the progress window must leave no file behind, not even a partial one.
    QFile::remove(avi);
    const TCancelProgress cancel;
    dialogs.Answer(folder + "/clip");
    Action("acExportToAvi")->trigger();
    EXPECT_EQ(LastMessage().Kind, eMessageKind::Error);
    EXPECT_EQ(LastMessage().Text, LngMessages[307]);
    EXPECT_TRUE(Files().isEmpty()) << Files().join(", ").toStdString();
}

// The operator's hands: events go through the window system, as the display server's do, so a
// window that another modal window blocks does not get them, and keys reach the window that has
// the focus, whichever that is.
QWindow *WindowOf(QWidget *widget)
{
    // The native window of the widget's top level, which is where QTest delivers the events, as a
    // display server would.
    return widget->window()->windowHandle();
}

QPoint InWindow(QWidget *widget, QPoint at)
{
    // Events go to the top-level window, so the point is moved from the widget's coordinates into
    // that window's.
    return widget->mapTo(widget->window(), at);
}

void Click(QWidget *widget, QPoint at)
{
    QTest::mouseClick(WindowOf(widget), Qt::LeftButton, {}, InWindow(widget, at));
}

void Click(QWidget *widget)
{
    Click(widget, widget->rect().center());
}

void PressKey(Qt::Key key)
{
    // Keys go to whichever window has the focus, which may not be the one the test expects;
    // TAviOperator checks the focus before typing.
    QTest::keyClick(QGuiApplication::focusWindow(), key);
}

void Type(const char *text)
{
    for (const char *c = text; *c; ++c)
        QTest::keyClick(QGuiApplication::focusWindow(), *c);
}

// Opens the menus from the menu bar and clicks the action, as the operator chooses File, Export,
// AVI; returns when the action has run.
void ChooseFromMenus(QMainWindow &window, const std::vector<QMenu *> &menus, QAction *action)
{
    // Each menu opens on a click, so the next click waits until the menu before it is visible.
    // ASSERT failures here only return from this helper.
    QMenuBar *bar = window.menuBar();
    Click(bar, bar->actionGeometry(menus.front()->menuAction()).center());
    for (size_t i = 1; i < menus.size(); ++i) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return menus[i - 1]->isVisible(); })) << i;
        Click(menus[i - 1], menus[i - 1]->actionGeometry(menus[i]->menuAction()).center());
    }
    QMenu *last = menus.back();
    ASSERT_TRUE(QTest::qWaitFor([&] { return last->isVisible(); }));
    // Clicking the action runs it within this click, modal dialogs included, which is why the
    // function returns only when the action has run.
    Click(last, last->actionGeometry(action).center());
}

// How the operator confirms the codec dialog once the codec is chosen.
enum class eConfirm
{
    OkButton,
    EnterKey,
    DoubleClick
};

// Answers the frame-rate prompt and the codec dialog of one AVI export with the operator's input,
// and notes what was on the screen meanwhile. The operator reads the codec list for a few seconds
// before choosing, as people do, longer than a progress window waits before it shows. A codec
// dialog that then takes no input is closed after a while, so that the export ends and the test
// can tell.
class TAviOperator : public QObject
{
public:
    // A timer calls Act every 20 ms to look at the screen and act; the event filter meanwhile
    // notes when the progress window shows.
    TAviOperator(const char *rate, QString codec, eConfirm confirm)
        : m_rate(rate), m_codec(std::move(codec)), m_confirm(confirm)
    {
        qApp->installEventFilter(this);
        connect(&m_timer, &QTimer::timeout, this, &TAviOperator::Act);
        m_timer.start(20);
    }
    ~TAviOperator() override { qApp->removeEventFilter(this); }

    bool RateTyped = false;
    // Set only by the dialog's finished signal with Accepted, and only when the test had not
    // already given up.
    bool CodecConfirmed = false; // the codec dialog closed by the operator's input
    bool CodecGaveUp = false;    // it took no input and was closed by the test
    bool ProgressOverCodec = false;
    bool ProgressShown = false;

private:
    // The codec dialog is read for 4500 ms before the choice; if it is still open 3000 ms after
    // that, 7500 ms in all, the test rejects it.
    static constexpr int ReadingMs = 4500;
    static constexpr int GiveUpMs = 3000;

    template <typename T> static T *Shown(const char *name)
    {
        // Checks the visible top-level widgets for the type and object name; null when none is
        // showing.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *t = qobject_cast<T *>(w); t && t->isVisible() && t->objectName() == name)
                return t;
        return nullptr;
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->objectName() == "fAviProgress") {
            ProgressShown = true;
            // The codec dialog is looked up at the moment the progress window shows, so the flag
            // records whether the two were ever on screen together.
            ProgressOverCodec = ProgressOverCodec || Shown<QDialog>("fAviCodec");
        }
        return false;
    }
    void Act()
    {
        // Typing and clicking can run nested event loops in which the timer fires again; m_busy
        // makes those ticks return at once.
        if (m_busy)
            return;
        m_busy = true;
        if (QInputDialog *prompt = Shown<QInputDialog>("fAviFrameRate"); prompt && !RateTyped) {
            // The rate is typed only once the prompt's window has the focus, since keys go to the
            // focus window.
            if (QGuiApplication::focusWindow() == WindowOf(prompt)) {
                RateTyped = true;
                Type(m_rate);
                PressKey(Qt::Key_Return);
            }
        } else if (QDialog *codec = Shown<QDialog>("fAviCodec")) {
            // The first tick that finds the codec dialog starts the reading time; the choice and
            // the giving up are measured from then.
            if (!m_reading.isValid())
                m_reading.start();
            else if (!m_chosen && m_reading.elapsed() >= ReadingMs) {
                m_chosen = true;
                Choose(*codec);
            } else if (m_chosen && m_reading.elapsed() >= ReadingMs + GiveUpMs) {
                CodecGaveUp = true;
                codec->reject();
            }
        }
        m_busy = false;
    }
    void Choose(QDialog &codec)
    {
        auto *list = codec.findChild<QListWidget *>("lvCodecs");
        // The row is found by the encoder's position in AviEncoders(), so the dialog's list must
        // keep that same order.
        const std::vector<TAviEncoder> encoders = AviEncoders();
        const auto it = std::find_if(encoders.begin(), encoders.end(),
                                     [this](const TAviEncoder &e) { return e.Name == m_codec; });
        ASSERT_NE(it, encoders.end()) << m_codec.toStdString();
        QListWidgetItem *item = list->item(int(it - encoders.begin()));
        // Scrolled into view first, so the item's rectangle lies where a click can reach it.
        list->scrollToItem(item);
        const QPoint at = list->visualItemRect(item).center();
        // Connected before the click, since the click may close the dialog at once.
        connect(&codec, &QDialog::finished, this,
                [this](int result) { CodecConfirmed = result == QDialog::Accepted && !CodecGaveUp; });
        switch (m_confirm) {
        case eConfirm::OkButton:
            Click(list->viewport(), at);
            Click(codec.findChild<QPushButton *>("btnOK"));
            break;
        case eConfirm::EnterKey:
            Click(list->viewport(), at);
            PressKey(Qt::Key_Return);
            break;
        case eConfirm::DoubleClick:
            QTest::mouseDClick(WindowOf(list), Qt::LeftButton, {}, InWindow(list->viewport(), at));
            break;
        }
    }

    const char *m_rate;
    QString m_codec;
    eConfirm m_confirm;
    QTimer m_timer;
    QElapsedTimer m_reading;
    bool m_chosen = false;
    bool m_busy = false;
};

struct TAviMenuCase
{
    const char *codec; // empty: uncompressed
    eConfirm confirm;
    const char *stream; // the codec name the file's stream gives
};

// gtest prints the parameter through this, showing the stream name instead of the raw bytes.
void PrintTo(const TAviMenuCase &c, std::ostream *out)
{
    *out << c.stream;
}

class AviExportFromTheMenu : public FileActionsTest, public testing::WithParamInterface<TAviMenuCase>
{
};

// Five frames go through the real menus, the operator's typing and the chosen codec. ffprobe then
// reads back the stream's codec, frame rate and counted frames, as "codec,25/1,5".
TEST_P(AviExportFromTheMenu, TakesTheCodecTheOperatorChoosesAndWritesEveryFrame)
{
    const TAviMenuCase &c = GetParam();
    constexpr int frames = 5;
    AddFrames(frames);
    window->show();
    // The window must be exposed before the menu bar clicks can reach it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const QString avi = folder + "/clip " + c.stream + ".avi";
    dialogs.Answer(avi);
    TAviOperator operatorHands("25", QString::fromLatin1(c.codec), c.confirm);
    ChooseFromMenus(*window, {window->findChild<QMenu *>("mFile"), window->findChild<QMenu *>("mExport")},
                    Action("acExportToAvi"));
    EXPECT_TRUE(operatorHands.RateTyped);
    EXPECT_FALSE(operatorHands.ProgressOverCodec) << "the progress window showed over the codec dialog";
    EXPECT_FALSE(operatorHands.CodecGaveUp) << "the codec dialog took no input";
    EXPECT_TRUE(operatorHands.CodecConfirmed);
    EXPECT_TRUE(operatorHands.ProgressShown);
    EXPECT_EQ(LastMessage().Text.toStdString(), LngMessages[306].toStdString());
    EXPECT_EQ(RunFfprobe({"-select_streams", "v:0", "-count_frames", "-show_entries",
                          "stream=codec_name,r_frame_rate,nb_read_frames", "-of", "csv=p=0", avi})
                  .trimmed()
                  .toStdString(),
              std::string(c.stream) + ",25/1," + std::to_string(frames));
}

INSTANTIATE_TEST_SUITE_P(Confirmations, AviExportFromTheMenu,
                         testing::Values(TAviMenuCase{"", eConfirm::OkButton, "rawvideo"},
                                         TAviMenuCase{"ffv1", eConfirm::EnterKey, "ffv1"},
                                         TAviMenuCase{"mpeg4", eConfirm::DoubleClick, "mpeg4"}),
                         [](const testing::TestParamInfo<TAviMenuCase> &info) {
                             // gtest requires these suffixes to be unique and made of letters,
                             // digits and underscores; the stream names are.
                             return std::string(info.param.stream);
                         });

// H.261 chosen for a display of another size: the failure says that the encoder does not take the
// display's size and which sizes it takes, and no file is made.
TEST_F(FileActionsTest, AviExportWithAnEncoderOfOtherSizesSaysWhichSizesItTakes)
{
    AddFrames(2);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    dialogs.Answer(folder + "/clip.avi");
    TAviOperator operatorHands("25", QStringLiteral("h261"), eConfirm::DoubleClick);
    ChooseFromMenus(*window, {window->findChild<QMenu *>("mFile"), window->findChild<QMenu *>("mExport")},
                    Action("acExportToAvi"));
    EXPECT_TRUE(operatorHands.CodecConfirmed);
    EXPECT_FALSE(operatorHands.ProgressShown);
    EXPECT_EQ(LastMessage().Kind, eMessageKind::Error);
    // For the fixture's 2 x 1 display this is "32 x 8", a size H.261 does not take.
    const QString size =
        QStringLiteral("%1 x %2").arg(DM->Composition.Size.PixelWidth).arg(DM->Composition.Size.PixelHeight);
    EXPECT_EQ(LastMessage().Text.toStdString(),
              (LngMessages[307] + '\n' + FormatMessageTexts(335, {"H.261", size}) + '\n' +
               FormatMessageTexts(336, {"176 x 144, 352 x 288"}))
                  .toStdString());
    EXPECT_TRUE(Files().isEmpty()) << Files().join(", ").toStdString();
}

// The frame-rate prompt and the codec dialog answered at once: 25 frames a second, uncompressed.
class TAviAnswers
{
public:
    // Unlike TAviOperator, these answer the rate prompt and the codec dialog directly, without
    // keys, clicks or waiting.
    TAviAnswers()
        : m_rate([](QInputDialog &prompt) {
              prompt.setTextValue("25");
              prompt.accept();
              return true;
          }),
          m_codec([](TfAviCodec &dialog) {
              dialog.accept();
              return true;
          })
    {
    }

private:
    TModalWatcher<QInputDialog> m_rate;
    TModalWatcher<TfAviCodec> m_codec;
};

TEST_F(FileActionsTest, AviExportOntoAFullDiskKeepsTheOlderFileAndNamesTheFileAndTheReason)
{
    // 128 x 32 pixels: each frame takes three pages of the disk.
    DM->Composition.SetDisplaySettings(8, 4, edtRectangle, ebtTVX30);
    // The generator is given the new size again, as the fixture did for the old one.
    DM->Generator->SetDisplayGeometry(&DM->Composition.Size);
    AddFrames(3);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const TAviAnswers answers;
    // A disk with no pages left fails at once; with one page left it fails after part of a frame;
    // both must keep the older file.
    for (int pagesLeft : {0, 1}) {
        SCOPED_TRACE(pagesLeft);
        const QString small = folder + QStringLiteral("/small%1").arg(pagesLeft);
        TSmallDisk disk(small);
        // Without a small disk to mount, the whole test is skipped; GTEST_SKIP returns from the
        // test, not just from the loop.
        if (!disk.Mounted())
            GTEST_SKIP() << disk.Reason().toStdString();
        const QString avi = small + "/clip.avi";
        WriteBytes(avi, "older movie");
        disk.Fill(pagesLeft);
        presenter.Clear();
        dialogs.Answer(avi);
        presenter.Answer(eAnswer::Yes); // it replaces the older file
        ChooseFromMenus(*window, {window->findChild<QMenu *>("mFile"), window->findChild<QMenu *>("mExport")},
                        Action("acExportToAvi"));
        EXPECT_EQ(LastMessage().Kind, eMessageKind::Error);
        EXPECT_EQ(LastMessage().Text.toStdString(),
                  (LngMessages[307] + '\n' + FormatMessageTexts(375, {avi}) + "\nNo space left on device")
                      .toStdString());
        EXPECT_EQ(ReadFile(avi), "older movie");
        // Only the older file and the disk's filler remain: whatever the export wrote before
        // failing is gone.
        EXPECT_EQ(QDir(small).entryList(QDir::Files | QDir::Hidden), QStringList({"clip.avi", "filler"}));
    }
}

TEST_F(FileActionsTest, AviExportIsSyncedBeforeItTakesItsNameAndItsFolderAfter)
{
    AddFrames(2);
    const QString avi = folder + "/clip.avi";
    WriteBytes(avi, "older movie");
    const TAviAnswers answers;
    std::vector<std::pair<QString, QByteArray>> synced;
    // Each sync records the path synced and what the target file holds at that moment.
    SetSyncObserver([&](const QString &path) { synced.emplace_back(path, ReadFile(avi)); });
    dialogs.Answer(avi);
    presenter.Answer(eAnswer::Yes);
    Action("acExportToAvi")->trigger();
    // The observer is reset before the assertions, so a failing ASSERT cannot leave it holding
    // references to this test's locals.
    SetSyncObserver(nullptr);
    EXPECT_EQ(LastMessage().Text, LngMessages[306]);
    ASSERT_EQ(synced.size(), 2u);
    // The first sync is reported for the target path while the file still holds the older movie,
    // so the new data is synced before it takes the name.
    EXPECT_EQ(synced[0].first.toStdString(), avi.toStdString());
    EXPECT_EQ(synced[0].second, "older movie");
    // The second sync is for the folder, once the file holds the new RIFF data, so that the change
    // of name is synced too.
    EXPECT_EQ(synced[1].first.toStdString(), folder.toStdString());
    EXPECT_TRUE(synced[1].second.startsWith("RIFF"));
}

// Runs the steps on the modal windows as they come, one step a window.
class TDialogScript
{
public:
    using TStep = std::function<bool(QWidget &)>; // false: not the window this step waits for
    explicit TDialogScript(std::vector<TStep> steps) : m_steps(std::move(steps))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // Every 20 ms the timer offers the active modal window to the next step; a window the
            // step does not want is left for a later tick.
            QWidget *modal = QApplication::activeModalWidget();
            if (m_busy || !modal || m_next >= m_steps.size())
                return;
            // A step's answer can open the next modal window in a nested loop within this call;
            // m_busy keeps those ticks from running a step inside the step.
            m_busy = true;
            if (m_steps[m_next](*modal))
                ++m_next;
            m_busy = false;
        });
        m_timer.start(20);
    }
    // True only when every step has run, so a dialog that never came fails the test.
    bool Done() const { return m_next == m_steps.size(); }

private:
    std::vector<TStep> m_steps;
    size_t m_next = 0;
    bool m_busy = false;
    QTimer m_timer;
};

// Takes the screenshot of the window of the type and answers it.
template <typename T> TDialogScript::TStep Shot(const QString &name, std::function<void(T &)> answer)
{
    // Windows of other types return false, so the script waits for this step's window instead of
    // skipping ahead.
    return [name, answer](QWidget &window) {
        auto *dialog = qobject_cast<T *>(&window);
        if (!dialog)
            return false;
        SaveScreenshot(dialog, name);
        answer(*dialog);
        return true;
    };
}

TEST_F(FileActionsTest, ScreenshotsOfTheFileDialogsFlow)
{
    // Without PX5_SCREENSHOTS the test is skipped before any presenter is replaced, so there is
    // nothing to restore.
    if (qEnvironmentVariableIsEmpty("PX5_SCREENSHOTS"))
        GTEST_SKIP() << "screenshots are taken when PX5_SCREENSHOTS names a folder";
    // The real message box and file dialog presenters are put in for the screenshots; the ones
    // they replace are kept and put back at the end.
    const auto messages = SetMessagePresenter(std::make_shared<TMessageBoxPresenter>());
    const auto files = SetFileDialogPresenter(std::make_shared<TFileDialogPresenter>());
    DM->DocumentsDir = folder;
    window->resize(1280, 800);
    window->show();
    for (int i = 0; i < 400; ++i)
        DM->Composition.Spots[0].Frames.emplace_back(DM->Composition.Size.PixelCount(), 40);
    window->RefreshSpotList();
    const auto pick = [](const QString &path) {
        return [path](QFileDialog &dialog) {
            // Typed, as the operator does: the dialog does not take a selection into the field
            // that has the focus.
            dialog.setDirectory(QFileInfo(path).path());
            dialog.findChild<QLineEdit *>("fileNameEdit")->setText(QFileInfo(path).fileName());
            static_cast<QDialog &>(dialog).accept(); // the file dialog hides its accept
        };
    };
    const auto cancel = [](QDialog &dialog) { dialog.reject(); };
    // The progress window is grabbed while it runs.
    struct TProgressShot : QObject
    {
        QString name;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Show && watched->objectName() == "fAviProgress")
                QTimer::singleShot(
                    0, watched, [this, watched] { SaveScreenshot(static_cast<QWidget *>(watched), name); });
            return false;
        }
    } progressShot;
    qApp->installEventFilter(&progressShot);

    for (int language : {1, 0}) {
        // Runs in both languages; the language code from the settings goes into every screenshot
        // name.
        window->findChild<QMenu *>("mLanguage")->actions()[language]->trigger();
        const QString code = DM->AppSettings.LanguageCode;
        progressShot.name = "file_avi_progress_" + code;
        const QString name = folder + "/show " + code;
        // The steps follow the actions in order. The first Save As saves under a new name, the
        // second meets that file and answers No, and Open then asks no save question, because the
        // first save left the composition unmodified.
        TDialogScript script({
            Shot<QFileDialog>("file_saveas_" + code, pick(name)),
            Shot<QFileDialog>("file_saveas_again_" + code, pick(name)),
            Shot<QMessageBox>("file_replace_question_" + code,
                              [](QMessageBox &box) { box.button(QMessageBox::No)->click(); }),
            Shot<QFileDialog>("file_open_" + code, cancel),
            Shot<QFileDialog>("file_merge_" + code, cancel),
            Shot<QFileDialog>("file_avi_" + code, pick(folder + "/clip " + code + ".mp4")),
            Shot<QInputDialog>("file_avi_rate_" + code,
                               [](QInputDialog &prompt) {
                                   prompt.setTextValue("25");
                                   prompt.accept();
                               }),
            Shot<TfAviCodec>("file_avi_codec_" + code, [](TfAviCodec &dialog) { dialog.accept(); }),
            Shot<QMessageBox>("file_avi_done_" + code, [](QMessageBox &box) { box.accept(); }),
        });
        // Each trigger returns only when its action's dialogs have been answered by the script.
        for (const char *action : {"acSaveAs", "acSaveAs", "acOpen", "acMergeCompo", "acExportToAvi"})
            Action(action)->trigger();
        EXPECT_TRUE(script.Done());
    }
    qApp->removeEventFilter(&progressShot);
    SetFileDialogPresenter(files);
    SetMessagePresenter(messages);
}

} // namespace

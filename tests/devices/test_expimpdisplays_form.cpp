// The choice of displays for an export or an import on its real list, and the whole exchange
// through the export file, with the file dialogs answered.

#include "core/Udisplaylistfile.h"
#include "core/Uglobaldefs.h"
#include "core/Uxmlfile.h"
#include "devices/Udisplayrows.h"
#include "devices/forms/FR_ExpImpDisplays.h"
#include "tests/support/TEnglishDM.h"
#include "tests/support/TFormTestHelpers.h"
#include "tests/support/THostileXml.h"
#include "tests/support/TLargeDisplays.h"
#include "tests/support/TModalWatcher.h"
#include "tests/support/TRecordingFileDialogs.h"
#include "tests/support/TRecordingPresenter.h"
#include "tests/support/TScreenshot.h"
#include "tests/support/TSmallDisk.h"
#include "tests/support/TTempHome.h"
#include "tests/support/TWorkSince.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {
// A described two-sided display with its addresses and brightness, and one added but not yet
// described.
std::vector<TPX5Display> TwoDisplays()
{
    // Board dimensions are set up before SetGeometry is called on the first display.
    InitBoardDimensions();
    std::vector<TPX5Display> list(2);
    list[0].Name = QString::fromUtf8("Wejście");
    list[0].IP = "10.0.0.7";
    list[0].Port = 2202;
    EXPECT_TRUE(list[0].SetGeometry(1, 1, edtRectangleDouble, ebtTVX30));
    // Each board gets its own upper-case hex address counted up from A00001, so board 0 reads
    // "A00001" and board 1 "A00002"; distinct addresses let a round trip show that every board was
    // written and read back, not only the first.
    for (size_t i = 0; i < list[0].Boards.size(); ++i)
        list[0].Boards[i].Adress = QString::number(0xA00001 + int(i), 16).toUpper().toStdString();
    // Brightness is kept per day here, with one entry changed, so an exchange that dropped the
    // per-day table or that cell would change the list's XML.
    list[0].BrightnessForAllDays = false;
    list[0].Brightness[3][7] = 255;
    list[0].Bright_xA = 12;
    // The second display gets only a name, with no kind, size or boards, which is why its row
    // shows "None" and is drawn in red.
    list[1].Name = "Hall";
    return list;
}

// Serialises a list as the display list file writes it, so two lists compare equal here exactly
// when every field that file keeps agrees.
QString ListXml(const std::vector<TPX5Display> &list)
{
    return WriteDisplayList("5", list).toString();
}

QTreeWidget *List(QWidget &dialog)
{
    return Child<QTreeWidget>(dialog, "lvDisplays");
}

// Reads each row's tick from column 0, top to bottom, so the result lines up with the list's
// order.
std::vector<bool> Ticks(QWidget &dialog)
{
    std::vector<bool> ticks;
    for (int r = 0; r < List(dialog)->topLevelItemCount(); ++r)
        ticks.push_back(List(dialog)->topLevelItem(r)->checkState(0) == Qt::Checked);
    return ticks;
}

// Clicks 5 pixels into the row's Size cell at its vertical middle; with no modifier this only
// selects the row, with Ctrl it also toggles the tick, as the menu test shows.
void ClickRow(QWidget &dialog, int row, Qt::KeyboardModifiers modifiers = {})
{
    QTreeWidget *list = List(dialog);
    const QRect cell = list->visualItemRect(list->topLevelItem(row));
    // On the size column, away from the tick box.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                      QPoint(list->columnViewportPosition(DisplayRow::Size) + 5, cell.center().y()));
}

// Renames the current row with F2 as the operator does; Enter ends the edit.
void Rename(QWidget &dialog, const QString &name)
{
    // The window is made active and waited for, and the list focused, because QTest key clicks act
    // on the focused widget; F2 then edits the current row, so callers pick the row with ClickRow
    // first.
    QTreeWidget *list = List(dialog);
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_F2);
    auto *editor = list->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr) << "F2 opens the name's editor";
    Retype(editor, name);
    QTest::keyClick(editor, Qt::Key_Return);
    // The view takes the edit and drops its editor later, as the event loop runs.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Each test gets a fresh temporary home folder; presenter and files record what the code asks of
// them and hand out answers queued before each call.
class ExpImpDisplaysTest : public testing::Test
{
protected:
    TTempHome home;
    TEnglishDM dm;
    TRecordingPresenter presenter;
    TRecordingFileDialogs files;
};
} // namespace

TEST_F(ExpImpDisplaysTest, RowsShowTheDisplaysTickedAsTheDisplayListDoes)
{
    std::vector<TPX5Display> list = TwoDisplays();
    // true opens the dialog for an export and false, below, for an import; the flag chooses the
    // title.
    TfExpImpDisplays dialog(nullptr, true, &list);
    EXPECT_EQ(dialog.windowTitle(), "Export display data");
    QTreeWidget *view = List(dialog);
    EXPECT_EQ(view->headerItem()->text(1), "IP number / Domain");
    EXPECT_EQ(view->headerItem()->text(5), "Module type");
    ASSERT_EQ(view->topLevelItemCount(), 2);
    const QTreeWidgetItem *described = view->topLevelItem(0);
    const QTreeWidgetItem *bare = view->topLevelItem(1);
    // Expected cells in column order: name, address, port, kind, size as boards across x down with
    // its pixel size, and module type.
    const QStringList texts = {
        QString::fromUtf8("Wejście"),        "10.0.0.7",           "2202",
        DisplayTypeName(edtRectangleDouble), "1 x 1 (16px x 8px)", BoardTypeName(ebtTVX30)};
    // Every cell of the described row is navy and every cell of the bare one red, so the colour
    // marks the whole row, not one column.
    for (int c = 0; c < DisplayRow::ColumnCount; ++c) {
        EXPECT_EQ(described->text(c), texts[c]) << c;
        EXPECT_EQ(described->foreground(c).color(), QColor(0, 0, 128)) << "two-sided: navy";
        EXPECT_EQ(bare->foreground(c).color(), QColor(Qt::red)) << "no kind: red";
    }
    EXPECT_EQ(bare->text(3), "None");
    EXPECT_EQ(bare->text(5), "None");
    EXPECT_TRUE(described->font(DisplayRow::Size).bold());
    EXPECT_FALSE(described->font(DisplayRow::Name).bold());
    // The row image follows the display: a described one gets the display image, one with no kind
    // the unset image.
    EXPECT_EQ(DisplayRowImage(list[0]), DisplayRow::ImageDisplay);
    EXPECT_EQ(DisplayRowImage(list[1]), DisplayRow::ImageUnset);
    EXPECT_FALSE(bare->icon(0).isNull());
    // Rows open ticked, so an exchange with no change in the dialog takes every display.
    EXPECT_EQ(Ticks(dialog), (std::vector<bool>{true, true}));
    dialog.show();
    SaveScreenshot(&dialog, "expimp_export_list");

    std::vector<TPX5Display> none;
    TfExpImpDisplays import(nullptr, false, &none);
    EXPECT_EQ(import.windowTitle(), "Import display data");
}

TEST_F(ExpImpDisplaysTest, MenuCommandsAndCtrlWithAClickChangeTheTicks)
{
    std::vector<TPX5Display> list = TwoDisplays();
    // A copy of the bare display adds a third row, so Ctrl+click can be tried both on a row that
    // is not selected (row 2) and on one that is (row 1).
    list.push_back(list[1]);
    TfExpImpDisplays dialog(nullptr, false, &list);
    dialog.show();
    auto *menu = Child<QMenu>(dialog, "pmDisplays");
    const QList<QAction *> commands = menu->actions();
    ASSERT_EQ(commands.size(), 3);
    EXPECT_EQ(commands[0]->text(), "Select all");
    EXPECT_EQ(commands[1]->text(), "Unselect all");
    EXPECT_EQ(commands[2]->text(), "Invert selection");

    struct TStep
    {
        const char *Name;
        std::function<void()> Act;
        std::vector<bool> Ticks;
    };
    // The steps run in order and each expected list follows from the one before: the plain click
    // only selects row 1, Ctrl+click ticks row 2 and then the selected row 1, Invert turns false,
    // true, true into true, false, false, and Select all ticks every row.
    const TStep steps[] = {
        {"Unselect all", [&] { commands[1]->trigger(); }, {false, false, false}},
        {"click", [&] { ClickRow(dialog, 1); }, {false, false, false}},
        {"Ctrl + click", [&] { ClickRow(dialog, 2, Qt::ControlModifier); }, {false, false, true}},
        {"Ctrl + click on a selected row",
         [&] { ClickRow(dialog, 1, Qt::ControlModifier); },
         {false, true, true}},
        {"Invert selection", [&] { commands[2]->trigger(); }, {true, false, false}},
        {"Select all", [&] { commands[0]->trigger(); }, {true, true, true}},
    };
    for (const TStep &step : steps) {
        step.Act();
        EXPECT_EQ(Ticks(dialog), step.Ticks) << step.Name;
    }
}

TEST_F(ExpImpDisplaysTest, ConfirmKeepsTheTickedRowsUnderTheirNamesAndCancelKeepsTheList)
{
    std::vector<TPX5Display> list = TwoDisplays();
    const QString before = ListXml(list);
    {
        TfExpImpDisplays dialog(nullptr, true, &list);
        dialog.show();
        // Row 0 is made current so that F2 renames it.
        ClickRow(dialog, 0);
        Rename(dialog, "Entrance");
        EXPECT_EQ(List(dialog)->topLevelItem(0)->text(0), "Entrance");
        Child<QAction>(dialog, "acCancel")->trigger();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    // Cancel leaves the caller's list exactly as it was, even after a rename in the dialog.
    EXPECT_EQ(ListXml(list), before);

    TfExpImpDisplays dialog(nullptr, true, &list);
    dialog.show();
    ClickRow(dialog, 1);
    // The empty name is refused and the row keeps "Hall", so the next rename still edits row 1.
    Rename(dialog, "");
    EXPECT_EQ(List(dialog)->topLevelItem(1)->text(0), "Hall") << "an empty name is refused";
    Rename(dialog, "Hall 2");
    List(dialog)->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    SaveScreenshot(&dialog, "expimp_renamed");
    // OK replaces the caller's list with the ticked rows only, under their edited names; row 0 was
    // unticked, so one display, "Hall 2", remains.
    Child<QAction>(dialog, "acOk")->trigger();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Name, "Hall 2");
}

namespace {
// Confirms every choice of displays shown while it lives, after the step given.
class TConfirmChoice
{
public:
    // The step is copied into the watcher's callable, so a temporary may be passed; after the step
    // runs, the dialog is confirmed with acOk whatever the step did.
    explicit TConfirmChoice(std::function<void(TfExpImpDisplays &)> step = {})
        : m_watcher([step](TfExpImpDisplays &dialog) {
              if (step)
                  step(dialog);
              Child<QAction>(dialog, "acOk")->trigger();
              return true;
          })
    {
    }
    // The number of dialogs handled so far, used to check that a call showed one choice of
    // displays, or two over two calls.
    int Handled() const { return m_watcher.Handled(); }

private:
    TModalWatcher<TfExpImpDisplays> m_watcher;
};

void UntickAll(TfExpImpDisplays &dialog)
{
    Child<QAction>(dialog, "acUnselectAll")->trigger();
}

// Reads a file back through the display list loader; a failed load fails the test with the path,
// and whatever was read is returned.
std::vector<TPX5Display> ReadBack(const QString &file)
{
    std::vector<TPX5Display> read;
    EXPECT_TRUE(DM->LoadDisplays(file, &read)) << file.toStdString();
    return read;
}

// Exports the displays to the file given to the file dialog, every one ticked; true when the
// export was written after one choice of displays.
bool ExportEvery(TRecordingFileDialogs &files, const QString &file, const std::vector<TPX5Display> &list)
{
    // The watcher is made before Export so it is alive when the choice dialog opens, and the path
    // is queued before the save dialog asks for it.
    TConfirmChoice confirm;
    files.Answer(file);
    return TfExpImpDisplays::Export(nullptr, list) && confirm.Handled() == 1;
}
} // namespace

TEST_F(ExpImpDisplaysTest, ExportThenImportGivesBackEqualDisplays)
{
    const std::vector<TPX5Display> ours = TwoDisplays();
    const QString file = QDir(home.Path()).filePath("displays");
    // The path has no extension; the save dialog's default suffix adds ".tvxpx5c", as the checks
    // below show.
    ASSERT_TRUE(ExportEvery(files, file, ours));
    ASSERT_EQ(files.Requests().size(), 1u);
    const TFileDialogRequest &save = files.Requests()[0];
    EXPECT_TRUE(save.Save);
    EXPECT_EQ(save.Title, "Export display data");
    EXPECT_EQ(save.Filter, "TVX Pixmere 5 - configuration file|*.tvxpx5c");
    EXPECT_EQ(save.DefaultSuffix, "tvxpx5c");
    EXPECT_EQ(save.Folder, DM->DocumentsDir);
    ASSERT_TRUE(QFile::exists(file + ".tvxpx5c")) << "the export file gets its extension";

    std::vector<TPX5Display> theirs(1);
    theirs[0].Name = "Already here";
    // This watcher checks that the import's choice dialog carries the import title before
    // confirming it.
    TConfirmChoice confirm([](TfExpImpDisplays &d) { EXPECT_EQ(d.windowTitle(), "Import display data"); });
    files.Answer(file + ".tvxpx5c");
    // Imported displays go after those already in the list: "Already here" stays first and the two
    // from the file follow in file order, equal field by field as the XML comparison shows.
    ASSERT_TRUE(TfExpImpDisplays::Import(nullptr, theirs));
    ASSERT_EQ(files.Requests().size(), 2u);
    EXPECT_FALSE(files.Requests()[1].Save);
    EXPECT_EQ(files.Requests()[1].Title, "Import display data");
    ASSERT_EQ(theirs.size(), 3u);
    EXPECT_EQ(theirs[0].Name, "Already here");
    EXPECT_EQ(ListXml({theirs[1], theirs[2]}), ListXml(ours));
    EXPECT_TRUE(presenter.Messages().empty());
}

TEST_F(ExpImpDisplaysTest, UntickedExportWritesNoDisplaysOnceTheOldFileMayGo)
{
    const QString file = QDir(home.Path()).filePath("out.tvxpx5c");
    ASSERT_TRUE(ExportEvery(files, file, TwoDisplays()));
    EXPECT_EQ(ReadBack(file).size(), 2u);

    // This watcher lives through both exports below and unticks every row each time, which
    // Handled() confirms as 2 at the end.
    TConfirmChoice untick(UntickAll);
    files.Answer(file);
    // Answering No to replacing the existing file makes Export return false and keeps the two
    // displays written before.
    presenter.Answer(eAnswer::No);
    EXPECT_FALSE(TfExpImpDisplays::Export(nullptr, TwoDisplays()));
    ASSERT_EQ(presenter.Messages().size(), 1u);
    EXPECT_EQ(presenter.Messages()[0].Kind, eMessageKind::Question);
    EXPECT_TRUE(presenter.Messages()[0].Text.startsWith("The file " + file + " already exists."));
    EXPECT_EQ(ReadBack(file).size(), 2u) << "the file kept";

    files.Answer(file);
    // With Yes the file is replaced by one listing no displays, since nothing was ticked.
    presenter.Answer(eAnswer::Yes);
    EXPECT_TRUE(TfExpImpDisplays::Export(nullptr, TwoDisplays()));
    EXPECT_TRUE(ReadBack(file).empty());
    EXPECT_EQ(untick.Handled(), 2);
}

TEST_F(ExpImpDisplaysTest, ImportAddsTheTickedDisplaysUnderTheirEditedNames)
{
    const QString two = QDir(home.Path()).filePath("two.tvxpx5c");
    const std::vector<TPX5Display> saved = TwoDisplays();
    // The file is written directly, not through the dialog, so only the import is under test.
    ASSERT_TRUE(DM->SaveDisplays(two, &saved));
    std::vector<TPX5Display> ours;
    {
        // The block ends this watcher before the next import, so only the renaming watcher handles
        // that dialog.
        TConfirmChoice untick(UntickAll);
        files.Answer(two);
        // Import still returns true when nothing is ticked; it just adds nothing.
        ASSERT_TRUE(TfExpImpDisplays::Import(nullptr, ours));
    }
    EXPECT_TRUE(ours.empty()) << "nothing ticked, nothing added";

    // Row 1 is made current and renamed before confirming; the new name reaches the caller's list
    // and not the file.
    TConfirmChoice rename([](TfExpImpDisplays &d) {
        ClickRow(d, 1);
        Rename(d, "Back hall");
    });
    files.Answer(two);
    ASSERT_TRUE(TfExpImpDisplays::Import(nullptr, ours));
    ASSERT_EQ(ours.size(), 2u);
    EXPECT_EQ(ours[1].Name, "Back hall");
    EXPECT_EQ(ours[0].Name, QString::fromUtf8("Wejście"));
    EXPECT_EQ(ReadBack(two)[1].Name, "Hall") << "the file is only read";
}

TEST_F(ExpImpDisplaysTest, AnUnreadableImportFileIsReportedAndAddsNothing)
{
    const QString file = QDir(home.Path()).filePath("bad.tvxpx5c");
    QFile bad(file);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The file stops inside an element, so it cannot be read as XML.
    bad.write("<TVXPX5><Displays><Display1");
    bad.close();
    std::vector<TPX5Display> ours = TwoDisplays();
    files.Answer(file);
    EXPECT_FALSE(TfExpImpDisplays::Import(nullptr, ours));
    EXPECT_EQ(ours.size(), 2u);
    ASSERT_EQ(presenter.Messages().size(), 1u);
    EXPECT_EQ(presenter.Messages()[0].Kind, eMessageKind::Error);
    EXPECT_TRUE(QFile::exists(file)) << "somebody else's file is never moved";
}

TEST_F(ExpImpDisplaysTest, AnExportOntoAFullDiskKeepsTheOldFileAndSaysWhy)
{
    const QString folder = QDir(home.Path()).filePath("small");
    // A small filesystem is mounted at this folder; where that is not possible the test is skipped
    // with its reason instead of failing.
    TSmallDisk disk(folder);
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Reason().toStdString();
    const QString file = folder + "/out.tvxpx5c";
    ASSERT_TRUE(ExportEvery(files, file, TwoDisplays()));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray old = written.readAll();
    written.close();

    // The disk is filled after the first export, and the new export lists three displays, so it
    // needs more room than is left.
    disk.Fill();
    std::vector<TPX5Display> three = TwoDisplays();
    three.emplace_back();
    TConfirmChoice confirm;
    files.Answer(file);
    presenter.Answer(eAnswer::Yes);
    EXPECT_FALSE(TfExpImpDisplays::Export(nullptr, three));
    // Replacing was agreed, so the first message is the question and the second the write failure,
    // with the system's reason after the path.
    ASSERT_EQ(presenter.Messages().size(), 2u) << "the question to replace the file, then the failure";
    EXPECT_EQ(presenter.Messages()[1].Kind, eMessageKind::Error);
    EXPECT_EQ(presenter.Messages()[1].Text, "write error: " + file + "\nNo space left on device");
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The old file's bytes are unchanged, although the failed write came after the replace was
    // agreed.
    EXPECT_EQ(written.readAll(), old);
}

TEST_F(ExpImpDisplaysTest, AnExportOntoADiskWithAPageLeftNamesTheSystemsReason)
{
    const QString folder = QDir(home.Path()).filePath("small");
    TSmallDisk disk(folder);
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Reason().toStdString();
    std::vector<TPX5Display> list = TwoDisplays();
    // A 32 x 16 second display makes the file larger than three 4096-byte pages, as asserted
    // below, so one page left cannot hold it.
    ASSERT_TRUE(list[1].SetGeometry(32, 16, edtRectangle, ebtTVX30));
    const QString file = folder + "/out.tvxpx5c";
    {
        TConfirmChoice confirm;
        files.Answer(file);
        ASSERT_TRUE(TfExpImpDisplays::Export(nullptr, list));
    }
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray old = written.readAll();
    written.close();
    ASSERT_GT(old.size(), 3 * 4096) << "more than the pages left";

    disk.Fill(1);
    // A changed name makes the new export differ from the file already on disk.
    list[0].Name = "Hall 2";
    TConfirmChoice confirm;
    files.Answer(file);
    presenter.Answer(eAnswer::Yes);
    EXPECT_FALSE(TfExpImpDisplays::Export(nullptr, list));
    ASSERT_EQ(presenter.Messages().size(), 2u) << "the question to replace the file, then the failure";
    EXPECT_EQ(presenter.Messages()[1].Text.toStdString(),
              ("write error: " + file + "\nNo space left on device").toStdString());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), old);
}

TEST_F(ExpImpDisplaysTest, HostileImportFilesAreRefusedQuicklyAndAddNothing)
{
    const QByteArray deep = "<TVXPX5><Displays>" + NestedXml(200000) + "</Displays></TVXPX5>";
    // Each case gives a file name, the bytes written at its start, the file's full size and a text
    // its refusal must contain.
    const THostileFile cases[] = {
        {"deep.tvxpx5c", deep, deep.size(), "64"},
        // One attribute of a gigabyte, most of it a hole in the file.
        {"huge.tvxpx5c", "<TVXPX5><Displays><Display1 Name=\"", qint64(1) << 30, "32 MB"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(QDir(home.Path()).filePath(c.name));
        // The start is written and the file extended to the given size; for the deep case both are
        // the same, so there is no hole.
        ASSERT_TRUE(WriteWithHole(file.fileName(), c.start, c.size));
        // Messages are cleared for each case so each case's single error is counted on its own.
        presenter.Clear();
        std::vector<TPX5Display> ours = TwoDisplays();
        // Work is counted from here, so only this import's parsing and reading are measured.
        const TWorkSince work;
        files.Answer(file.fileName());
        EXPECT_FALSE(TfExpImpDisplays::Import(nullptr, ours));
        // No document is built of either, and each is read at most once, no byte of its hole.
        EXPECT_EQ(work(eWork::DocumentBytesParsed), 0);
        EXPECT_LE(work(eWork::FileBytesRead), c.start.size());
        EXPECT_EQ(ours.size(), 2u);
        ASSERT_EQ(presenter.Messages().size(), 1u);
        EXPECT_TRUE(presenter.Messages()[0].Text.startsWith("data error: " + file.fileName()))
            << presenter.Messages()[0].Text.toStdString();
        EXPECT_TRUE(presenter.Messages()[0].Text.contains(c.reason))
            << presenter.Messages()[0].Text.toStdString();
    }
}

TEST_F(ExpImpDisplaysTest, ImportsPastACountedBoundAreRefusedWithWorkWithinIt)
{
    // The counted bounds the import reads against; each case below goes one step past one of them.
    const TXmlLimits &bounds = XmlBounds::Records;
    const QByteArray eight = R"(<a b="" c="" d="" e="" f="" g="" h="" i=""/>)";
    const QByteArray attributes = WithAttributes("TVXPX5", 100000, "<Displays/>");
    // floor(Attributes / 8) + 1 elements of eight attributes always pass the bound: a bound of 20
    // gives 3 elements with 24 attributes.
    const QByteArray all =
        "<TVXPX5><Displays/>" + eight.repeated(int(bounds.Attributes / 8) + 1) + "</TVXPX5>";
    const QByteArray comments =
        "<TVXPX5><Displays/>" + QByteArray("<!---->").repeated(int(bounds.OtherNodes) + 1) + "</TVXPX5>";
    // Each repeat adds a processing instruction and a text node, so floor(OtherNodes / 2) + 1
    // repeats pass the bound: a bound of 10 gives 6 repeats and 12 nodes.
    const QByteArray instructions =
        "<TVXPX5><Displays/>" + QByteArray("<?p?>x").repeated(int(bounds.OtherNodes / 2) + 1) + "</TVXPX5>";
    // Each case also names the counter it should trip and the bound that counter must stop at.
    const THostileFile cases[] = {
        {"attributes.tvxpx5c", attributes, attributes.size(), "256 attributes", &TXmlCount::MostAttributes,
         XmlBounds::MaxAttributesPerElement},
        {"all attributes.tvxpx5c", all, all.size(), "4000000 attributes", &TXmlCount::Attributes,
         bounds.Attributes},
        {"comments.tvxpx5c", comments, comments.size(), "1000000 comments", &TXmlCount::OtherNodes,
         bounds.OtherNodes},
        {"instructions and texts.tvxpx5c", instructions, instructions.size(), "1000000 comments",
         &TXmlCount::OtherNodes, bounds.OtherNodes},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = QDir(home.Path()).filePath(c.name);
        ASSERT_TRUE(WriteWithHole(path, c.start, c.size));
        presenter.Clear();
        std::vector<TPX5Display> ours = TwoDisplays();
        // Readings are recorded while this lives, so the check at the end can see where reading
        // stopped.
        TXmlReadings readings;
        files.Answer(path);
        EXPECT_FALSE(TfExpImpDisplays::Import(nullptr, ours));
        EXPECT_EQ(ours.size(), 2u);
        ASSERT_EQ(presenter.Messages().size(), 1u);
        EXPECT_TRUE(presenter.Messages()[0].Text.startsWith("data error: " + path))
            << presenter.Messages()[0].Text.toStdString();
        EXPECT_TRUE(presenter.Messages()[0].Text.contains(c.reason))
            << presenter.Messages()[0].Text.toStdString();
        ExpectStoppedAtTheBound(readings, c, c.size);
    }
}

TEST_F(ExpImpDisplaysTest, AnExportOfTheLargestDisplaysImportsWhole)
{
    const std::vector<TPX5Display> large = LargeDisplays();
    const QString file = QDir(home.Path()).filePath("large.tvxpx5c");
    ASSERT_TRUE(ExportEvery(files, file, large));
    std::vector<TPX5Display> ours;
    TXmlReadings readings;
    TConfirmChoice confirm;
    files.Answer(file);
    // The import goes into an empty list, so the whole exported list should come back in order.
    ASSERT_TRUE(TfExpImpDisplays::Import(nullptr, ours));
    EXPECT_TRUE(presenter.Messages().empty()) << presenter.Messages()[0].Text.toStdString();
    ASSERT_EQ(ours.size(), large.size());
    for (size_t d = 0; d < large.size(); ++d) {
        EXPECT_EQ(ours[d].Name, large[d].Name);
        EXPECT_TRUE(ours[d].Boards == large[d].Boards);
    }
    // One reading, once through the file's bytes.
    ASSERT_EQ(readings.Counts().size(), 1u);
    // The single reading covered exactly the file's bytes and more than 300000 elements.
    EXPECT_EQ(readings.Counts()[0].Bytes, QFileInfo(file).size());
    EXPECT_GT(readings.Counts()[0].Elements, 300000);
}

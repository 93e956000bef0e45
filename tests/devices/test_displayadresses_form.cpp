// The addressing editor on its real widgets, and against the display simulator on 127.0.0.1.

#include "core/Uglobaldefs.h"
#include "core/Uxmlfile.h"
#include "core/forms/FR_Help.h"
#include "devices/Uaddressfile.h"
#include "devices/Udevicecodes.h"
#include "devices/forms/FR_DisplayAdresses.h"
#include "tests/support/TDisplaySimulator.h"
#include "tests/support/TEnglishDM.h"
#include "tests/support/THostileXml.h"
#include "tests/support/TRecordingPresenter.h"
#include "tests/support/TScreenshot.h"
#include "tests/support/TSmallDisk.h"
#include "tests/support/TUploadFixture.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Looks a widget or action up among the form's descendants by object name. A missing one is
// recorded as a non-fatal failure that names it, and the null pointer is still returned, so every
// caller below dereferences the result on the assumption that the lookup succeeded.
template <typename T> T *Child(QWidget &form, const char *name)
{
    T *child = form.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

QTableView *Grid(QWidget &form)
{
    // The form's cell table is the view named "SG"; every click, key and cell helper in this file
    // goes through it.
    return Child<QTableView>(form, "SG");
}

// Column and row are 1-based and column-first, as the form's own messages and status line write a
// cell (3:2), while the model index is 0-based and row-first; so cell 3:2 becomes index(1, 2). The
// point returned is in viewport coordinates, which is what the mouse helpers need.
QPoint CellCentre(QWidget &form, int column, int row)
{
    QTableView *grid = Grid(form);
    return grid->visualRect(grid->model()->index(row - 1, column - 1)).center();
}

void Click(QWidget &form, int column, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Mouse events go to the viewport, not to the table, since an item view takes its mouse input
    // there; with ShiftModifier the click extends the selection from the current cell to this one.
    QTest::mouseClick(Grid(form)->viewport(), Qt::LeftButton, modifiers, CellCentre(form, column, row));
}

TBoard Board(TfDisplayAdresses &form, int column, int row)
{
    // StoreGrid runs first so the form's display holds what the grid shows, including addresses
    // typed a moment ago; the board is then read row-major over GridColumns, so on a 4-column grid
    // cell 3:2 is board 2 + 1 * 4 = 6.
    form.StoreGrid();
    const TPX5Display &display = form.Display();
    return display.Boards[size_t(column - 1) + size_t(row - 1) * display.GridColumns()];
}

TPX5Display MakeDisplay(int width, int height, uint8_t kind, uint8_t boardType)
{
    // Board dimensions are initialised before SetGeometry builds the display; a refused geometry
    // is recorded as a failure, but the display is returned all the same.
    InitBoardDimensions();
    TPX5Display display;
    EXPECT_TRUE(display.SetGeometry(width, height, kind, boardType));
    return display;
}

// Picks the file in the form's file dialog as soon as it is open.
// replace answers the file dialog's own question before it writes over a file.
void AnswerFileDialog(QWidget &form, const char *name, const QString &path, bool replace = false)
{
    // The zero-delay timer fires only when the event loop turns again, and that happens inside the
    // modal file dialog opened by the next action trigger. So this must be called before the
    // trigger, and the form, captured by reference, must outlive that dialog.
    QTimer::singleShot(0, &form, [&form, name, path, replace] {
        auto *dialog = form.findChild<QFileDialog *>(QString::fromLatin1(name));
        // A failed ASSERT here leaves only the lambda, not the test.
        ASSERT_NE(dialog, nullptr) << name;
        // With replace true the dialog asks no overwrite question; with false its own confirmation
        // stays on, and the callers pass false only for files that do not exist yet.
        dialog->setOption(QFileDialog::DontConfirmOverwrite, replace);
        dialog->selectFile(path);
        static_cast<QDialog *>(dialog)->accept(); // the file dialog hides its accept
    });
}

int CommandsReceived(const TDisplaySimulator &sim, uint8_t command)
{
    // The simulator logs each command as its number in decimal text, beside other events such as
    // "hello". Counting the matching strings gives how often this command arrived: events
    // {"hello", "1", "3"} give 1 for command 1.
    const auto events = sim.State().Events;
    return int(std::count(events.begin(), events.end(), QString::number(command)));
}

// Each test gets its own English data module, a presenter whose Messages the tests read in place
// of shown message boxes, and a temporary directory for files, all destroyed when the test ends.
class AddressingFormTest : public testing::Test
{
protected:
    TEnglishDM dm;
    TRecordingPresenter presenter;
    QTemporaryDir dir;
};

} // namespace

TEST_F(AddressingFormTest, TypedAddressFillsItsModuleAndConfirmTakesTheGrid)
{
    // True builds the form as a dialog with its bottom buttons; the docked-page test passes false.
    TfDisplayAdresses form(nullptr, true);
    form.LoadDisplay(MakeDisplay(2, 1, edtRectangle, ebtTVX10)); // 4 x 4 boards
    form.show();
    // Showing the form puts its own topic into the help window.
    EXPECT_TRUE(DM->HelpWindow->Text().contains("Addressing"));
    // Clicking a cell makes it current, and keys typed to the grid then go into that cell without
    // the cell editor being opened.
    Click(form, 1, 1);
    QTest::keyClicks(Grid(form), "123456");
    Click(form, 3, 1);
    QTest::keyClicks(Grid(form), "000000");
    SaveScreenshot(&form, "addressing-typed");

    // Expected addresses of the first module's eight cells, indexed [row - 1][column - 1]. The
    // form fills all of them from the one address typed into 1:1, each cell with its own address.
    const char *module[4][2] = {
        {"123456", "D25156"}, {"EDCBA9", "2DAEA9"}, {"879B9C", "876D6E"}, {"786463", "789291"}};
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 2; ++c)
            EXPECT_EQ(Board(form, c, r).Adress, module[r - 1][c - 1]) << c << ":" << r;
    // The reserved address 000000 stays in its own cell only.
    EXPECT_EQ(Board(form, 3, 1).Adress, "000000");
    EXPECT_EQ(Board(form, 3, 2).Adress, "") << "a reserved address fills nothing";
    EXPECT_EQ(Board(form, 4, 1).Adress, "");

    // Confirm warns about the empty cells but still accepts the grid.
    Child<QAction>(form, "acOk")->trigger();
    ASSERT_EQ(presenter.Messages().size(), 1u);
    EXPECT_EQ(presenter.Messages()[0].Kind, eMessageKind::Warning);
    // Cells are listed column:row, each followed by a space, with a CRLF after every third one;
    // the eight cells of columns 3 and 4 are listed because they are still empty.
    EXPECT_EQ(presenter.Messages()[0].Text, "Fill in the cells:\r\n3:1 3:2 3:3\r\n3:4 4:1 4:2\r\n4:3 4:4 ");
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(AddressingFormTest, PortButtonsReachOnlyTheirFace)
{
    TfDisplayAdresses form(nullptr, true);
    form.LoadDisplay(MakeDisplay(4, 1, edtRectangleDouble, ebtTVX30)); // 4 boards a face
    form.show();
    // Reads the port of each of the eight cells in the single row; the two faces take columns 1 to
    // 4 and 5 to 8.
    auto ports = [&] {
        std::vector<uint8_t> row;
        for (int c = 1; c <= 8; ++c)
            row.push_back(Board(form, c, 1).Port);
        return row;
    };
    // Ctrl+A selects every cell, yet Port 6 is applied to the second face only. Ports are stored
    // one below the button's number, so Port 6 gives 5.
    QTest::keyClick(Grid(form), Qt::Key_A, Qt::ControlModifier);
    Child<QAction>(form, "acP6")->trigger();
    EXPECT_EQ(ports(), (std::vector<uint8_t>{0, 0, 0, 0, 5, 5, 5, 5}));
    // Cells 2:1 to 7:1 are selected across both faces; Port 2 sets only 2:1 to 4:1 to 1, and the
    // second face keeps 5.
    Click(form, 2, 1);
    Click(form, 7, 1, Qt::ShiftModifier);
    Child<QAction>(form, "acP2")->trigger();
    EXPECT_EQ(ports(), (std::vector<uint8_t>{0, 1, 1, 1, 5, 5, 5, 5}));
    EXPECT_EQ(Child<QAction>(form, "acP2")->text(), "Port 2");
    EXPECT_EQ(Child<QToolButton>(form, "ToolButton4")->text(), "Show addresses");
    SaveScreenshot(&form, "addressing-two-sided");

    // The ports of a cross follow its shape, except for one module type.
    form.LoadDisplay(MakeDisplay(3, 3, edtCross, ebtTVX10));
    // isVisibleTo tells whether the widget would be shown along with the form, whether or not the
    // form itself is on screen.
    EXPECT_FALSE(Child<QToolBar>(form, "tbPorts")->isVisibleTo(&form));
    EXPECT_FALSE(Child<QLabel>(form, "lbDesc")->isVisibleTo(&form));
    // A cross with module type ebtTVX12 gets the ports toolbar back.
    form.LoadDisplay(MakeDisplay(3, 6, edtCross, ebtTVX12));
    EXPECT_TRUE(Child<QToolBar>(form, "tbPorts")->isVisibleTo(&form));
}

TEST_F(AddressingFormTest, CornersOfACrossAreGreyAndTakeNoTyping)
{
    TPX5Display cross = MakeDisplay(3, 3, edtCross, ebtTVX10); // 6 x 12 boards
    TfDisplayAdresses form(nullptr, true);
    form.LoadDisplay(cross);
    form.show();
    Click(form, 1, 1);
    QTest::keyClicks(Grid(form), "12");
    // The corner 1:1 already holds 000000, and neither the typed digits nor Delete changes it.
    QTest::keyClick(Grid(form), Qt::Key_Delete);
    EXPECT_EQ(Board(form, 1, 1).Adress, "000000");
    Click(form, 3, 1);
    // 3:1 lies outside the grey corner, so it takes a whole six-digit address; the status line is
    // then read over the cell below it.
    QTest::keyClicks(Grid(form), "0A0B0C");
    QTest::mouseMove(Grid(form)->viewport(), CellCentre(form, 3, 2));
    // The status line names the cell under the mouse as column:row, then its port and its module,
    // in that order.
    EXPECT_EQ(Child<QLabel>(form, "lbStatus")->text(), "Address: 3:2, port: 1, module: 2:1");
    SaveScreenshot(&form, "addressing-cross");
    QTest::mouseMove(Grid(form)->viewport(), CellCentre(form, 1, 1));
    // Over a grey corner cell the status line is empty.
    EXPECT_EQ(Child<QLabel>(form, "lbStatus")->text(), "");
}

TEST_F(AddressingFormTest, TooManyBoardsOnAPortKeepTheDialogOpenAtTheCell)
{
    TPX5Display display = MakeDisplay(6, 3, edtRectangle, ebtTVX30); // 18 boards on port 1
    // Each board gets a distinct six-character address, A0 followed by its index in four decimal
    // digits, so board 0 is A00000 and board 17 is A00017. No address is empty, so Confirm gets as
    // far as the port check.
    for (size_t i = 0; i < display.Boards.size(); ++i)
        display.Boards[i].Adress = QStringLiteral("A0%1").arg(i, 4, 10, QChar('0')).toStdString();
    TfDisplayAdresses form(nullptr, true);
    form.LoadDisplay(display);
    // open shows the form modally without blocking the test, unlike exec, so the test can still
    // see after Confirm whether the form is visible.
    form.open();
    Child<QAction>(form, "acOk")->trigger();
    ASSERT_EQ(presenter.Messages().size(), 1u);
    EXPECT_EQ(presenter.Messages()[0].Kind, eMessageKind::Warning);
    // The message names the port as the buttons count it, and the cell as column:row.
    EXPECT_EQ(presenter.Messages()[0].Text, "Too many addresses on port 1 (6:2)");
    EXPECT_TRUE(form.isVisible());
    // Cell 6:2 is model index (1, 5); it becomes current and is the only selected cell, so the
    // operator lands on it.
    EXPECT_EQ(Grid(form)->currentIndex(), Grid(form)->model()->index(1, 5));
    EXPECT_EQ(Grid(form)->selectionModel()->selectedIndexes().size(), 1);
}

TEST_F(AddressingFormTest, ExportHoldsWhatWasTypedAndImportTakesOnlyAFittingFile)
{
    TfDisplayAdresses form(nullptr, true);
    form.LoadDisplay(MakeDisplay(2, 1, edtRectangle, ebtTVX30));
    form.show();
    // No cell was clicked, so the typing goes to the grid's current cell, which the export shows
    // to be board 0, and it is stored in upper case.
    QTest::keyClicks(Grid(form), "abcdef");
    const QString exported = dir.filePath("display.tvxpx5a");
    AnswerFileDialog(form, "SaveDialog", exported);
    Child<QAction>(form, "acExport")->trigger();
    std::vector<TBoard> boards;
    QString error;
    // The file is read back against the form's display, which supplies the geometry the file must
    // fit.
    ASSERT_TRUE(LoadAddressFile(exported, form.Display(), boards, error)) << error.toStdString();
    EXPECT_EQ(boards[0].Adress, "ABCDEF");

    QFile tooMany(dir.filePath("three.tvxpx5a"));
    ASSERT_TRUE(tooMany.open(QIODevice::WriteOnly));
    // The file's settings declare a 2 x 1 display, yet it lists three boards.
    tooMany.write(R"(<TVXPX5ADR ver="5.18"><Settings Width="2" Height="1"/><Boards>
        <BD1 Adress="111111" Port="1" x="0" y="0"/><BD2 Adress="222222" Port="1" x="1" y="0"/>
        <BD3 Adress="333333" Port="1" x="2" y="0"/></Boards></TVXPX5ADR>)");
    tooMany.close();
    AnswerFileDialog(form, "OpenDialog", tooMany.fileName());
    Child<QAction>(form, "acImport")->trigger();
    ASSERT_EQ(presenter.Messages().size(), 1u);
    // The import is refused with an error before any board is taken.
    EXPECT_EQ(presenter.Messages()[0].Kind, eMessageKind::Error);
    EXPECT_EQ(
        presenter.Messages()[0].Text,
        "The number of addresses in the file (3) differs from the number of addresses in the display (2)");
    // TBoard is brace-built as address, port, x, y, as the paste test's cells show with 4:2 at x 3
    // and y 1; after the refused import board 1:1 is exactly as it was.
    EXPECT_EQ(Board(form, 1, 1), (TBoard{"ABCDEF", 0, 0, 0}));

    // 2:1 is filled by hand so that the next import has something to overwrite.
    Click(form, 2, 1);
    QTest::keyClicks(Grid(form), "123456");
    AnswerFileDialog(form, "OpenDialog", exported);
    Child<QAction>(form, "acImport")->trigger();
    // A fitting file adds no message; the count is still the one left by the refused import.
    EXPECT_EQ(presenter.Messages().size(), 1u);
    EXPECT_EQ(Board(form, 1, 1).Adress, "ABCDEF");
    EXPECT_EQ(Board(form, 2, 1).Adress, "") << "the file's addressing replaces the grid";
}

TEST_F(AddressingFormTest, AnExportOntoAFullDiskKeepsTheOldFileAndSaysWhy)
{
    // The small disk is mounted under the temporary directory; where that cannot be done, the test
    // is skipped with the disk's own reason.
    TSmallDisk disk(dir.filePath("small"));
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Reason().toStdString();
    TfDisplayAdresses form(nullptr, true);
    form.LoadDisplay(MakeDisplay(2, 1, edtRectangle, ebtTVX30));
    form.show();
    QTest::keyClicks(Grid(form), "abcdef");
    const QString exported = dir.filePath("small/display.tvxpx5a");
    AnswerFileDialog(form, "SaveDialog", exported);
    Child<QAction>(form, "acExport")->trigger();
    QFile file(exported);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The bytes of the first, successful export are kept for comparison after the failed one.
    const QByteArray old = file.readAll();
    file.close();
    ASSERT_TRUE(presenter.Messages().empty());

    // Filling the disk leaves no room for the rewrite.
    disk.Fill();
    Click(form, 2, 1);
    QTest::keyClicks(Grid(form), "123456");
    // replace is true because the file exists now, and the dialog would otherwise ask before
    // writing over it.
    AnswerFileDialog(form, "SaveDialog", exported, true);
    Child<QAction>(form, "acExport")->trigger();
    ASSERT_EQ(presenter.Messages().size(), 1u);
    EXPECT_EQ(presenter.Messages()[0].Kind, eMessageKind::Error);
    // The message is the write error with the path, a newline, and the system's text for a full
    // disk.
    EXPECT_EQ(presenter.Messages()[0].Text, "write error: " + exported + "\nNo space left on device");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The failed export leaves the earlier file as it was, byte for byte.
    EXPECT_EQ(file.readAll(), old);
}

TEST_F(AddressingFormTest, AnExportOntoADiskWithAPageLeftNamesTheSystemsReason)
{
    TSmallDisk disk(dir.filePath("small"));
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Reason().toStdString();
    // An earlier export of some 20 KB: more than the pages left.
    const TPX5Display display = MakeDisplay(32, 16, edtRectangle, ebtTVX30);
    const QString exported = dir.filePath("small/display.tvxpx5a");
    QString error;
    // The file is written directly, without the form, so that its size is known before the disk is
    // filled.
    ASSERT_TRUE(SaveAddressFile(exported, "5", display, error));
    QFile file(exported);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray old = file.readAll();
    file.close();
    // At over three 4096-byte pages, the rewrite needs more than the single page the test's name
    // says is left.
    ASSERT_GT(old.size(), 3 * 4096);

    disk.Fill(1);
    TfDisplayAdresses form(nullptr, true);
    form.LoadDisplay(display);
    form.show();
    Click(form, 2, 1);
    QTest::keyClicks(Grid(form), "123456");
    AnswerFileDialog(form, "SaveDialog", exported, true);
    Child<QAction>(form, "acExport")->trigger();
    ASSERT_EQ(presenter.Messages().size(), 1u);
    EXPECT_EQ(presenter.Messages()[0].Text.toStdString(),
              ("write error: " + exported + "\nNo space left on device").toStdString());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), old);
    // Hidden files are listed too, so a temporary file left behind by the failed write would show
    // up and break the comparison; only the old export and the disk's filler may be there.
    EXPECT_EQ(QDir(dir.filePath("small")).entryList(QDir::Files | QDir::Hidden),
              QStringList({"display.tvxpx5a", "filler"}));
}

TEST_F(AddressingFormTest, HostileImportsAreRefusedQuicklyAndLeaveTheGrid)
{
    TfDisplayAdresses form(nullptr, true);
    form.LoadDisplay(MakeDisplay(2, 1, edtRectangle, ebtTVX30));
    form.show();
    // ABCDEF in the first cell is the state that every refused import must leave.
    QTest::keyClicks(Grid(form), "abcdef");
    const QByteArray settings = "<Settings Width=\"2\" Height=\"1\"/>";
    // Each document wraps one kind of excess in the root element; the deep one puts nesting from
    // NestedXml after valid settings.
    const QByteArray deep = "<TVXPX5ADR>" + settings + NestedXml(200000) + "</TVXPX5ADR>";
    const QByteArray attributes = "<TVXPX5ADR>" + WithAttributes("Settings", 100000) + "</TVXPX5ADR>";
    // The comment case holds one empty comment more than XmlBounds::Records.OtherNodes allows.
    const QByteArray comments = "<TVXPX5ADR>" + settings +
                                QByteArray("<!---->").repeated(int(XmlBounds::Records.OtherNodes) + 1) +
                                "</TVXPX5ADR>";
    // Each case gives the file name, its opening bytes, its full size, and text the error must
    // contain. For the counted cases it also gives the TXmlCount member and the bound that
    // ExpectStoppedAtTheBound checks.
    const THostileFile cases[] = {
        {"deep.tvxpx5a", deep, deep.size(), "64", &TXmlCount::Depth, XmlBounds::MaxDepth},
        // A gigabyte, most of it a hole in the file.
        {"huge.tvxpx5a", "<TVXPX5ADR><Settings Width=\"", qint64(1) << 30, "32 MB"},
        {"attributes.tvxpx5a", attributes, attributes.size(), "256 attributes", &TXmlCount::MostAttributes,
         XmlBounds::MaxAttributesPerElement},
        {"comments.tvxpx5a", comments, comments.size(), "1000000 comments", &TXmlCount::OtherNodes,
         XmlBounds::Records.OtherNodes},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(dir.filePath(c.name));
        // WriteWithHole writes the opening bytes and then brings the file up to its full size,
        // which for the gigabyte case is mostly a hole.
        ASSERT_TRUE(WriteWithHole(file.fileName(), c.start, c.size));
        // Messages are cleared for each case, so each case is checked for exactly one message of
        // its own.
        presenter.Clear();
        // A fresh TXmlReadings for each case, made right before the import, is what
        // ExpectStoppedAtTheBound checks against the case's bound and size.
        TXmlReadings readings;
        AnswerFileDialog(form, "OpenDialog", file.fileName());
        Child<QAction>(form, "acImport")->trigger();
        ExpectStoppedAtTheBound(readings, c, c.size);
        ASSERT_EQ(presenter.Messages().size(), 1u);
        EXPECT_EQ(presenter.Messages()[0].Kind, eMessageKind::Error);
        // Every refusal is a data error that starts with the file's path.
        EXPECT_TRUE(presenter.Messages()[0].Text.startsWith("data error: " + file.fileName()))
            << presenter.Messages()[0].Text.toStdString();
        EXPECT_TRUE(presenter.Messages()[0].Text.contains(c.reason))
            << presenter.Messages()[0].Text.toStdString();
        // The grid is left as it was after each refusal.
        EXPECT_EQ(Board(form, 1, 1).Adress, "ABCDEF");
    }
}

TEST_F(AddressingFormTest, CellEditorTakesHexInUpperCaseAndCommitsOnEnter)
{
    TfDisplayAdresses form(nullptr, true);
    form.LoadDisplay(MakeDisplay(1, 1, edtRectangle, ebtTVX20)); // 1 x 2 boards
    form.show();
    // The cell editor is the line edit named "edCell"; it stays hidden until F2 or a double-click
    // opens it on the current cell.
    auto *editor = Child<QLineEdit>(form, "edCell");
    QTest::keyClick(Grid(form), Qt::Key_F2);
    ASSERT_TRUE(editor->isVisible());
    // Keys that are not hex digits are dropped and letters are shown in upper case, so "ab-x1c23"
    // gives AB1C23.
    QTest::keyClicks(editor, "ab-x1c23");
    EXPECT_EQ(editor->text(), "AB1C23");
    // Return commits the text into the cell and closes the editor; the form then fills the
    // module's other board, 1:2.
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(Board(form, 1, 1).Adress, "AB1C23");
    EXPECT_EQ(Board(form, 1, 2).Adress, "54E3DC");

    QTest::mouseDClick(Grid(form)->viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(form, 1, 2));
    ASSERT_TRUE(editor->isVisible());
    QTest::keyClick(editor, Qt::Key_Backspace);
    // Escape only cancels the edit: the Backspace is thrown away and the dialog stays open.
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_TRUE(form.isVisible()) << "Esc in the editor does not close the dialog";
    EXPECT_EQ(Board(form, 1, 2).Adress, "54E3DC");

    Click(form, 1, 1);
    QTest::keyClick(Grid(form), Qt::Key_F2);
    // The editor opens with the cell's text and the cursor at its end, so AB1C23 loses its 3 and
    // takes a 4, giving AB1C24.
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClick(editor, Qt::Key_4);
    // Down commits as Return does and moves the current cell one row down, to model row 1.
    QTest::keyClick(editor, Qt::Key_Down);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(Board(form, 1, 1).Adress, "AB1C24");
    EXPECT_EQ(Board(form, 1, 2).Adress, "54E3DC") << "a filled board is not filled again";
    EXPECT_EQ(Grid(form)->currentIndex().row(), 1);
}

TEST_F(AddressingFormTest, CopyAndPasteGoThroughTheClipboardWholeOrNotAtAll)
{
    TPX5Display display = MakeDisplay(4, 2, edtRectangle, ebtTVX30);
    const char *addresses[] = {"111111", "222222", "", "", "333333", "444444"};
    // Boards 0 to 5 are the first six in row-major order over four columns: 1:1, 2:1, 3:1, 4:1,
    // 1:2 and 2:2. Each has its index as its port, with x and y left at 0; 3:1 and 4:1 stay empty.
    for (size_t i = 0; i < std::size(addresses); ++i)
        display.Boards[i] = {addresses[i], uint8_t(i), 0, 0};
    TfDisplayAdresses form(nullptr, true);
    form.LoadDisplay(display);
    form.show();
    Click(form, 1, 1);
    Click(form, 2, 2, Qt::ShiftModifier);
    // The copied text has one line per row, ended by CRLF, with cells split by a tab; each cell is
    // its address followed by its port in two digits.
    QTest::keyClick(Grid(form), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "11111100\t22222201\r\n33333304\t44444405\r\n");
    Click(form, 3, 1);
    // The block is pasted with its top left at 3:1, covering 3:1 to 4:2. Addresses and ports come
    // from the clipboard, while x and y are those of the cell written, so 4:2 gets x 3 and y 1.
    QTest::keyClick(Grid(form), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Board(form, 3, 1), (TBoard{"111111", 0, 2, 0}));
    EXPECT_EQ(Board(form, 4, 2), (TBoard{"444444", 5, 3, 1}));

    // The second cell has ten characters after its tab instead of eight, so the whole paste is
    // refused and 1:1 keeps its address.
    QGuiApplication::clipboard()->setText("55555500\t5555550800");
    Click(form, 1, 1);
    QTest::keyClick(Grid(form), Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(presenter.Messages().size(), 1u);
    EXPECT_EQ(presenter.Messages()[0].Kind, eMessageKind::Error);
    EXPECT_EQ(Board(form, 1, 1).Adress, "111111");
}

TEST_F(AddressingFormTest, ShownPortReachesTheDisplayAndConfirmEndsTheShow)
{
    TDisplaySimulator sim;
    TfDisplayAdresses form(nullptr, true);
    // SimDisplay aims a 2 x 1 display at the simulator's port, so the form's show commands reach
    // it.
    form.LoadDisplay(SimDisplay(sim.Port(), 2, 1));
    form.show();
    // Shift with the digit-row key 3 of a layout on which it gives '#'.
    QKeyEvent shift3(QEvent::KeyPress, Qt::Key_NumberSign, Qt::ShiftModifier, 12, 0x23, 0x1, "#");
    // sendEvent delivers the key press at once, before the simulator's state is read.
    QCoreApplication::sendEvent(Grid(form), &shift3);
    // Shift with the digit key shows port 3: the simulator has received the show-addresses command
    // with payload 3.
    EXPECT_EQ(sim.State().Payloads[dcShowAddresses], std::vector<uint8_t>{3});
    EXPECT_EQ(Child<QToolButton>(form, "ToolButton4")->text(), QString::fromUtf8("Pokaż adresy - port 3"));

    // An address typed while port 3 is shown is wired to it.
    Click(form, 1, 1);
    // Delete clears 1:1, so the address typed next is a new entry.
    QTest::keyClick(Grid(form), Qt::Key_Delete);
    QTest::keyClicks(Grid(form), "0B0B0B");
    // The address is wired to the port being shown, stored one below its number: port 3 becomes 2.
    EXPECT_EQ(Board(form, 1, 1).Port, 2);

    Child<QAction>(form, "acOk")->trigger();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(sim.State().Payloads[dcShowAddresses], std::vector<uint8_t>{ShowAddressesOff});
    // Two commands in all: the show, and the Off that Confirm sends.
    EXPECT_EQ(CommandsReceived(sim, dcShowAddresses), 2);
    EXPECT_TRUE(presenter.Messages().empty());
}

TEST_F(AddressingFormTest, EveryWayOfClosingEndsTheShow)
{
    struct TWay
    {
        const char *Name;
        // Close performs one way of leaving the form.
        std::function<void(TfDisplayAdresses &)> Close;
    };
    const TWay ways[] = {
        {"Cancel", [](TfDisplayAdresses &f) { Child<QAction>(f, "acCancel")->trigger(); }},
        {"Esc", [](TfDisplayAdresses &f) { QTest::keyClick(Grid(f), Qt::Key_Escape); }},
        {"window closed", [](TfDisplayAdresses &f) { f.close(); }},
    };
    for (const TWay &way : ways) {
        // A fresh simulator and form for each way, so each way's command count starts at zero.
        TDisplaySimulator sim;
        TfDisplayAdresses form(nullptr, true);
        form.LoadDisplay(SimDisplay(sim.Port(), 1, 1));
        form.show();
        // Showing all ports sends the first command; the way of closing must then send the second,
        // the Off.
        Child<QAction>(form, "acShowAllPorts")->trigger();
        EXPECT_EQ(sim.State().Payloads[dcShowAddresses], std::vector<uint8_t>{ShowAddressesAllPorts})
            << way.Name;
        way.Close(form);
        EXPECT_FALSE(form.isVisible()) << way.Name;
        EXPECT_EQ(sim.State().Payloads[dcShowAddresses], std::vector<uint8_t>{ShowAddressesOff}) << way.Name;
        EXPECT_EQ(CommandsReceived(sim, dcShowAddresses), 2) << way.Name;
    }

    TDisplaySimulator idle;
    TfDisplayAdresses form(nullptr, true);
    form.LoadDisplay(SimDisplay(idle.Port(), 1, 1));
    form.show();
    Child<QAction>(form, "acCancel")->trigger();
    // With nothing shown, Cancel makes no connection to the display at all.
    EXPECT_EQ(idle.State().Connections, 0) << "nothing shown, nothing to end";
}

TEST_F(AddressingFormTest, DockedPageHasNoButtonsAndLeavesEscToItsOwner)
{
    QWidget owner;
    // The owner takes the page as its child and deletes it along with itself; false builds the
    // page without a window of its own.
    auto *page = new TfDisplayAdresses(&owner, false);
    page->LoadDisplay(MakeDisplay(2, 1, edtRectangle, ebtTVX30));
    owner.show();
    EXPECT_FALSE(page->isWindow());
    // On a docked page the bottom panel with the buttons is hidden.
    EXPECT_FALSE(Child<QWidget>(*page, "pBottom")->isVisibleTo(page));
    // Escape on the grid does not close the page; that key is left to the window that docks it.
    QTest::keyClick(Grid(*page), Qt::Key_Escape);
    EXPECT_TRUE(page->isVisible());
}

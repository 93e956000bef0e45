// The display list window driven as the operator drives it, its device commands against the
// display simulator on 127.0.0.1, and the date and time dialog.

#include "core/Udeviceblocks.h"
#include "core/Uglobaldefs.h"
#include "core/Uspecialframefonts.h"
#include "devices/Udevicepayloads.h"
#include "devices/forms/FR_AutoFillDisplays.h"
#include "devices/forms/FR_DisplayAdresses.h"
#include "devices/forms/FR_DisplayInfo.h"
#include "devices/forms/FR_DisplayList.h"
#include "devices/forms/FR_DisplaysCreator.h"
#include "devices/forms/FR_DisplaysKindAndSize.h"
#include "devices/forms/FR_ExpImpDisplays.h"
#include "devices/forms/FR_NetSettings.h"
#include "devices/forms/FR_Sending.h"
#include "devices/forms/FR_SetDateTime.h"
#include "tests/devices/SenderTestHelpers.h"
#include "tests/support/TEnglishDM.h"
#include "tests/support/TEventLoop.h"
#include "tests/support/TFixedClock.h"
#include "tests/support/TFormTestHelpers.h"
#include "tests/support/TModalWatcher.h"
#include "tests/support/TRecordingFileDialogs.h"
#include "tests/support/TRecordingPresenter.h"
#include "tests/support/TScreenshot.h"
#include "tests/support/TSmallDisk.h"
#include "tests/support/TTempHome.h"
#include "tests/support/TUploadFixture.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <set>

namespace {
// Path to the font pictures in the source tree, fixed at build time through PX5_SOURCE_DIR.
const QString SourceGfx = QStringLiteral(PX5_SOURCE_DIR "/gfx");

// The display list file as it is on disk; empty while there is none.
QByteArray StoredList()
{
    QFile file(DM->DisplaysFileName());
    // An existing but empty file also gives an empty result; the tests use isEmpty to show that
    // nothing was saved.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::vector<TPX5Display> StoredDisplays()
{
    // The result of LoadDisplays is not checked, so a missing or unreadable list gives an empty
    // vector.
    std::vector<TPX5Display> displays;
    DM->LoadDisplays(DM->DisplaysFileName(), &displays);
    return displays;
}

// A complete two-sided display: its row is drawn navy.
TPX5Display TwoSidedDisplay(uint16_t port)
{
    // Built on the simulator-aimed 2 x 1 display, then made two-sided.
    TPX5Display display = SimDisplay(port, 2, 1);
    display.Name = "Stadium";
    EXPECT_TRUE(display.SetGeometry(2, 1, edtRectangleDouble, display.BoardType));
    for (size_t i = 0; i < display.Boards.size(); ++i) {
        // Every board gets 0B followed by its index in four hex digits, so board 10 is 0B000A; x
        // cycles from 0 to 3 by index and y is 0.
        display.Boards[i].Adress = QStringLiteral("0B%1").arg(i, 4, 16, QLatin1Char('0')).toStdString();
        display.Boards[i].x = uint32_t(i % 4);
        display.Boards[i].y = 0;
    }
    return display;
}

class DisplayListTest : public testing::Test
{
protected:
    DisplayListTest()
    {
        // Font pictures are loaded from the source tree, because Send configuration sends them.
        // Displays and messages are cleared so that each test starts from an empty list.
        dm.LoadSpecialFrameFonts(SourceGfx);
        dm.Displays.clear();
        presenter.Clear();
    }

    // A list window over these displays, its sending windows fast and aimed as given.
    std::unique_ptr<TfDisplayList> List(std::vector<TPX5Display> displays = {})
    {
        // The displays are set before the window is made, so it opens with them as its rows.
        DM->Displays = std::move(displays);
        auto form = std::make_unique<TfDisplayList>(nullptr);
        // Sending windows use the fake sleep and the fixed clock, so waits take no real time and
        // dates come from the test.
        form->SetSenderSeams(FastSeams(sleep));
        form->SetClock(clock);
        form->show();
        return form;
    }
    // The list's rows are the top-level items of the tree named lvDisplays.
    static QTreeWidget *Rows(TfDisplayList &form) { return Child<QTreeWidget>(form, "lvDisplays"); }
    static QAction *Action(TfDisplayList &form, const char *name) { return Child<QAction>(form, name); }
    static void Select(TfDisplayList &form, int row)
    {
        // Makes the row current, and the actions then take that row.
        Rows(form)->setCurrentItem(Rows(form)->topLevelItem(row));
    }

    // Members are built in declaration order, so the temporary home exists before the data module
    // is built.
    TTempHome home;
    TEnglishDM dm;
    TRecordingPresenter presenter;
    TFakeSleep sleep;
    TFixedClock clock;
    // Sending windows start at once, are photographed when done and close at once after a
    // success; one that failed is closed as the operator would close it.
    QString sendingShot;
    // The watcher calls this for each sending window until it returns true, and Handled counts
    // those returns, so it counts the windows that failed and were closed here. A window has
    // failed when it is no longer sending and shows its closing panel.
    TModalWatcher<TfSending> sending{[this](TfSending &window) {
        const bool failed = !window.IsSending() && Child<QWidget>(window, "pClosing")->isVisible();
        auto *closing = Child<QTimer>(window, "ClosingTimer");
        // The screenshot is taken once a window has failed or has started its closing timer. The
        // name is then cleared, so a later window in the same test is not photographed.
        if ((failed || closing->isActive()) && !sendingShot.isEmpty()) {
            SaveScreenshot(&window, sendingShot);
            sendingShot.clear();
        }
        // Active timers are restarted with no delay, so the next sending step and the closing fire
        // on the next turn of the loop.
        for (QTimer *timer : {Child<QTimer>(window, "Timer"), closing})
            if (timer->isActive())
                timer->start(0);
        // A window still sending, or closing by itself, is left to its own timers and looked at
        // again later.
        if (!failed)
            return false;
        window.close();
        return true;
    }};
};
} // namespace

TEST_F(DisplayListTest, AnEmptyListOffersOnlyWhatNeedsNoDisplayAndAddGivesAnUnsetRedRow)
{
    auto form = List();
    std::set<QString> enabled;
    // Actions without text are left out of the set.
    for (QAction *action : form->findChildren<QAction *>())
        if (action->isEnabled() && !action->text().isEmpty())
            enabled.insert(action->objectName());
    // With no display, only these five are enabled: finding, the wizard, adding, importing and
    // help.
    EXPECT_EQ(enabled, (std::set<QString>{"acFindDevices", "acCreator", "acAdd", "acImport", "acHelp"}));
    EXPECT_EQ(form->windowTitle(), "Display");

    // WhenShown answers the next basic data dialog that opens, so it is set before the action that
    // opens it.
    WhenShown<TfDisplayInfo>([](TfDisplayInfo &info) {
        Retype(Child<QLineEdit>(info, "edDisplayName"), "Hall");
        Retype(Child<QLineEdit>(info, "edIP"), "127.0.0.1");
        Retype(Child<QLineEdit>(info, "edPort"), "2102");
        Child<QAction>(info, "acOk")->trigger();
    });
    Action(*form, "acAdd")->trigger();
    ASSERT_EQ(Rows(*form)->topLevelItemCount(), 1);
    const QTreeWidgetItem *row = Rows(*form)->topLevelItem(0);
    EXPECT_EQ(row->text(0), "Hall");
    EXPECT_EQ(row->text(1), "127.0.0.1");
    EXPECT_EQ(row->text(2), "2102");
    // Columns 3 and 5 show None for a display whose kind and module type are unset, and the row is
    // red.
    EXPECT_EQ(row->text(3), "None");
    EXPECT_EQ(row->text(5), "None");
    EXPECT_EQ(row->foreground(0).color(), QColor(Qt::red));
    EXPECT_TRUE(row->isSelected());
    // For an unset display, the Type and size and addressing icons are these image-list entries; a
    // complete display's size icon is entry 5.
    EXPECT_EQ(Action(*form, "acSize")->icon().cacheKey(), DM->il32x32.Icon(32).cacheKey());
    EXPECT_EQ(Action(*form, "acAddress")->icon().cacheKey(), DM->il32x32.Icon(31).cacheKey());
    // Send configuration stays enabled for the unset display and is refused only when run.
    EXPECT_TRUE(Action(*form, "acUpload")->isEnabled());
    // Adding saves the list at once, so the file holds the new display.
    const std::vector<TPX5Display> stored = StoredDisplays();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].Name, "Hall");
    EXPECT_EQ(stored[0].Port, 2102u);

    // Each of these commands is refused for the unset display with the same error, before any
    // sending window opens.
    for (const char *refused : {"acUpload", "acSetDateTime", "acAddress"}) {
        presenter.Clear();
        Action(*form, refused)->trigger();
        ASSERT_EQ(presenter.Messages().size(), 1u) << refused;
        EXPECT_EQ(presenter.Messages()[0].Kind, eMessageKind::Error) << refused;
        EXPECT_EQ(presenter.Messages()[0].Text, "Incorrect type of the edited display") << refused;
    }
    EXPECT_EQ(sending.Handled(), 0);
}

TEST_F(DisplayListTest, RowsShowEachDisplaysStateAndTheSelectionSurvivesDeletes)
{
    TPX5Display unset;
    unset.Name = "New";
    // The three rows are a complete display, a complete two-sided one, and an unset one.
    auto form = List({SimDisplay(2101, 2, 1), TwoSidedDisplay(2101), unset});
    // Row colours are black for a complete display, navy (0, 0, 128) for the two-sided one and red
    // for the unset one, in every one of the six columns.
    const QColor expected[] = {Qt::black, QColor(0, 0, 128), Qt::red};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ(Rows(*form)->topLevelItem(r)->foreground(c).color(), expected[r]) << r << ", " << c;
    EXPECT_TRUE(Rows(*form)->topLevelItem(1)->font(4).bold());
    // For the two-sided display the size column is bold; its text gives modules and then pixels, 2
    // x 1 being 32 by 8 pixels.
    EXPECT_EQ(Rows(*form)->topLevelItem(1)->text(4), "2 x 1 (32px x 8px)");
    EXPECT_TRUE(Rows(*form)->topLevelItem(0)->isSelected());
    EXPECT_EQ(Action(*form, "acSize")->icon().cacheKey(), DM->il32x32.Icon(5).cacheKey());
    form->resize(1000, 360);
    SaveScreenshot(form.get(), "displaylist_EN");

    // No keeps everything; the last row deleted selects the new last, row 0 stays row 0.
    Select(*form, 2);
    // No keeps everything; the question names the display in quotes.
    presenter.Answer(eAnswer::No);
    Action(*form, "acDelete")->trigger();
    EXPECT_EQ(Rows(*form)->topLevelItemCount(), 3);
    EXPECT_EQ(presenter.Messages().back().Text, "Are you sure you want to delete the display \"New\"?");
    EXPECT_EQ(presenter.Messages().back().Kind, eMessageKind::Question);
    presenter.Answer(eAnswer::Yes);
    Action(*form, "acDelete")->trigger();
    // Deleting the last row selects the new last row.
    ASSERT_EQ(Rows(*form)->topLevelItemCount(), 2);
    EXPECT_TRUE(Rows(*form)->topLevelItem(1)->isSelected());
    Select(*form, 0);
    presenter.Answer(eAnswer::Yes);
    // Deleting row 0 leaves Stadium at row 0, and that row is selected.
    Action(*form, "acDelete")->trigger();
    ASSERT_EQ(DM->Displays.size(), 1u);
    EXPECT_EQ(DM->Displays[0].Name, "Stadium");
    EXPECT_TRUE(Rows(*form)->topLevelItem(0)->isSelected());
    // Each delete is saved at once.
    EXPECT_EQ(StoredDisplays().size(), 1u);

    // Duplicate appends a copy with the same boards and saves it.
    Action(*form, "acDuplicate")->trigger();
    ASSERT_EQ(DM->Displays.size(), 2u);
    EXPECT_EQ(DM->Displays[1].Boards, DM->Displays[0].Boards);
    EXPECT_EQ(StoredDisplays().size(), 2u);
}

TEST_F(DisplayListTest, ASaveOntoADiskWithAPageLeftNamesTheFileAndTheSystemsReason)
{
    // The small disk is mounted over the folder that holds the display list file.
    TSmallDisk disk(QFileInfo(DM->DisplaysFileName()).path());
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Reason().toStdString();
    // A 32 x 16 display, once duplicated, makes a list of over three pages.
    auto form = List({SimDisplay(2101, 32, 16)});
    Action(*form, "acDuplicate")->trigger();
    const QByteArray old = StoredList();
    ASSERT_GT(old.size(), 3 * 4096) << "more than the pages left";
    ASSERT_TRUE(presenter.Messages().empty());

    // As the test's name has it, Fill leaves a single page, less than the list needs.
    disk.Fill(1);
    Action(*form, "acDuplicate")->trigger();
    ASSERT_EQ(presenter.Messages().size(), 1u);
    EXPECT_EQ(presenter.Messages()[0].Kind, eMessageKind::Error);
    EXPECT_EQ(presenter.Messages()[0].Text.toStdString(),
              ("write error: " + DM->DisplaysFileName() + "\nNo space left on device").toStdString());
    // The list on disk is left as it was before the failed save.
    EXPECT_EQ(StoredList(), old);
}

// A display just added, duplicated, imported or made by the wizard is the selected one, so
// that Delete and Type and size take it and not the display selected before; the delete question
// names the display it deletes.
TEST_F(DisplayListTest, ADisplayJustAddedIsTheOneTheNextActionTakes)
{
    // TRecordingFileDialogs answers the file dialogs with the file given to Answer.
    TRecordingFileDialogs files;
    const QString file = QDir(home.Path()).filePath("one.tvxpx5c");
    std::vector<TPX5Display> exported{SimDisplay(2105, 1, 1)};
    exported[0].Name = "Imported";
    // A one-display file to import, its display named Imported.
    ASSERT_TRUE(DM->SaveDisplays(file, &exported));
    auto form = List({TwoSidedDisplay(2101), SimDisplay(2102, 2, 1)});
    const TPX5Display cross = DM->Displays[0];
    // Clicks the action's button on whichever toolbar holds it, as the operator would, instead of
    // triggering the action directly.
    const auto click = [&form](const char *action) {
        QToolBar *bar = Child<QToolBar>(*form, "ToolBar1");
        if (!bar->widgetForAction(Action(*form, action)))
            bar = Child<QToolBar>(*form, "ToolBar2");
        QWidget *button = bar->widgetForAction(Action(*form, action));
        ASSERT_TRUE(button) << action;
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    };
    // Gives -1 unless exactly one row is selected, so an added row selected alongside the old one
    // would be caught.
    const auto selectedRow = [&form] {
        const QList<QTreeWidgetItem *> selected = Rows(*form)->selectedItems();
        return selected.size() == 1 ? Rows(*form)->indexOfTopLevelItem(selected[0]) : -1;
    };

    // Add after the first row was selected, as the window opens: the new display is selected and
    // Type and size shows it, not the cross.
    ASSERT_EQ(selectedRow(), 0);
    WhenShown<TfDisplayInfo>([](TfDisplayInfo &info) {
        Retype(Child<QLineEdit>(info, "edDisplayName"), "Hall");
        Child<QAction>(info, "acOk")->trigger();
    });
    click("acAdd");
    ASSERT_EQ(DM->Displays.size(), 3u);
    // The new display, appended as row 2, is the only row selected.
    EXPECT_EQ(selectedRow(), 2);
    EXPECT_EQ(Action(*form, "acSize")->icon().cacheKey(), DM->il32x32.Icon(32).cacheKey());
    int kindShown = 0;
    WhenShown<TfDisplaysKindAndSize>([&kindShown](TfDisplaysKindAndSize &size) {
        kindShown = size.GetKind();
        Child<QAction>(size, "acCancel")->trigger();
    });
    click("acSize");
    // -1 is what GetKind reports for no kind; the cross at row 0 would have shown its own kind.
    EXPECT_EQ(kindShown, -1) << "the new display has no kind yet; the cross has one";

    // Delete names the new display and takes it; the cross keeps its addressing.
    presenter.Answer(eAnswer::Yes);
    click("acDelete");
    // The question names Hall, the new display, not the one selected when the window opened.
    EXPECT_EQ(MessageTexts(presenter), QStringList{"Are you sure you want to delete the display \"Hall\"?"});
    ASSERT_EQ(DM->Displays.size(), 2u);
    EXPECT_EQ(DM->Displays[0].Name, cross.Name);
    // The cross is untouched, its addressing included.
    EXPECT_EQ(DM->Displays[0].Boards, cross.Boards);
    EXPECT_EQ(StoredDisplays().size(), 2u);

    // Every other way of adding selects the first display it added.
    struct TCase
    {
        const char *Action;
        // Answer prepares the dialogs the action will open before it is clicked; Name is the
        // display the delete question must then name.
        std::function<void()> Answer;
        const char *Name;
    };
    const TCase cases[] = {
        {"acDuplicate", [] {}, "Stadium"},
        {"acImport",
         [&files, &file] {
             files.Answer(file);
             WhenShown<TfExpImpDisplays>(
                 [](TfExpImpDisplays &choice) { Child<QAction>(choice, "acOk")->trigger(); });
         },
         "Imported"},
        {"acCreator",
         [] {
             WhenShown<TfDisplaysCreator>([](TfDisplaysCreator &wizard) {
                 Retype(Child<QLineEdit>(wizard, "edDisplayName"), "Made");
                 wizard.findChild<QAction *>("acNext")->trigger();
                 Child<QRadioButton>(wizard, "rbRegular")->click();
                 auto *types = Child<QComboBox>(wizard, "cbBoardType");
                 types->setCurrentIndex(types->findData(int(ebtTVX10)));
                 // The wizard's remaining pages are passed with Next before Finish.
                 for (int page = 1; page < 3; ++page)
                     wizard.findChild<QAction *>("acNext")->trigger();
                 wizard.findChild<QAction *>("acFinnish")->trigger();
             });
         },
         "Made"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Action);
        // Row 0 is selected first, so the action itself must move the selection to the row it
        // adds.
        Select(*form, 0);
        const size_t before = DM->Displays.size();
        c.Answer();
        click(c.Action);
        ASSERT_EQ(DM->Displays.size(), before + 1);
        // The new display is appended, so its row index equals the count before the action.
        EXPECT_EQ(selectedRow(), int(before));
        presenter.Clear();
        // No keeps the display; only the name in the question is checked.
        presenter.Answer(eAnswer::No);
        click("acDelete");
        EXPECT_EQ(MessageTexts(presenter),
                  QStringList{QString("Are you sure you want to delete the display \"%1\"?").arg(c.Name)});
    }

    // A display added without a name is named by its address and port, as its row shows them.
    WhenShown<TfDisplayInfo>([](TfDisplayInfo &info) {
        Retype(Child<QLineEdit>(info, "edDisplayName"), "");
        Retype(Child<QLineEdit>(info, "edIP"), "10.0.0.7");
        Retype(Child<QLineEdit>(info, "edPort"), "2110");
        Child<QAction>(info, "acOk")->trigger();
    });
    click("acAdd");
    presenter.Clear();
    presenter.Answer(eAnswer::No);
    click("acDelete");
    EXPECT_EQ(MessageTexts(presenter),
              QStringList{"Are you sure you want to delete the display \"10.0.0.7:2110\"?"});
}

// Basic data opens at the size its three fields and its check need, over the display list, not
// as large as the list.
TEST_F(DisplayListTest, BasicDataOpensAtItsOwnSizeOverTheList)
{
    auto form = List({SimDisplay(2101, 2, 1)});
    QSize size, wanted;
    QPoint centre;
    WhenShown<TfDisplayInfo>([&](TfDisplayInfo &info) {
        size = info.size();
        // The size hint is the size that the dialog's fields and check need.
        wanted = info.sizeHint();
        centre = info.frameGeometry().center();
        SaveScreenshot(&info, "basic_data_EN");
        info.reject();
    });
    QWidget *button = Child<QToolBar>(*form, "ToolBar1")->widgetForAction(Action(*form, "acDisplayData"));
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    // The dialog opens at its size hint, widened to at least 380.
    EXPECT_EQ(size, wanted.expandedTo(QSize(380, 0)));
    EXPECT_LT(size.height(), form->height() / 2);
    // Its centre lies within 4 pixels, summed across and down, of the list's centre.
    EXPECT_LE((centre - form->frameGeometry().center()).manhattanLength(), 4);
}

TEST_F(DisplayListTest, DialogsChangeTheDisplayOnlyWhenConfirmedWithChanges)
{
    auto form = List({SimDisplay(2101, 2, 1)});
    const TPX5Display before = DM->Displays[0];

    // Type and size confirmed as it was: nothing saved, the addressing kept.
    WhenShown<TfDisplaysKindAndSize>(
        [](TfDisplaysKindAndSize &size) { Child<QAction>(size, "acOk")->trigger(); });
    // Confirming Type and size without a change saves nothing: the list file stays empty and the
    // addressing is kept.
    Action(*form, "acSize")->trigger();
    EXPECT_TRUE(StoredList().isEmpty());
    EXPECT_EQ(DM->Displays[0].Boards, before.Boards);

    // The addressing editor's grid comes back into the display.
    WhenShown<TfDisplayAdresses>([](TfDisplayAdresses &editor) {
        // The addressing editor is driven as in its own tests: click the first cell, open the
        // editor, replace the text, commit with Return, then Confirm.
        auto *grid = Child<QTableView>(editor, "SG");
        const QPoint cell = grid->visualRect(grid->model()->index(0, 0)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
        QTest::keyClick(grid, Qt::Key_F2);
        auto *address = Child<QLineEdit>(editor, "edCell");
        // selectAll makes the typed address replace whatever the cell held.
        address->selectAll();
        QTest::keyClicks(address, "ABCDEF");
        QTest::keyClick(address, Qt::Key_Return);
        Child<QAction>(editor, "acOk")->trigger();
    });
    Action(*form, "acAddress")->trigger();
    // No message at all, and the list is saved with the edited boards.
    EXPECT_EQ(MessageTexts(presenter), QStringList());
    const std::vector<TPX5Display> stored = StoredDisplays();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].Boards, DM->Displays[0].Boards);
    EXPECT_TRUE(std::any_of(stored[0].Boards.begin(), stored[0].Boards.end(),
                            [](const TBoard &board) { return board.Adress == "ABCDEF"; }));

    WhenShown<TfDisplaysKindAndSize>([](TfDisplaysKindAndSize &size) {
        Retype(Child<QLineEdit>(size, "edWidth"), "3");
        Child<QAction>(size, "acOk")->trigger();
    });
    Action(*form, "acSize")->trigger();
    // A width of 3 changes the display, its row, now 48 by 8 pixels, and the saved list.
    EXPECT_EQ(DM->Displays[0].Width, 3);
    EXPECT_EQ(Rows(*form)->topLevelItem(0)->text(4), "3 x 1 (48px x 8px)");
    EXPECT_EQ(StoredDisplays().at(0).Width, 3);

    WhenShown<TfDisplayInfo>([](TfDisplayInfo &info) {
        Retype(Child<QLineEdit>(info, "edDisplayName"), "Renamed");
        // Cancel drops the typed name.
        Child<QAction>(info, "acCancel")->trigger();
    });
    Action(*form, "acDisplayData")->trigger();
    EXPECT_EQ(DM->Displays[0].Name, before.Name);
    EXPECT_EQ(StoredDisplays().at(0).Name, before.Name);
}

// In the display's basic data Enter presses the button that has the focus, and Confirm is the
// button it presses where no other has the focus.
TEST_F(DisplayListTest, EnterInBasicDataPressesTheFocusedButton)
{
    // The simulator answers the connection check.
    TDisplaySimulator sim;
    auto form = List({SimDisplay(sim.Port(), 2, 1)});
    const auto click = [&form](const char *action) {
        auto *bar = Child<QToolBar>(*form, "ToolBar1");
        QWidget *button = bar->widgetForAction(Action(*form, action));
        ASSERT_TRUE(button) << action;
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    };

    // Data: Enter on the check runs it; Enter on Confirm keeps the new name.
    bool shown = false;
    WhenShown<TfDisplayInfo>([&](TfDisplayInfo &info) {
        shown = true;
        auto *ok = Child<QPushButton>(info, "btnOk");
        // Confirm is the dialog's default button.
        EXPECT_TRUE(ok->isDefault());
        Retype(Child<QLineEdit>(info, "edDisplayName"), "Renamed");
        auto *check = Child<QPushButton>(info, "Button1");
        check->setFocus();
        // Return on the focused check button runs the check, not Confirm. Its answer comes as a
        // message, which the test waits for for up to 20 s.
        QTest::keyClick(check, Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !presenter.Messages().empty(); }, 20000));
        EXPECT_EQ(MessageTexts(presenter), QStringList{"Ping: OK, correct connection"});
        // Tab on to Confirm.
        for (int i = 0; i < 6 && info.focusWidget() != ok; ++i)
            QTest::keyClick(info.focusWidget(), Qt::Key_Tab);
        // Tab reaches Confirm within six steps.
        EXPECT_EQ(info.focusWidget(), ok);
        // Return on Confirm closes the dialog, and the new name is saved.
        QTest::keyClick(ok, Qt::Key_Return);
        // A dialog still open is rejected here so that the test can go on.
        if (info.isVisible()) {
            ADD_FAILURE() << "Enter on Confirm did not close the dialog";
            info.reject();
        }
    });
    click("acDisplayData");
    EXPECT_TRUE(shown);
    EXPECT_EQ(DM->Displays[0].Name, "Renamed");
    EXPECT_EQ(StoredDisplays().at(0).Name, "Renamed");

    // Add: Enter on Cancel adds nothing.
    shown = false;
    WhenShown<TfDisplayInfo>([&](TfDisplayInfo &info) {
        shown = true;
        auto *cancel = Child<QPushButton>(info, "btnCancel");
        cancel->setFocus();
        // Return on Cancel rejects the dialog, and nothing is added.
        QTest::keyClick(cancel, Qt::Key_Return);
        if (info.isVisible()) {
            ADD_FAILURE() << "Enter on Cancel did not close the dialog";
            info.reject();
        }
        EXPECT_EQ(info.result(), QDialog::Rejected);
    });
    click("acAdd");
    EXPECT_TRUE(shown);
    EXPECT_EQ(DM->Displays.size(), 1u);
}

// The check's button is disabled while the check runs; once its answer is shown the focus is on
// the button again, so the next Space checks again and does not confirm the dialog.
TEST_F(DisplayListTest, AfterTheConnectionCheckTheFocusIsOnTheCheckAgain)
{
    TDisplaySimulator sim;
    auto form = List({SimDisplay(sim.Port(), 2, 1)});
    QStringList focusAfterChecks;
    bool open = false;
    WhenShown<TfDisplayInfo>([&](TfDisplayInfo &info) {
        auto *check = Child<QPushButton>(info, "Button1");
        check->setFocus();
        // The first check runs on Return and the second on Space. After each, the test waits for
        // its message and records which widget has the focus.
        for (int i = 1; i <= 2; ++i) {
            QTest::keyClick(info.focusWidget(), i == 1 ? Qt::Key_Return : Qt::Key_Space);
            EXPECT_TRUE(QTest::qWaitFor([&] { return int(presenter.Messages().size()) == i; }, 20000));
            focusAfterChecks << (info.focusWidget() ? info.focusWidget()->objectName() : QString());
        }
        // Space on the check button runs the check again instead of confirming, so the dialog is
        // still open.
        open = info.isVisible();
        info.reject();
    });
    QWidget *button = Child<QToolBar>(*form, "ToolBar1")->widgetForAction(Action(*form, "acDisplayData"));
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    EXPECT_EQ(focusAfterChecks, (QStringList{"Button1", "Button1"}));
    // Two identical answers, one for each check.
    EXPECT_EQ(MessageTexts(presenter), (QStringList{2, "Ping: OK, correct connection"}));
    EXPECT_TRUE(open) << "Space confirmed the dialog";
}

TEST_F(DisplayListTest, SendConfigurationCarriesTheBlockAndTheFonts)
{
    TDisplaySimulator sim;
    auto form = List({SimDisplay(sim.Port(), 2, 1)});
    // The sending window is photographed when it is done.
    sendingShot = "displaylist_upload_EN";
    Action(*form, "acUpload")->trigger();
    const TSimState state = sim.State();
    // One connection: hello, then command 1 with the configuration block, then command 3 with the
    // fonts.
    EXPECT_EQ(state.Events, (std::vector<QString>{"hello", "1", "3"}));
    ASSERT_EQ(state.Payloads.at(1).size(), DeviceBlocks::DisplayConfigBlockSize);
    // The two payloads together come to 77551 bytes.
    ASSERT_EQ(state.Payloads.at(1).size() + state.Payloads.at(3).size(), 77551u);
    std::vector<uint8_t> block;
    // The expected block is built from the same display, then brought to the size the command
    // carries; resize pads with zeros or cuts the block.
    ASSERT_EQ(DM->Displays[0].BuildConfigBlock(block), ercSuccess);
    block.resize(DeviceBlocks::DisplayConfigBlockSize);
    EXPECT_EQ(state.Payloads.at(1), block);
    // Byte 709 and 709 + 810 of the payload: the red of each font's first glyph, top left.
    EXPECT_EQ(state.Payloads.at(3)[0], uint8_t(DM->FontBitmaps[0].Pixel(0, 0)));
    EXPECT_EQ(state.Payloads.at(3)[810], uint8_t(DM->FontBitmaps[1].Pixel(0, 0)));
    EXPECT_TRUE(presenter.Messages().empty());
    // Sending changes no stored data, so the list file is still empty.
    EXPECT_TRUE(StoredList().isEmpty()) << "a command changes no stored data";
}

TEST_F(DisplayListTest, SendConfigurationFailsWhenTheDisplaySaysMoreThanItWasAsked)
{
    struct TCase
    {
        const char *Name;
        // Extras are bytes the simulator adds after a command's answer; Events and ClosesItself
        // are what must follow from them.
        std::vector<TSimFaults::TExtra> Extras;
        std::vector<QString> Events;
        bool ClosesItself;
    };
    // Twenty more acceptances, one of which would stand in for the fonts' reply.
    const QByteArray okPairs(40, char(drOk));
    const TCase cases[] = {
        {"no more than asked", {}, {"hello", "1", "3"}, true},
        {"bytes after the configuration's reply", {{dcUploadConfig, -1, okPairs}}, {"hello", "1"}, false},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TSimOptions options;
        // Each case gets its own simulator with its own extras.
        options.Faults.Extras = c.Extras;
        TDisplaySimulator sim(options);
        auto form = List({SimDisplay(sim.Port(), 2, 1)});
        QStringList console;
        WhenShown<TfSending>([&console](TfSending &window) {
            // The console is read when the window finishes, before the window is gone.
            QObject::connect(&window, &QDialog::finished, [&] { console = ConsoleTexts(window); });
        });
        // The count handled so far is taken first, so only this case's windows are counted.
        const int closedByHand = sending.Handled();
        Action(*form, "acUpload")->trigger();
        // With the extra bytes present, the fonts command 3 is never sent.
        EXPECT_EQ(sim.State().Events, c.Events);
        EXPECT_EQ(console.contains("The display sent data it was not asked for"), !c.ClosesItself)
            << console.join('\n').toStdString();
        // A window that failed stays open until the operator closes it.
        EXPECT_EQ(sending.Handled() - closedByHand, c.ClosesItself ? 0 : 1);
    }
}

TEST_F(DisplayListTest, ACommandAnsweredOnceMoreBeforeItsErrorFailsAndLeavesTheDisplayAlone)
{
    struct TCase
    {
        const char *Action;
        uint8_t Answered; // the command whose answer is an error, late
        uint8_t Error;
    };
    const TCase cases[] = {
        {"acErase", dcErase, drMemoryDriverError},
        {"acReset", dcReset, drUnknownCommand},
        {"acSetDateTime", dcSetDateTime, drClockDriverError},
        {"acUpload", dcUploadFonts, drNoFonts},
        {"acIPSet", dcNetSettings, drValueOutOfRange},
    };
    for (const TCase &c : cases)
        for (bool twice : {false, true}) {
            SCOPED_TRACE(c.Action + std::string(twice ? " twice" : " once"));
            TSimOptions options;
            if (twice) {
                // 170, 170 once more 100 ms after the identity, the error to the command itself
                // 400 ms after the command; the configuration's own answer comes late as well.
                options.Faults.Extras = {{TSimFaults::AfterIdentity, -1, QByteArray(2, char(drOk)), 100}};
                // The command's answer is two error bytes.
                options.Faults.Replies[c.Answered] = {c.Error, c.Error};
                options.Faults.AnswerDelayMs = {{c.Answered, 400}, {dcUploadConfig, 300}};
            }
            TDisplaySimulator sim(options);
            auto form = List({SimDisplay(sim.Port(), 2, 1)});
            Select(*form, 0);
            // Yes answers any question asked before the command.
            presenter.Answer(eAnswer::Yes);
            // The date dialog is confirmed as it opens; the net settings dialog is given a new
            // address and gateway.
            if (c.Answered == dcSetDateTime)
                WhenShown<TfSetDateTime>(
                    [](TfSetDateTime &dialog) { Child<QAction>(dialog, "acOk")->trigger(); });
            if (c.Answered == dcNetSettings)
                WhenShown<TfNetSettings>([](TfNetSettings &dialog) {
                    Retype(Child<QLineEdit>(dialog, "edIP"), "10.0.0.5");
                    Retype(Child<QLineEdit>(dialog, "edGateway"), "10.0.0.1");
                    Child<QAction>(dialog, "acOk")->trigger();
                });
            QStringList console;
            WhenShown<TfSending>([&console](TfSending &window) {
                QObject::connect(&window, &QDialog::finished, [&] { console = ConsoleTexts(window); });
            });
            const int closedByHand = sending.Handled();
            Action(*form, c.Action)->trigger();

            // The unasked-for data is reported only in the run with the extra answers.
            EXPECT_EQ(console.contains("The display sent data it was not asked for"), twice)
                << console.join('\n').toStdString();
            // A window that failed stays open until the operator closes it.
            EXPECT_EQ(sending.Handled() - closedByHand, twice ? 1 : 0);
            // The new address is taken only from a display that confirmed it.
            EXPECT_EQ(DM->Displays[0].IP,
                      QString(twice || c.Answered != dcNetSettings ? "127.0.0.1" : "10.0.0.5"));
        }
}

TEST_F(DisplayListTest, SendConfigurationWithoutAFontPictureNamesItAndSendsNothing)
{
    QTemporaryDir fonts;
    // Every font picture except number 3 is copied to a fresh folder, and the fonts are loaded
    // from there.
    for (int n = 1; n <= SpecialFrameFontCount; ++n)
        if (n != 3)
            QFile::copy(SourceGfx + "/" + SpecialFrameFontFileName(n),
                        QDir(fonts.path()).filePath(SpecialFrameFontFileName(n)));
    DM->LoadSpecialFrameFonts(fonts.path());
    TDisplaySimulator sim;
    auto form = List({SimDisplay(sim.Port(), 2, 1)});
    presenter.Clear();
    Action(*form, "acUpload")->trigger();
    // The missing picture is named, and the sending is refused before any connection or sending
    // window.
    EXPECT_EQ(
        MessageTexts(presenter),
        QStringList{"The font picture TVX_3.bmp is missing or damaged: the configuration was not sent"});
    EXPECT_EQ(sim.State().Connections, 0);
    EXPECT_EQ(sending.Handled(), 0);
}

TEST_F(DisplayListTest, IncompleteAddressesOpenTheAddressingEditor)
{
    TDisplaySimulator sim;
    TPX5Display display = SimDisplay(sim.Port(), 2, 1);
    // Board 1's address is cleared, which leaves the addressing incomplete.
    display.Boards[1].Adress.clear();
    auto form = List({display});
    bool editorShown = false;
    WhenShown<TfDisplayAdresses>([&](TfDisplayAdresses &editor) {
        editorShown = true;
        Child<QAction>(editor, "acCancel")->trigger();
    });
    Action(*form, "acUpload")->trigger();
    // The upload is refused and the addressing editor opens; Cancel there sends nothing.
    EXPECT_EQ(MessageTexts(presenter), QStringList{"No addresses or incorrect module addresses!"});
    EXPECT_TRUE(editorShown);
    EXPECT_EQ(sim.State().Connections, 0);
}

TEST_F(DisplayListTest, DownloadTakesOnlyABlockThatReadsWhole)
{
    TDisplaySimulator sim;
    auto form = List({SimDisplay(sim.Port(), 2, 1)});
    const TPX5Display before = DM->Displays[0];

    // An all-zero block of the right size is not taken as a whole configuration.
    sim.SetConfig(std::vector<uint8_t>(DeviceBlocks::DisplayConfigBlockSize, 0));
    sendingShot = "displaylist_download_EN";
    Action(*form, "acDownload")->trigger();
    ASSERT_EQ(presenter.Messages().size(), 1u);
    EXPECT_EQ(presenter.Messages()[0].Kind, eMessageKind::Error);
    EXPECT_EQ(presenter.Messages()[0].Text, "Unable to download the configuration");
    // The display is kept as it was, and nothing is saved.
    EXPECT_EQ(DM->Displays[0].Boards, before.Boards);
    EXPECT_EQ(DM->Displays[0].Width, before.Width);
    EXPECT_TRUE(StoredList().isEmpty());

    TPX5Display other = TwoSidedDisplay(sim.Port());
    std::vector<uint8_t> config;
    // A block built from the two-sided display reads whole.
    ASSERT_EQ(other.BuildConfigBlock(config), ercSuccess);
    sim.SetConfig(config);
    presenter.Clear();
    Action(*form, "acDownload")->trigger();
    EXPECT_TRUE(presenter.Messages().empty());
    // The type and boards come from the block, while the name stays the list's own.
    EXPECT_EQ(DM->Displays[0].DisplayType, edtRectangleDouble);
    EXPECT_EQ(DM->Displays[0].Name, before.Name);
    // The row turns navy, as for a complete two-sided display.
    EXPECT_EQ(Rows(*form)->topLevelItem(0)->foreground(0).color(), QColor(0, 0, 128));
    ASSERT_EQ(StoredDisplays().size(), 1u);
    EXPECT_EQ(StoredDisplays()[0].Boards, DM->Displays[0].Boards);
}

TEST_F(DisplayListTest, EraseAndResetReachTheDisplay)
{
    TDisplaySimulator sim;
    auto form = List({SimDisplay(sim.Port(), 2, 1)});
    // No makes no connection, although the question was asked.
    presenter.Answer(eAnswer::No);
    Action(*form, "acErase")->trigger();
    EXPECT_EQ(sim.State().Connections, 0);
    EXPECT_EQ(presenter.Messages().back().Kind, eMessageKind::Question);

    presenter.Answer(eAnswer::Yes);
    sendingShot = "displaylist_erase_EN";
    Action(*form, "acErase")->trigger();
    EXPECT_EQ(sim.State().Payloads[5], ErasePayload());
    sendingShot = "displaylist_reset_EN";
    Action(*form, "acReset")->trigger();
    // Erase and reset each open a connection that starts with hello.
    EXPECT_EQ(sim.State().Events, (std::vector<QString>{"hello", "5", "hello", "18"}));
    // Neither command changes the stored list.
    EXPECT_TRUE(StoredList().isEmpty());
}

TEST_F(DisplayListTest, DateAndTimeGoOutAsTheDisplayStoresThem)
{
    TDisplaySimulator sim;
    auto form = List({SimDisplay(sim.Port(), 2, 1)});
    // 31 December 2099 is a Thursday.
    clock.Local = QDateTime(QDate(2099, 12, 31), QTime(23, 59, 58));
    WhenShown<TfSetDateTime>([](TfSetDateTime &dialog) { Child<QAction>(dialog, "acOk")->trigger(); });
    sendingShot = "displaylist_datetime_EN";
    Action(*form, "acSetDateTime")->trigger();
    // Sent as hour, minute and second, then a weekday number (3 for this Thursday), then the year
    // less 2000 (99), then month and day.
    EXPECT_EQ(sim.State().Payloads[4], (std::vector<uint8_t>{23, 59, 58, 3, 99, 12, 31}));

    // The pickers' own date, the year as far as the display keeps it.
    WhenShown<TfSetDateTime>([](TfSetDateTime &dialog) {
        // The pickers' own values replace the clock.
        Child<QRadioButton>(dialog, "rbUseDTFromControls")->click();
        auto *date = Child<QDateEdit>(dialog, "dtpDate");
        // The pickers stop at 2255, the last year that a byte holds after 2000.
        EXPECT_EQ(date->maximumDate(), QDate(2255, 12, 31));
        EXPECT_EQ(date->minimumDate(), QDate(2000, 1, 1));
        date->setDate(QDate(2255, 6, 2));
        Child<QTimeEdit>(dialog, "dtpTime")->setTime(QTime(7, 8, 9));
        SaveScreenshot(&dialog, "setdatetime_EN");
        Child<QAction>(dialog, "acOk")->trigger();
    });
    Action(*form, "acSetDateTime")->trigger();
    // 2255 goes out as 255.
    EXPECT_EQ(sim.State().Payloads[4], (std::vector<uint8_t>{7, 8, 9, 5, 255, 6, 2}));

    // A computer's clock beyond those years sends nothing.
    clock.Local = QDateTime(QDate(2256, 1, 1), QTime(0, 0));
    // A clock at 2256 is refused before any connection, so the connection count stays the same.
    const int connections = sim.State().Connections;
    WhenShown<TfSetDateTime>([](TfSetDateTime &dialog) { Child<QAction>(dialog, "acOk")->trigger(); });
    Action(*form, "acSetDateTime")->trigger();
    EXPECT_EQ(MessageTexts(presenter),
              QStringList{"The date cannot be set: the display keeps the years 2000 to 2255 only"});
    EXPECT_EQ(sim.State().Connections, connections);
}

TEST_F(DisplayListTest, FindDevicesAddsEveryTickedFindEvenATwin)
{
    TDisplaySimulator sim;
    auto form = List({SimDisplay(sim.Port(), 2, 1)});
    std::vector<uint8_t> config;
    ASSERT_EQ(DM->Displays[0].BuildConfigBlock(config), ercSuccess);
    sim.SetConfig(config);
    form->SetSearchSetUp([&sim](TDeviceSearch &search) {
        search.QueryAddress = QStringLiteral("127.0.0.1");
        search.QueryPort = sim.Udp().Port();
        search.ProbeTimeouts = {5000, 5000, 5000};
    });
    // Confirmed once the answer is a row and no check is in hand; polled, since the answer is
    // handled inside the sending windows' own loops.
    TModalWatcher<TfAutoFillDisplays> confirm{[](TfAutoFillDisplays &search) {
        // Confirmed only once one row has been found and the start action is enabled again, which
        // shows that no check is running.
        if (Child<QTreeWidget>(search, "lvDisplays")->topLevelItemCount() != 1 ||
            !Child<QAction>(search, "acStart")->isEnabled())
            return false;
        Child<QAction>(search, "acOk")->trigger();
        return true;
    }};
    Action(*form, "acFindDevices")->trigger();
    // The found display is added even though its configuration is the same as display 0's.
    ASSERT_EQ(DM->Displays.size(), 2u);
    EXPECT_TRUE(Rows(*form)->topLevelItem(1)->isSelected()) << "the display found is the selected one";
    EXPECT_EQ(DM->Displays[1].Boards, DM->Displays[0].Boards);
    // It is named Display.
    EXPECT_EQ(DM->Displays[1].Name, "Display");
    EXPECT_EQ(StoredDisplays().size(), 2u);
}

TEST_F(DisplayListTest, ExportImportAndTheWizardGoThroughTheirDialogs)
{
    TRecordingFileDialogs files;
    auto form = List({SimDisplay(2101, 2, 1), TwoSidedDisplay(2102)});
    const QString file = QDir(home.Path()).filePath("both.tvxpx5c");
    // Confirms the export or import choice dialog as soon as it is shown.
    const auto confirm = [](TfExpImpDisplays &choice) { Child<QAction>(choice, "acOk")->trigger(); };

    WhenShown<TfExpImpDisplays>(confirm);
    files.Answer(file);
    Action(*form, "acExport")->trigger();
    // Export writes only its own file.
    EXPECT_TRUE(StoredList().isEmpty()) << "an export writes only its own file";
    std::vector<TPX5Display> exported;
    ASSERT_TRUE(DM->LoadDisplays(file, &exported));
    ASSERT_EQ(exported.size(), 2u);

    WhenShown<TfExpImpDisplays>(confirm);
    files.Answer(file);
    Action(*form, "acImport")->trigger();
    // Importing the same file appends both displays.
    ASSERT_EQ(Rows(*form)->topLevelItemCount(), 4);
    EXPECT_EQ(Rows(*form)->topLevelItem(3)->text(0), "Stadium");
    EXPECT_EQ(DM->Displays[3].Boards, DM->Displays[1].Boards);
    EXPECT_EQ(StoredDisplays().size(), 4u);

    const QByteArray stored = StoredList();
    // Rejecting the wizard adds nothing and leaves the file's bytes unchanged.
    WhenShown<TfDisplaysCreator>([](TfDisplaysCreator &wizard) { wizard.reject(); });
    Action(*form, "acCreator")->trigger();
    EXPECT_EQ(DM->Displays.size(), 4u);
    EXPECT_EQ(StoredList(), stored);
}

TEST_F(DisplayListTest, EveryLanguageNamesEveryAction)
{
    // In each language in turn, every action named ac, apart from acCancel, must have text.
    for (const char *code : {"PL", "FR", "IT", "EN"}) {
        dm.AppSettings.LanguageCode = code;
        ASSERT_TRUE(dm.SetLanguage()) << code;
        TfDisplayList form(nullptr);
        for (QAction *action : form.findChildren<QAction *>())
            if (action->objectName().startsWith("ac") && action->objectName() != "acCancel") {
                EXPECT_FALSE(action->text().trimmed().isEmpty())
                    << code << " " << action->objectName().toStdString();
            }
        // The header of column 5 is translated too.
        EXPECT_FALSE(Child<QTreeWidget>(form, "lvDisplays")->headerItem()->text(5).isEmpty()) << code;
        TfSetDateTime dialog(nullptr);
        for (const char *name : {"rbUseSystemDate", "rbUseDTFromControls"})
            EXPECT_FALSE(Child<QRadioButton>(dialog, name)->text().isEmpty()) << code << " " << name;
        if (QString(code) == "FR") {
            form.resize(1100, 300);
            SaveScreenshot(&form, "displaylist_FR");
            SaveScreenshot(&dialog, "setdatetime_FR");
        }
    }
}

// The window that Find devices opens bears the button's name, and so does its own start button.
TEST_F(DisplayListTest, TheDeviceSearchIsNamedAsTheButtonThatOpensIt)
{
    for (const char *code : {"PL", "FR", "IT", "EN"}) {
        SCOPED_TRACE(code);
        dm.AppSettings.LanguageCode = code;
        ASSERT_TRUE(dm.SetLanguage());
        auto form = List();
        form->SetSearchSetUp([](TDeviceSearch &search) {
            search.QueryAddress = QStringLiteral("127.0.0.1");
            search.QueryPort = 9;
        });
        QWidget *button = Child<QToolBar>(*form, "ToolBar1")->widgetForAction(Action(*form, "acFindDevices"));
        ASSERT_TRUE(button);
        // The search window's title and its start action take the text of the Find devices action
        // in each language.
        const QString caption = Action(*form, "acFindDevices")->text();
        QString title, start;
        WhenShown<TfAutoFillDisplays>([&](TfAutoFillDisplays &search) {
            title = search.windowTitle();
            start = Child<QAction>(search, "acStart")->text();
            search.reject();
        });
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        EXPECT_FALSE(caption.isEmpty());
        EXPECT_EQ(title, caption);
        EXPECT_EQ(start, caption);
    }
}

TEST(SetDateTime, PickersFollowTheClockUntilTheOperatorTakesThemOver)
{
    TTempHome home;
    TEnglishDM dm;
    // The fixed clock starts at 10:00 on 17 May 2031 and moves only with Advance.
    TFixedClock clock(QDateTime(QDate(2031, 5, 17), QTime(10, 0, 0)));
    TfSetDateTime dialog(nullptr, clock);
    dialog.show();
    auto *date = Child<QDateEdit>(dialog, "dtpDate");
    auto *time = Child<QTimeEdit>(dialog, "dtpTime");
    // While the system date is chosen, the pickers are disabled and follow the clock on the
    // dialog's timer.
    EXPECT_FALSE(date->isEnabled());
    EXPECT_FALSE(time->isEnabled());
    EXPECT_EQ(date->date(), QDate(2031, 5, 17));
    EXPECT_TRUE(Child<QTimer>(dialog, "Timer")->isActive());

    clock.Advance(60 * 1000);
    // A minute added to the clock shows as 10:01 once the timer has ticked.
    ASSERT_TRUE(SpinUntil([&] { return time->time() == QTime(10, 1, 0); })) << "the system date is followed";

    // Choosing the pickers enables them and stops them following the clock.
    Child<QRadioButton>(dialog, "rbUseDTFromControls")->click();
    EXPECT_TRUE(date->isEnabled());
    date->setFocus();
    date->setSelectedSection(QDateTimeEdit::DaySection);
    // Typing 09 into the day section gives 9 May.
    QTest::keyClicks(date, "09");
    EXPECT_EQ(date->date(), QDate(2031, 5, 9));
    Child<QPushButton>(dialog, "btnOk")->setFocus();
    // A day passes on the clock.
    clock.Advance(24 * 3600 * 1000);
    // The next tick of the dialog's timer has run its handler once the spy sees it.
    QSignalSpy ticks(Child<QTimer>(dialog, "Timer"), &QTimer::timeout);
    ASSERT_TRUE(ticks.wait(10000));
    // The pickers keep the typed date and the time they already had.
    EXPECT_EQ(date->date(), QDate(2031, 5, 9)) << "a typed date survives the clock";
    EXPECT_EQ(time->time(), QTime(10, 1, 0));
    // While the pickers are chosen, ChosenDateTime reads them.
    EXPECT_EQ(dialog.ChosenDateTime(), QDateTime(QDate(2031, 5, 9), QTime(10, 1, 0)));

    Child<QRadioButton>(dialog, "rbUseSystemDate")->click();
    // Back on the system date, the choice is the clock's current time.
    EXPECT_EQ(dialog.ChosenDateTime(), clock.Local);
    Child<QAction>(dialog, "acCancel")->trigger();
    // Cancel stops the timer and rejects the dialog.
    EXPECT_FALSE(Child<QTimer>(dialog, "Timer")->isActive());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

// The spot list and the frames strip of the main window, driven by the mouse and the keyboard
// as the operator drives them.

#include "core/Uglobaldefs.h"
#include "core/Ulngmessages.h"
#include "core/forms/uDM.h"
#include "generation/Uspecialframedrawing.h"
#include "generation/Uteffectgenerator.h"
#include "platform/TSafeSave.h"
#include "tests/support/TEventLoop.h"
#include "tests/support/TFixedClock.h"
#include "tests/support/TFormTestHelpers.h"
#include "tests/support/TModalWatcher.h"
#include "tests/support/TRecordingPresenter.h"
#include "tests/support/TScreenshot.h"
#include "tests/support/TSmallDisk.h"
#include "tests/support/TTempHome.h"
#include "ui/FR_FrameTime.h"
#include "ui/FR_Main.h"
#include "ui/FR_Preview.h"
#include "ui/FR_SpecialFrameAdvanced.h"
#include "ui/FR_SpotEdit.h"
#include "ui/TPaintBox.h"
#include "ui/TSpotListView.h"
#include "ui/logic/Uframesstrip.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <map>

namespace {
// A display of 8 x 1 modules: 128 x 8 pixels, so a cell is the display's width + 10 wide.
constexpr int Modules = 8;
// Frames are built with W * H pixels and the strip's pixel checks use W and H, so both must match
// what SetDisplaySettings(Modules, 1, ...) gives the composition.
constexpr int W = 128, H = 8;
constexpr int CellWidth = W + 10;

// Each test gets an English, configured data module with an 8 x 1 display and the special frame
// fonts, and a shown 1280 x 800 main window over it. The special frame drawing reads the fixed
// clock. The recording presenter keeps each message shown and gives the answers set with Answer.
class SpotsAndFramesTest : public testing::Test
{
protected:
    SpotsAndFramesTest()
    {
        dm = std::make_unique<TDM>();
        dm->AppSettings.LanguageCode = "EN";
        dm->Configured = true;
        dm->Composition.SetDisplaySettings(Modules, 1, edtRectangle, ebtTVX30);
        dm->Generator->SetDisplayGeometry(&dm->Composition.Size);
        dm->LoadSpecialFrameFonts(QStringLiteral(PX5_SOURCE_DIR "/gfx"));
        dm->SpecialFrameDrawing->SetClock(clock);
        presenter.Clear();
        // The window is made only after the data module is set up. Its only argument is the
        // program name, so by the start rules no start file is named.
        window = std::make_unique<TfMain>(QStringList{"pixmere5"});
        window->resize(1280, 800);
        window->show();
    }
    // Teardown runs in reverse order. The window goes before the data module, and the special
    // frame drawing gets the system clock back before this fixture's fixed clock is destroyed.
    ~SpotsAndFramesTest() override
    {
        window.reset();
        dm->SpecialFrameDrawing->SetClock(SystemClock());
        dm.reset();
    }

    TComposition &Composition() { return DM->Composition; }
    TSpotListView *Spots() const { return window->findChild<TSpotListView *>("lvSpots"); }
    TPaintBox *Strip() const { return window->findChild<TPaintBox *>("pbFrames"); }
    QScrollBar *StripBar() const { return window->findChild<QScrollBar *>("sbFrames"); }
    QAction *Action(const char *name) const
    {
        return window->findChild<QAction *>(QString::fromLatin1(name));
    }
    // The centre of a row in viewport coordinates, which is where the QTest mouse calls on the
    // viewport place their points.
    QPoint Row(int row) const { return Spots()->visualItemRect(Spots()->topLevelItem(row)).center(); }
    // The operator double-clicks the first spot and confirms the name typed in its editor.
    void RenameFirstSpot(const QString &name)
    {
        // The watcher is set up before the double-click because the editor opens modally; only the
        // watcher's callback can fill it in and confirm it.
        TModalWatcher<TfSpotEdit> edit([name](TfSpotEdit &dialog) {
            Retype(Child<QLineEdit>(dialog, "edName"), name);
            Child<QAction>(dialog, "acOk")->trigger();
            return true;
        });
        // A click, then QTest's double-click, then a release, in the order a real double-click
        // arrives. Handled() then shows the editor opened exactly once.
        QTest::mouseClick(Spots()->viewport(), Qt::LeftButton, {}, Row(0));
        QTest::mouseDClick(Spots()->viewport(), Qt::LeftButton, {}, Row(0));
        QTest::mouseRelease(Spots()->viewport(), Qt::LeftButton, {}, Row(0));
        EXPECT_EQ(edit.Handled(), 1);
    }
    // The point is 20 pixels in from the cell's left edge and 20 down, inside the cell's picture.
    static QPoint Cell(int cell) { return QPoint(FrameCellLeft(cell, CellWidth) + 20, 20); }

    // Frames whose times tell them apart: 100, 200 ...
    void AddFrames(int spot, int frames)
    {
        TSpot &s = Composition().Spots[size_t(spot)];
        for (int i = 0; i < frames; ++i) {
            // Each new frame's time is 100 times its position in the spot, counted on from the
            // frames already there: adding 3 frames to a spot of 2 gives 300, 400 and 500 ms. The
            // shade 20 + 10 * i starts again at 20 on each call.
            TFrm frame(W * H, uint32_t(100 * (s.GetFrameCount() + 1)));
            std::fill(frame.Pixels.begin(), frame.Pixels.end(), uint8_t(20 + 10 * i));
            s.Frames.push_back(std::move(frame));
        }
        // Changes made straight to the composition reach the list only through RefreshSpotList.
        window->RefreshSpotList();
    }
    void SelectRow(int row)
    {
        // The row is scrolled into view first, so the clicked point lies inside the viewport.
        Spots()->scrollToItem(Spots()->topLevelItem(row));
        QTest::mouseClick(Spots()->viewport(), Qt::LeftButton, {}, Row(row));
    }
    QLabel *FrameCount() const
    {
        return window->findChild<QWidget *>("pSpots")->findChild<QLabel *>("lbFrameCount");
    }
    std::vector<int> Times(int spot)
    {
        // Times are kept in hundreds, cut down by integer division: 300 ms reads 3 and 40 ms reads
        // 0.
        std::vector<int> times;
        for (const TFrm &f : Composition().Spots[size_t(spot)].Frames)
            times.push_back(int(f.Time) / 100);
        return times;
    }
    std::vector<int> SelectedFrames(int spot)
    {
        std::vector<int> selected;
        const TSpot &s = Composition().Spots[size_t(spot)];
        for (int i = 0; i < s.GetFrameCount(); ++i)
            if (s.Frames[size_t(i)].Selected)
                selected.push_back(i);
        return selected;
    }
    // Spots of these names, the first one selected.
    void NameSpots(const QStringList &names)
    {
        // Spots are only ever added here, never removed, so a composition that is already longer
        // keeps its extra spots under their old names.
        while (Composition().GetSpotCount() < names.size())
            Composition().AddSpot();
        for (int i = 0; i < names.size(); ++i)
            Composition().Spots[size_t(i)].Name = names[i];
        window->RefreshSpotList();
        SelectRow(0);
    }
    QStringList Names()
    {
        QStringList names;
        for (const TSpot &s : Composition().Spots)
            names << s.Name;
        return names;
    }
    static bool DragImageShown()
    {
        // The drag image is a separate top-level widget named "DragImage", so it is looked for
        // among all of the application's top-level widgets.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == "DragImage" && w->isVisible())
                return true;
        return false;
    }
    // Presses the left button on a cell and holds it until the frames are picked up.
    void PickUp(int cell)
    {
        // The press alone does not pick anything up. SpinUntil keeps events running until the
        // image shows, and the ASSERT fails if it never does.
        QTest::mousePress(Strip(), Qt::LeftButton, {}, Cell(cell));
        ASSERT_TRUE(SpinUntil(DragImageShown)) << "the drag starts 200 ms after the press";
    }
    TfPreview *Preview() const
    {
        return window->findChild<QWidget *>("tbPreview")->findChild<TfPreview *>("fPreview");
    }
    const TRecordedMessage *Last(eMessageKind kind) const
    {
        // Messages are searched from the newest back, so the latest one of the kind is returned,
        // or nullptr when none of that kind was recorded.
        const auto &messages = presenter.Messages();
        for (auto m = messages.rbegin(); m != messages.rend(); ++m)
            if (m->Kind == kind)
                return &*m;
        return nullptr;
    }

    TTempHome home;
    TFixedClock clock;
    TRecordingPresenter presenter;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TfMain> window;
};

// The first column from the left in which the row shows a dark pixel of its number.
int NumberLeft(const QImage &list, const QRect &row)
{
    // Columns form the outer loop, so the first dark pixel found lies in the leftmost column. Rows
    // 5 pixels in from the top and bottom skip the row's edges, and grey below 80 counts as dark.
    // The result is -1 when none of the 72 columns holds a dark pixel.
    for (int x = row.left() + 8; x < row.left() + 80; ++x)
        for (int y = row.top() + 5; y < row.bottom() - 5; ++y)
            if (qGray(list.pixel(x, y)) < 80)
                return x;
    return -1;
}
} // namespace

TEST_F(SpotsAndFramesTest, TheTenthSpotWidensTheNumberColumnOnEveryRow)
{
    // The fixture starts with one spot, so 8 adds make 9 and the next add makes the tenth. The
    // numbers are then expected to move right by one Verdana 22 digit, within a pixel, while the
    // row height stays fixed.
    for (int i = 0; i < 8; ++i)
        Action("acAddSpot")->trigger();
    ASSERT_EQ(Spots()->topLevelItemCount(), 9);
    const QRect second = Spots()->visualItemRect(Spots()->topLevelItem(1));
    const int before = NumberLeft(Spots()->viewport()->grab().toImage(), second);
    Action("acAddSpot")->trigger();
    const int after = NumberLeft(Spots()->viewport()->grab().toImage(), second);
    ASSERT_GT(before, 0);
    EXPECT_NEAR(after - before, QFontMetrics(QFont("Verdana", 22)).horizontalAdvance('9'), 1);
    EXPECT_EQ(Spots()->topLevelItem(9)->text(0), "10");
    EXPECT_EQ(Spots()->visualItemRect(Spots()->topLevelItem(0)).height(), TSpotListView::RowHeight);
    // The new spot is selected, and something to save.
    EXPECT_EQ(Spots()->currentItem(), Spots()->topLevelItem(9));
    EXPECT_TRUE(Composition().IsModified());
}

TEST_F(SpotsAndFramesTest, AtMost512SpotsAndTheLastSpotCannotBeDeleted)
{
    // With only the fixture's single spot, neither deleting nor sorting is offered.
    EXPECT_FALSE(Action("acDeleteSpot")->isEnabled());
    EXPECT_FALSE(Action("acSortSpots")->isEnabled());
    Action("acAddSpot")->trigger();
    EXPECT_TRUE(Action("acDeleteSpot")->isEnabled());

    // Asked first; No keeps the spot.
    Action("acDeleteSpot")->trigger();
    EXPECT_EQ(Composition().GetSpotCount(), 2);
    EXPECT_EQ(Last(eMessageKind::Question)->Text, "Are you sure you want to delete the spot 2 \"Spot 2\"?");
    presenter.Answer(eAnswer::Yes);
    Action("acDeleteSpot")->trigger();
    EXPECT_EQ(Composition().GetSpotCount(), 1);
    EXPECT_FALSE(Action("acDeleteSpot")->isEnabled());

    // Spots up to 511 are added straight to the composition to reach the limit quickly; the list
    // sees them only after RefreshSpotList.
    while (Composition().GetSpotCount() < 511)
        Composition().AddSpot();
    window->RefreshSpotList();
    // The 512th add succeeds without an error. The next one leaves both the count and the list at
    // 512 and reports the limit.
    Action("acAddSpot")->trigger();
    EXPECT_EQ(Composition().GetSpotCount(), 512);
    EXPECT_EQ(Last(eMessageKind::Error), nullptr);
    Action("acAddSpot")->trigger();
    EXPECT_EQ(Composition().GetSpotCount(), 512);
    ASSERT_TRUE(Last(eMessageKind::Error));
    EXPECT_EQ(Last(eMessageKind::Error)->Text, "A composition can have at most 512 spots");
    EXPECT_EQ(Spots()->topLevelItemCount(), 512);
}

// The dragged spot stays the selected one wherever it lands, so the highlight, the strip and the
// next command are all about it.
TEST_F(SpotsAndFramesTest, DraggingARowOntoAnotherMovesItsSpotAndTheSelectionGoesWithIt)
{
    NameSpots({"A", "B", "C"});
    // NameSpots has selected A in row 0. Two moves pass through the middle row before reaching row
    // 2, as a real drag would. The drag is already running while the selection still sits on row
    // 0.
    QTest::mousePress(Spots()->viewport(), Qt::LeftButton, {}, Row(0));
    QTest::mouseMove(Spots()->viewport(), Row(1));
    QTest::mouseMove(Spots()->viewport(), Row(2));
    EXPECT_TRUE(Spots()->IsDragging());
    EXPECT_EQ(Spots()->currentItem(), Spots()->topLevelItem(0)) << "dragging moves no selection";
    QTest::mouseRelease(Spots()->viewport(), Qt::LeftButton, {}, Row(2));
    // Released on row 2, A is taken out and put in at the last place.
    EXPECT_EQ(Names(), (QStringList{"B", "C", "A"}));
    EXPECT_EQ(Spots()->topLevelItem(2)->text(1), "A");
    EXPECT_EQ(Spots()->selectedItems(), QList<QTreeWidgetItem *>{Spots()->topLevelItem(2)});
    EXPECT_EQ(Spots()->currentItem(), Spots()->topLevelItem(2));
    EXPECT_TRUE(Composition().IsModified());

    // To the top: the spot dragged is the one the delete question names.
    QTest::mousePress(Spots()->viewport(), Qt::LeftButton, {}, Row(2));
    QTest::mouseMove(Spots()->viewport(), Row(1));
    QTest::mouseMove(Spots()->viewport(), Row(0));
    QTest::mouseRelease(Spots()->viewport(), Qt::LeftButton, {}, Row(0));
    EXPECT_EQ(Names(), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(Spots()->selectedItems(), QList<QTreeWidgetItem *>{Spots()->topLevelItem(0)});
    // The answer is No, so the question's text can be read while the spot stays.
    presenter.Answer(eAnswer::No);
    Action("acDeleteSpot")->trigger();
    ASSERT_TRUE(Last(eMessageKind::Question));
    EXPECT_EQ(Last(eMessageKind::Question)->Text, "Are you sure you want to delete the spot 1 \"A\"?");

    // Onto itself, with Esc or released outside the list: nothing moves.
    const auto drag = [&](QPoint to, bool escape) {
        QTest::mousePress(Spots()->viewport(), Qt::LeftButton, {}, Row(0));
        QTest::mouseMove(Spots()->viewport(), Row(1));
        QTest::mouseMove(Spots()->viewport(), to);
        if (escape)
            QTest::keyClick(Spots(), Qt::Key_Escape);
        QTest::mouseRelease(Spots()->viewport(), Qt::LeftButton, {}, to);
    };
    drag(Row(0), false);
    drag(Row(2), true);
    drag(QPoint(Row(2).x(), -40), false);
    EXPECT_EQ(Names(), (QStringList{"A", "B", "C"}));
}

TEST_F(SpotsAndFramesTest, MovingAndSortingFollowTheSpot)
{
    // b starts selected. Down moves it to the middle, and the first Up brings it back to the top;
    // the second Up at the top leaves it there. Sorting puts C before a and b, capitals before
    // small letters, as a comparison of character codes would.
    NameSpots({"b", "C", "a"});
    Action("acSpotDown")->trigger();
    EXPECT_EQ(Names(), (QStringList{"C", "b", "a"}));
    EXPECT_EQ(Spots()->currentItem(), Spots()->topLevelItem(1));
    Action("acSpotUp")->trigger();
    Action("acSpotUp")->trigger();
    EXPECT_EQ(Names(), (QStringList{"b", "C", "a"}));
    EXPECT_EQ(Spots()->currentItem(), Spots()->topLevelItem(0));
    Action("acSortSpots")->trigger();
    EXPECT_EQ(Names(), (QStringList{"C", "a", "b"}));
    EXPECT_EQ(Spots()->currentItem(), Spots()->topLevelItem(2)) << "the selection goes with its spot";
    EXPECT_EQ(Spots()->selectedItems(), QList<QTreeWidgetItem *>{Spots()->topLevelItem(2)});
}

TEST_F(SpotsAndFramesTest, EditingASpotShowsItAndMarksTheCompositionChanged)
{
    ASSERT_FALSE(Composition().IsModified());
    // The %s in the name checks that it is stored and shown as typed, not used as a format.
    RenameFirstSpot("Opening 50%s");
    EXPECT_EQ(Composition().Spots[0].Name, "Opening 50%s");
    EXPECT_EQ(Spots()->topLevelItem(0)->text(1), "Opening 50%s");
    // Closing now asks to save; Cancel keeps the window and the work.
    EXPECT_TRUE(Composition().IsModified());
    presenter.Answer(eAnswer::Cancel);
    // close() returns false because the question was answered with Cancel.
    EXPECT_FALSE(window->close());
    ASSERT_TRUE(Last(eMessageKind::Question));
    EXPECT_EQ(Last(eMessageKind::Question)->Text, "Data has been changed. Do you want to save now?");
}

// A name too long for its row is cut with an ellipsis before the frame count, which stays whole.
TEST_F(SpotsAndFramesTest, ALongSpotNameEndsBeforeTheFrameCount)
{
    // Each rename grabs only the first row's rectangle, so both images have the same size and can
    // be compared pixel by pixel.
    const auto rename = [this](const QString &name) {
        RenameFirstSpot(name);
        const QRect row = Spots()->visualItemRect(Spots()->topLevelItem(0));
        return Spots()->viewport()->grab(row).toImage();
    };
    AddFrames(0, 1);
    // An empty name gives a row that shows only the frame count, which serves as the baseline for
    // the comparison.
    const QImage unnamed = rename(QString());
    const QString name = QStringLiteral("Christmas offer in the gallery");
    const QImage named = rename(name);
    ASSERT_EQ(Composition().Spots[0].Name, name);
    ASSERT_EQ(unnamed.size(), named.size());

    // Unnamed, the upper line shows only the frame count right of the middle: where it starts.
    const int upperBottom = named.height() / 2;
    // countLeft starts at the image width, so a row without a count fails the ASSERT below. Dark
    // means grey below 100, scanned from y 10 to half the height and from the middle to 10 pixels
    // before the right edge.
    int countLeft = named.width();
    for (int y = 10; y < upperBottom; ++y)
        for (int x = named.width() / 2; x < named.width() - 10; ++x)
            if (qGray(unnamed.pixel(x, y)) < 100)
                countLeft = std::min(countLeft, x);
    ASSERT_LT(countLeft, named.width() - 20) << "no frame count on the row";
    // The name's pixels: those that differ between the two rows.
    int nameRight = -1;
    // Pixels that are equal in both images belong to the count and the background. The rightmost
    // pixel that differs is where the name and its ellipsis end.
    for (int y = 0; y < named.height(); ++y)
        for (int x = 0; x < named.width(); ++x)
            if (named.pixel(x, y) != unnamed.pixel(x, y))
                nameRight = std::max(nameRight, x);
    SaveScreenshot(Spots(), "spotlist_longname_EN");
    // The name must end more than 2 pixels before the count, and within 40 pixels of it.
    EXPECT_LT(nameRight, countLeft - 2) << "the name runs into \"Frame:1\"";
    EXPECT_GT(nameRight, countLeft - 40) << "the name leaves room it could use";
}

TEST_F(SpotsAndFramesTest, TheStripShowsTheSelectedSpotAndItsTotals)
{
    const QLabel *frames = FrameCount();
    const QLabel *duration = window->findChild<QLabel *>("lbSumOfDuration");
    // Spot 0 gets 12 frames and the new spot 1 gets 3. The label counts all 15 frames across
    // spots, while the duration adds up every frame's time.
    Composition().AddSpot();
    AddFrames(0, 12);
    AddFrames(1, 3);
    EXPECT_EQ(frames->text(), "15");
    // 12 frames of 100 to 1200 ms and 3 of 100 to 300 ms.
    EXPECT_EQ(duration->text(), DurationToStr(7800 + 600));
    SelectRow(0);
    EXPECT_TRUE(Action("acDeleteFrames")->isEnabled());
    // Eight cells of 138 + 5 fit the strip; the scroll bar reaches one past the last full page.
    EXPECT_EQ(StripBar()->maximum(), 12 - FramesPerView(12, Strip()->width(), CellWidth) + 1);
    StripBar()->setValue(StripBar()->maximum());
    SelectRow(1);
    EXPECT_EQ(StripBar()->value(), 0) << "another spot starts at its first frame";
    // All 3 frames of spot 1 fit in one view, which gives a maximum of 1.
    EXPECT_EQ(StripBar()->maximum(), 1);

    // All frames deleted: the range stays at 1 and the strip says so.
    QTest::mouseClick(Strip(), Qt::LeftButton, {}, Cell(0));
    Action("acSelectAllFrames")->trigger();
    presenter.Answer(eAnswer::Yes);
    Action("acDeleteFrames")->trigger();
    EXPECT_EQ(Composition().Spots[1].GetFrameCount(), 0);
    EXPECT_EQ(StripBar()->maximum(), 1);
    EXPECT_FALSE(Action("acDeleteFrames")->isEnabled());
    // The label drops to spot 0's 12 frames, and CurrentSpot becomes -1.
    EXPECT_EQ(frames->text(), "12");
    EXPECT_EQ(Composition().CurrentSpot, -1);
}

TEST_F(SpotsAndFramesTest, ClicksSelectFramesAndShiftPastTheEndStopsAtTheLast)
{
    AddFrames(0, 12);
    SelectRow(0);
    // A plain click selects frame 1 alone, and a Control-click adds frame 3. Selecting a frame
    // also sets the composition's CurrentSpot to that frame's spot.
    QTest::mouseClick(Strip(), Qt::LeftButton, {}, Cell(1));
    QTest::mouseClick(Strip(), Qt::LeftButton, Qt::ControlModifier, Cell(3));
    EXPECT_EQ(SelectedFrames(0), (std::vector<int>{1, 3}));
    EXPECT_EQ(Composition().CurrentSpot, 0);

    // Scrolled to the end, the last counted cell lies past the last frame.
    StripBar()->setValue(StripBar()->maximum());
    const int perView = FramesPerView(12, Strip()->width(), CellWidth);
    // At the end of the scroll range, the last cell in view stands for frame index 12, one past
    // the last frame, 11. With 8 cells in view the value is 5, and the cells stand for frames 5 to
    // 12.
    ASSERT_EQ(StripBar()->value() + perView - 1, 12);
    QTest::mouseClick(Strip(), Qt::LeftButton, {}, Cell(1));
    const int anchor = StripBar()->value() + 1;
    // In that case the anchor is frame 6, and Shift on the last cell, which would be frame 12,
    // selects frames 6 to 11 only.
    QTest::mouseClick(Strip(), Qt::LeftButton, Qt::ShiftModifier, Cell(perView - 1));
    std::vector<int> expected;
    for (int f = anchor; f < 12; ++f)
        expected.push_back(f);
    EXPECT_EQ(SelectedFrames(0), expected);
    EXPECT_FALSE(Composition().IsModified()) << "selecting changes nothing to save";
}

TEST_F(SpotsAndFramesTest, DraggedFramesLandBeforeTheFrameUnderTheArrow)
{
    AddFrames(0, 8);
    SelectRow(0);
    QTest::mouseClick(Strip(), Qt::LeftButton, {}, Cell(0));
    // The frames have times 1 to 8. The click and the Shift-click select the first two, and PickUp
    // lifts both.
    QTest::mouseClick(Strip(), Qt::LeftButton, Qt::ShiftModifier, Cell(1));
    PickUp(0);
    // Two moves, as a real drag makes them. Dropped on cell 5, the frame of time 6, the lifted
    // frames go in just before it. The move also clears the selection.
    QTest::mouseMove(Strip(), Cell(3));
    QTest::mouseMove(Strip(), Cell(5));
    QTest::mouseRelease(Strip(), Qt::LeftButton, {}, Cell(5));
    EXPECT_FALSE(DragImageShown());
    EXPECT_EQ(Times(0), (std::vector<int>{3, 4, 5, 1, 2, 6, 7, 8}));
    EXPECT_TRUE(SelectedFrames(0).empty());
    EXPECT_TRUE(Composition().IsModified());
    // The preview plays the new order.
    EXPECT_EQ(Preview()->findChild<QLabel *>("lbFrameCount")->text(), FormatMessage(225, 8));
}

TEST_F(SpotsAndFramesTest, EscapeOrADropOutsideTheStripMovesNoFrame)
{
    AddFrames(0, 8);
    SelectRow(0);
    QTest::mouseClick(Strip(), Qt::LeftButton, {}, Cell(0));
    PickUp(0);
    QTest::mouseMove(Strip(), Cell(4));
    // Esc ends the drag and hides the image while the button is still held.
    QTest::keyClick(Strip(), Qt::Key_Escape);
    EXPECT_FALSE(DragImageShown());
    QTest::mouseRelease(Strip(), Qt::LeftButton, {}, Cell(4));
    EXPECT_EQ(Times(0), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(SelectedFrames(0), (std::vector<int>{0})) << "the release after Esc is no click";

    // Over the strip and then out of it: the arrow goes, nothing lands.
    PickUp(0);
    QTest::mouseMove(Strip(), Cell(4));
    // 60 pixels above the strip, outside it.
    const QPoint outside(Cell(4).x(), -60);
    QTest::mouseMove(Strip(), outside);
    QTest::mouseRelease(Strip(), Qt::LeftButton, {}, outside);
    EXPECT_EQ(Times(0), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_FALSE(Composition().IsModified());
}

TEST_F(SpotsAndFramesTest, ThePopupActsOnTheFrameItWasOpenedOn)
{
    AddFrames(0, 8);
    TFrm &special = Composition().Spots[0].Frames[2];
    special.SetSpecial(true);
    SelectRow(0);
    auto *popup = window->findChild<QMenu *>("PopupMenu");

    // A right click on a frame outside the selection selects that frame alone and opens the popup.
    // The popup shows the special frame entry only for a special frame.
    QTest::mouseClick(Strip(), Qt::RightButton, {}, Cell(2));
    ASSERT_TRUE(popup->isVisible());
    EXPECT_TRUE(Action("acSetFrameTime")->isVisible());
    EXPECT_TRUE(Action("acEditSpecialFrame")->isVisible());
    EXPECT_EQ(SelectedFrames(0), (std::vector<int>{2}));
    // Counted from the frame before the one clicked, though the menu lies elsewhere.
    Action("acSelectEvenFromCursor")->trigger();
    // The popup is hidden by hand after each action so that it is not left open for the next
    // click.
    popup->hide();
    // With frame 2 clicked, counting starts at frame 1 and takes every second frame.
    EXPECT_EQ(SelectedFrames(0), (std::vector<int>{1, 3, 5, 7}));

    QTest::mouseClick(Strip(), Qt::RightButton, {}, Cell(5));
    EXPECT_FALSE(Action("acEditSpecialFrame")->isVisible());
    EXPECT_EQ(SelectedFrames(0), (std::vector<int>{1, 3, 5, 7})) << "a click into the selection keeps it";
    // acSelectOdd gives indices 0, 2, 4 and 6, which are the odd frames when counted from one.
    Action("acSelectOdd")->trigger();
    popup->hide();
    EXPECT_EQ(SelectedFrames(0), (std::vector<int>{0, 2, 4, 6}));

    // The middle button deletes the frame under it alone, after the question.
    presenter.Answer(eAnswer::Yes);
    // The middle button deletes only frame 7, the one of time 8, although frames 0, 2, 4 and 6 are
    // selected.
    QTest::mouseClick(Strip(), Qt::MiddleButton, {}, Cell(7));
    // The special frame shows at least 500 ms.
    EXPECT_EQ(Times(0), (std::vector<int>{1, 2, 5, 4, 5, 6, 7}));
    EXPECT_TRUE(Composition().IsModified());
}

TEST_F(SpotsAndFramesTest, FrameTimeAndDuplicatesAreChangesToSave)
{
    AddFrames(0, 4);
    SelectRow(0);
    QTest::mouseClick(Strip(), Qt::LeftButton, {}, Cell(1));
    // Frames 1 and 2, of 200 and 300 ms, are selected.
    QTest::mouseClick(Strip(), Qt::LeftButton, Qt::ShiftModifier, Cell(2));
    int shownTime = 0;
    TModalWatcher<TfFrameTime> time([&](TfFrameTime &dialog) {
        shownTime = Child<QLineEdit>(dialog, "edTime")->text().toInt();
        Retype(Child<QLineEdit>(dialog, "edTime"), "40");
        Child<QAction>(dialog, "acOk")->trigger();
        return true;
    });
    Action("acSetFrameTime")->trigger();
    EXPECT_EQ(shownTime, 300) << "the longest of the selected frames";
    // The dialog opens with 300, the larger time of the two. The 40 typed goes to both frames,
    // which read 0 in hundreds.
    EXPECT_EQ(Times(0), (std::vector<int>{1, 0, 0, 4}));
    EXPECT_EQ(Composition().Spots[0].Frames[1].Time, 40u);
    EXPECT_TRUE(Composition().IsModified());

    // The modified flag is cleared so that the duplicating alone must set it again.
    Composition().Spots[0].ClearModified();
    Action("acDuplicateSelectedFrames")->trigger();
    // The two selected frames are appended as unselected copies at the end, taking the spot from 4
    // frames to 6.
    ASSERT_EQ(Composition().Spots[0].GetFrameCount(), 6);
    EXPECT_EQ(Composition().Spots[0].Frames[5].Time, 40u);
    EXPECT_FALSE(Composition().Spots[0].Frames[5].Selected);
    EXPECT_TRUE(Composition().IsModified());
    EXPECT_EQ(FrameCount()->text(), "6");

    // Past 65535 frames nothing is duplicated, and the operator is told.
    TSpot &full = Composition().Spots[0];
    // The resize adds frames after the first six, and frames 1 and 2 stay selected. Duplicating
    // them would make 65536 frames, past 65535, so the spot stays at 65534 and warning 379 is
    // shown.
    full.Frames.resize(65534);
    window->RefreshSpotList();
    Action("acDuplicateSelectedFrames")->trigger();
    EXPECT_EQ(full.GetFrameCount(), 65534);
    ASSERT_TRUE(Last(eMessageKind::Warning));
    EXPECT_EQ(Last(eMessageKind::Warning)->Text, LngMessages[379]);
}

TEST_F(SpotsAndFramesTest, SpecialFramesKeepTheStripRepaintingWhileTheyAreShown)
{
    AddFrames(0, 3);
    Composition().AddSpot();
    AddFrames(1, 2);
    // Frame 1 of spot 0 is special and shows the time at size 1; spot 1 has no special frame.
    TFrm &special = Composition().Spots[0].Frames[1];
    special.SetSpecial(true);
    special.SpecialFrame->TimeShown = 1;
    special.SpecialFrame->TimeSize = 1;
    const auto *timer = window->findChild<QTimer *>("FramesTimer");
    SelectRow(0);
    // The grab paints the strip with spot 0 in view, and after that the frames timer is running.
    const QImage shown = Strip()->grab().toImage();
    EXPECT_TRUE(timer->isActive());
    // The time is drawn over the frame's own pixels, inside the cell only.
    const auto lit = [&](int cell) {
        int n = 0;
        for (int y = 10; y < 10 + H; ++y)
            for (int x = FrameCellLeft(cell, CellWidth) + 5; x < FrameCellLeft(cell, CellWidth) + 5 + W; ++x)
                n += qGray(shown.pixel(x, y)) > 200;
        return n;
    };
    EXPECT_EQ(lit(0), 0);
    EXPECT_GT(lit(1), 0);
    // After switching to spot 1 and painting again, no special frame is in view, and the timer is
    // expected to have stopped.
    SelectRow(1);
    Strip()->grab();
    EXPECT_FALSE(timer->isActive());
}

TEST_F(SpotsAndFramesTest, ADoubleClickOnASpecialFrameEditsIt)
{
    AddFrames(0, 4);
    Composition().Spots[0].Frames[2].SetSpecial(true);
    Composition().Spots[0].Frames[2].SpecialFrame->TimeShown = 1;
    SelectRow(0);
    bool confirm = true;
    // The callback ticks cbDateShow and then confirms or cancels according to confirm, which is
    // read each time the dialog opens.
    TModalWatcher<TfSpecialFrameAdvanced> editor([&](TfSpecialFrameAdvanced &dialog) {
        Child<QCheckBox>(dialog, "cbDateShow")->click();
        Child<QAction>(dialog, confirm ? "acOk" : "acCancel")->trigger();
        return true;
    });
    const auto doubleClick = [&](int cell) {
        QTest::mouseClick(Strip(), Qt::LeftButton, {}, Cell(cell));
        QTest::mouseDClick(Strip(), Qt::LeftButton, {}, Cell(cell));
        QTest::mouseRelease(Strip(), Qt::LeftButton, {}, Cell(cell));
    };
    doubleClick(1);
    // A double-click on plain frame 1 opens no editor.
    EXPECT_EQ(editor.Handled(), 0) << "a plain frame has nothing to edit";

    confirm = false;
    doubleClick(2);
    EXPECT_EQ(editor.Handled(), 1);
    // Cancel leaves DateShown at 0 and the composition unchanged.
    EXPECT_EQ(Composition().Spots[0].Frames[2].SpecialFrame->DateShown, 0);
    EXPECT_FALSE(Composition().IsModified());

    confirm = true;
    doubleClick(2);
    EXPECT_EQ(editor.Handled(), 2);
    const TFrm &edited = Composition().Spots[0].Frames[2];
    // OK stores the date, keeps the time shown, and leaves the frame's pixels fitting the
    // display's W * H.
    EXPECT_NE(edited.SpecialFrame->DateShown, 0);
    EXPECT_EQ(edited.SpecialFrame->TimeShown, 1);
    EXPECT_TRUE(edited.PixelsFit(W * H));
    EXPECT_TRUE(Composition().IsModified());
}

TEST_F(SpotsAndFramesTest, ThePreviewPlaysOnWhileSpotsAreAddedAndDeleted)
{
    AddFrames(0, 5);
    SelectRow(0);
    // The preview plays spot 0's 5 frames. Each 2 ms wait lets events run between the changes to
    // the spot list.
    Action("acPreview")->trigger();
    ASSERT_TRUE(Preview()->IsPlaying());
    for (int i = 0; i < 20; ++i) {
        Action("acAddSpot")->trigger();
        QTest::qWait(2);
    }
    SelectRow(3);
    for (int i = 0; i < 5; ++i) {
        presenter.Answer(eAnswer::Yes);
        Action("acDeleteSpot")->trigger();
        QTest::qWait(2);
    }
    // 1 + 20 - 5 = 16 spots.
    EXPECT_EQ(Composition().GetSpotCount(), 16);
    SelectRow(0);
    EXPECT_TRUE(Preview()->IsPlaying());
    // Selecting spot 0 again, the preview still plays its 5 frames.
    EXPECT_EQ(Preview()->findChild<QLabel *>("lbFrameCount")->text(), FormatMessage(225, 5));
}

namespace {
// Answers the folder picker with the folder given.
bool ChooseFolder(QFileDialog &dialog, const QString &folder)
{
    // setDirectory points the dialog at the folder. accept is called through QDialog, where it is
    // public.
    dialog.setDirectory(folder);
    static_cast<QDialog &>(dialog).accept();
    return true;
}
} // namespace

TEST_F(SpotsAndFramesTest, ExportBySpotWritesAFolderForEachSpotInsideTheChosenOne)
{
    Composition().Spots[0].Name = "Intro";
    AddFrames(0, 3);
    Composition().AddSpot();
    // The name "50%/x" becomes the folder "[002] 50%x": the spot's number in three digits in
    // brackets, and the slash dropped.
    Composition().Spots[1].Name = "50%/x";
    AddFrames(1, 2);
    const QString folder = home.Path() + "/export";
    QDir().mkpath(folder);
    QString startedIn;
    // Only the directory the picker first opens in is recorded, before ChooseFolder changes it.
    TModalWatcher<QFileDialog> picker([&](QFileDialog &d) {
        if (startedIn.isEmpty())
            startedIn = d.directory().absolutePath();
        return ChooseFolder(d, folder);
    });
    Action("acExportBySpot")->trigger();
    ASSERT_EQ(picker.Handled(), 1);
    EXPECT_EQ(startedIn, QDir(DM->DocumentsDir).absolutePath()) << "not the folder the program started in";
    EXPECT_EQ(Last(eMessageKind::Info)->Text, "Operation successful");
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{"[001] Intro", "[002] 50%x"}));
    // Picture numbers run on across spots. Intro's 3 frames are 1.bmp to 3.bmp, so the second
    // spot's folder holds 4.bmp and 5.bmp.
    EXPECT_EQ(QDir(folder + "/[002] 50%x").entryList(QDir::Files), (QStringList{"4.bmp", "5.bmp"}));
    QImage picture(folder + "/[001] Intro/2.bmp");
    ASSERT_EQ(picture.size(), QSize(W, H));
    // Intro's second frame has the shade 20 + 10 * 1 = 30, read back here as the red of a pixel.
    EXPECT_EQ(qRed(picture.pixel(3, 3)), 30);
}

TEST_F(SpotsAndFramesTest, ExportIntoAFolderThatCannotBeWrittenNamesTheFile)
{
    AddFrames(0, 2);
    QString folder = home.Path() + "/locked";
    QDir().mkpath(folder);
    // The owner may read and enter the folder but not write in it.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (QFile probe(folder + "/probe"); probe.open(QIODevice::WriteOnly)) {
        // Permissions do not hold the superuser back; a folder standing where the first picture
        // goes does. (Not a folder of the kernel's: the file dialog reads what it lists, and a
        // read of /proc/kmsg waits for the kernel's next message.)
        probe.remove();
        QDir().mkpath(folder + "/1.bmp");
    }
    TModalWatcher<QFileDialog> picker([&](QFileDialog &d) { return ChooseFolder(d, folder); });
    Action("acExport")->trigger();
    ASSERT_TRUE(Last(eMessageKind::Error));
    const QString told = Last(eMessageKind::Error)->Text;
    // The path of the first picture comes first, then a line break, then the reason on the
    // following line.
    EXPECT_TRUE(told.startsWith("The file " + QDir(folder).filePath("1.bmp") + " could not be written\n"))
        << told.toStdString();
    EXPECT_FALSE(told.section('\n', 1).isEmpty()) << "and why";
    EXPECT_EQ(Last(eMessageKind::Info), nullptr) << "no success after a failure";
    // Write access is given back to the owner.
    QFile::setPermissions(home.Path() + "/locked",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // Without frames nothing is asked.
    presenter.Clear();
    Composition().Spots[0].Frames.clear();
    Action("acExport")->trigger();
    // Handled stays at 1, so with no frames the folder picker never opened.
    EXPECT_EQ(picker.Handled(), 1);
    EXPECT_EQ(Last(eMessageKind::Info)->Text, "No frames - no frames for export");
}

namespace {
// The files below the folder but the small disk's filler, by their paths inside it, with their
// bytes.
std::map<QString, QByteArray> FilesBelow(const QString &folder)
{
    // Files are keyed by their path relative to the folder, so the maps from two runs compare
    // directly. Hidden files are included; files that cannot be opened are left out.
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (it.fileName() != "filler" && file.open(QIODevice::ReadOnly))
            files[QDir(folder).relativeFilePath(file.fileName())] = file.readAll();
    }
    return files;
}

// "1.bmp 12342, 2.bmp 12342, ..."
std::string Sizes(const std::map<QString, QByteArray> &files)
{
    // One readable line for the failure output when two maps differ.
    QStringList sizes;
    for (const auto &[name, bytes] : files)
        sizes << name + ' ' + QString::number(bytes.size());
    return sizes.join(", ").toStdString();
}
} // namespace

TEST_F(SpotsAndFramesTest, AnExportOntoAFullDiskStopsAtItsFirstPictureKeepsTheEarlierOnesAndSaysWhy)
{
    // 128 x 32 pixels: each picture takes more than three pages of the disk.
    Composition().SetDisplaySettings(Modules, 4, edtRectangle, ebtTVX30);
    DM->Generator->SetDisplayGeometry(&Composition().Size);
    // 128 x 32 = 4096 pixels.
    const int pixels = Composition().Size.PixelCount();
    Composition().Spots[0].Name = "Intro";
    Composition().AddSpot();
    Composition().Spots[1].Name = "Main";
    const auto paint = [&](int shade) {
        for (TSpot &spot : Composition().Spots) {
            spot.Frames.clear();
            for (int i = 0; i < 3; ++i)
                spot.Frames.emplace_back(pixels, 100).Pixels.assign(size_t(pixels) * 3, uint8_t(shade + i));
        }
        window->RefreshSpotList();
    };
    const struct
    {
        const char *what;
        const char *action;
        int pagesLeft;
        QString first;
    } cases[] = {
        {"all at once, the disk full", "acExport", 0, "1.bmp"},
        {"all at once, a page left", "acExport", 1, "1.bmp"},
        {"by spot, the disk full", "acExportBySpot", 0, "[001] Intro/1.bmp"},
        {"by spot, a page left", "acExportBySpot", 1, "[001] Intro/1.bmp"},
    };
    // Each case mounts its own small disk in small1 to small4, so one case's full disk does not
    // affect the next. A disk that cannot be mounted skips the rest of the test and gives the
    // reason.
    int disks = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = home.Path() + QStringLiteral("/small%1").arg(++disks);
        TSmallDisk disk(folder);
        if (!disk.Mounted())
            GTEST_SKIP() << disk.Reason().toStdString();
        TModalWatcher<QFileDialog> picker([&](QFileDialog &d) { return ChooseFolder(d, folder); });
        // Shade 10 first: 2 spots of 3 frames each give the 6 pictures.
        paint(10);
        presenter.Clear();
        Action(c.action)->trigger();
        ASSERT_TRUE(Last(eMessageKind::Info));
        ASSERT_EQ(Last(eMessageKind::Info)->Text, "Operation successful");
        const std::map<QString, QByteArray> earlier = FilesBelow(folder);
        ASSERT_EQ(earlier.size(), 6u);

        // Filled until 0 or 1 page is left. Shade 90 makes the second export's pixels differ from
        // the first, so any picture that was overwritten would show in the comparison.
        disk.Fill(c.pagesLeft);
        paint(90);
        presenter.Clear();
        Action(c.action)->trigger();
        EXPECT_EQ(Last(eMessageKind::Info), nullptr) << "no success after a failure";
        const TRecordedMessage *told = Last(eMessageKind::Error);
        EXPECT_NE(told, nullptr);
        if (told)
            EXPECT_EQ(told->Text.toStdString(), ("The file " + QDir(folder).filePath(c.first) +
                                                 " could not be written\nNo space left on device")
                                                    .toStdString());
        const std::map<QString, QByteArray> after = FilesBelow(folder);
        EXPECT_EQ(Sizes(after), Sizes(earlier));
        EXPECT_TRUE(after == earlier) << "every earlier picture whole, and nothing else";
        // The picker opens once for each export, 2 times in all.
        EXPECT_EQ(picker.Handled(), 2);
    }
}

TEST_F(SpotsAndFramesTest, EachExportedPictureIsSyncedBeforeItTakesItsNameAndItsFolderAfter)
{
    NameSpots({"Intro", "Main"});
    AddFrames(0, 1);
    AddFrames(1, 1);
    const QString folder = home.Path() + "/export";
    QDir().mkpath(folder);
    TModalWatcher<QFileDialog> picker([&](QFileDialog &d) { return ChooseFolder(d, folder); });
    std::vector<std::string> synced;
    // The observer records each synced path relative to the export folder, where "." is the export
    // folder itself.
    SetSyncObserver(
        [&](const QString &path) { synced.push_back(QDir(folder).relativeFilePath(path).toStdString()); });
    Action("acExport")->trigger();
    // A spot's new folder is made lasting too: the folder it stands in is synced.
    Action("acExportBySpot")->trigger();
    // The observer is cleared so that no later sync reaches this test's captured vector.
    SetSyncObserver(nullptr);
    // For acExport each picture is synced and then the folder after the picture takes its name.
    // For acExportBySpot the export folder is synced once a spot's folder is made, then the
    // picture, then the spot's folder. Main's picture is 2.bmp because the numbers run on from
    // Intro's one frame.
    EXPECT_EQ(synced, (std::vector<std::string>{"1.bmp", ".", "2.bmp", ".", ".", "[001] Intro/1.bmp",
                                                "[001] Intro", ".", "[002] Main/2.bmp", "[002] Main"}));
    EXPECT_EQ(Last(eMessageKind::Info)->Text, "Operation successful");
    EXPECT_EQ(Last(eMessageKind::Error), nullptr);
}

TEST_F(SpotsAndFramesTest, Screenshots)
{
    if (qEnvironmentVariableIsEmpty("PX5_SCREENSHOTS"))
        GTEST_SKIP() << "screenshots are taken when PX5_SCREENSHOTS names a folder";
    Composition().Spots[0].Name = "Intro";
    AddFrames(0, 12);
    for (const char *name : {"Morning news", "Prices"}) {
        Composition().AddSpot();
        Composition().Spots.back().Name = name;
        AddFrames(Composition().GetSpotCount() - 1, 4);
    }
    // Spot 1 is set to repeat 3 times, so the screenshots show a repeat count.
    Composition().Spots[1].RepeatCount = 3;
    for (int f : {2, 5}) {
        TFrm &special = Composition().Spots[0].Frames[size_t(f)];
        special.SetSpecial(true);
        special.SpecialFrame->TimeShown = 1;
        special.SpecialFrame->TimeSize = 1;
        // Frames 2 and 5 are special and show the time at size 1, 40 pixels in.
        special.SpecialFrame->TimeX = 40;
    }
    window->RefreshSpotList();
    SelectRow(0);
    // Frames 3 and 4 are selected, and the drag further down lifts them.
    QTest::mouseClick(Strip(), Qt::LeftButton, {}, Cell(3));
    QTest::mouseClick(Strip(), Qt::LeftButton, Qt::ControlModifier, Cell(4));
    // Language entry 1 is chosen and then entry 0. Each screenshot is named after the language
    // code the switch sets.
    for (int language : {1, 0}) {
        window->findChild<QMenu *>("mLanguage")->actions()[language]->trigger();
        SaveScreenshot(window.get(), "spots_strip_" + DM->AppSettings.LanguageCode);
    }
    // The weekly mode's spot panel is shot, then auto mode comes back for the strip shots.
    Action("acModeWeek")->trigger();
    SaveScreenshot(window->findChild<QWidget *>("pSpots"), "spots_weekly");
    Action("acModeAuto")->trigger();
    PickUp(3);
    QTest::mouseMove(Strip(), Cell(6));
    SaveScreenshot(window->findChild<QWidget *>("scbFrames"), "strip_dragging");
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == "DragImage")
            SaveScreenshot(w, "strip_drag_image");
    // Esc and then the release end the drag, so no frame moves before the popup is opened.
    QTest::keyClick(Strip(), Qt::Key_Escape);
    QTest::mouseRelease(Strip(), Qt::LeftButton, {}, Cell(6));
    QTest::mouseClick(Strip(), Qt::RightButton, {}, Cell(2));
    auto *popup = window->findChild<QMenu *>("PopupMenu");
    SaveScreenshot(popup, "strip_popup");
    popup->hide();
    // The new spot has no frames and stands in row 3, so selecting it shows the empty strip.
    Composition().AddSpot();
    window->RefreshSpotList();
    SelectRow(3);
    SaveScreenshot(window->findChild<QWidget *>("scbFrames"), "strip_no_frames");
}

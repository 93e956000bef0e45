// The rules of the spot list and the frames strip, and the export of frames to bitmap files,
// without a window.

#include "core/Ulngmessages.h"
#include "core/Utcomposition.h"
#include "generation/Uteffectgenerator.h"
#include "tests/support/TFfmpegTool.h"
#include "ui/logic/Uframeexport.h"
#include "ui/logic/Uframesstrip.h"
#include "ui/logic/Uspotlist.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// A spot whose frame i shows time i, so the order of the frames can be read back.
TSpot NumberedSpot(int frames)
{
    TSpot spot;
    for (int i = 0; i < frames; ++i)
        spot.Frames.emplace_back(1, uint32_t(i));
    return spot;
}

std::vector<int> Order(const TSpot &spot)
{
    std::vector<int> order;
    for (const TFrm &f : spot.Frames)
        order.push_back(int(f.Time));
    return order;
}

std::vector<int> Selected(const TSpot &spot)
{
    std::vector<int> selected;
    for (int i = 0; i < spot.GetFrameCount(); ++i)
        if (spot.Frames[size_t(i)].Selected)
            selected.push_back(i);
    return selected;
}

void Select(TSpot &spot, std::initializer_list<int> frames)
{
    spot.SelectAllFrames(false);
    for (int f : frames)
        spot.Frames[size_t(f)].Selected = true;
}
} // namespace

TEST(FramesStripRules, CellGeometry)
{
    for (const auto &[n, digits] : std::vector<std::pair<unsigned, int>>{{0, 0}, {9, 1}, {10, 2}, {65535, 5}})
        EXPECT_EQ(DecimalDigits(n), digits) << n;
    // A strip 1000 pixels wide with cells of 60 counts 15 cells; the fifteenth starts at 985.
    EXPECT_EQ(FramesPerView(100, 1000, 60), 15);
    EXPECT_EQ(FrameCellLeft(14, 60), 985);
    EXPECT_EQ(FramesPerView(3, 1000, 60), 3);
    EXPECT_EQ(FramesScrollMaximum(0, 0), 1);
    EXPECT_EQ(FramesScrollMaximum(100, 15), 86);
    for (const auto &[x, cell] : std::vector<std::pair<int, int>>{{0, 0}, {74, 0}, {75, 1}, {985, 14}})
        EXPECT_EQ(FrameCellAt(x, 60), cell) << x;
    EXPECT_EQ(FrameCellWidthText(9), "999999");
    EXPECT_EQ(FrameCellWidthText(65535), "9999999999");
    // A display 96 pixels wide: 106 wins over a narrower text.
    EXPECT_EQ(FrameCellWidthFor(96, 80), 106);
    EXPECT_EQ(FrameCellWidthFor(16, 80), 80);
}

TEST(FramesStripRules, PickedUpFramesLeaveTheirCellsToTheFollowingOnes)
{
    TSpot spot = NumberedSpot(10);
    Select(spot, {2, 3});
    EXPECT_EQ(VisibleFrames(spot, 1, 4, false), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(VisibleFrames(spot, 1, 4, true), (std::vector<int>{1, 4, 5, 6}));
    EXPECT_EQ(VisibleFrames(spot, 8, 4, false), (std::vector<int>{8, 9}));
}

TEST(FramesStripRules, ClicksSelectFrames)
{
    TSpot spot = NumberedSpot(6);
    EXPECT_TRUE(ClickFrame(spot, 1, false, false));
    EXPECT_TRUE(ClickFrame(spot, 3, false, true));
    EXPECT_EQ(Selected(spot), (std::vector<int>{1, 3}));
    EXPECT_EQ(spot.SelectionAnchor, 3);
    // Ctrl flips a selected frame off; a plain click selects only the clicked one.
    ClickFrame(spot, 1, false, true);
    EXPECT_EQ(Selected(spot), (std::vector<int>{3}));
    ClickFrame(spot, 0, false, false);
    EXPECT_EQ(Selected(spot), (std::vector<int>{0}));

    // Shift past the end selects up to the last frame, adds to the selection, keeps the anchor.
    ClickFrame(spot, 4, false, false);
    EXPECT_FALSE(ClickFrame(spot, 9, true, false));
    EXPECT_EQ(Selected(spot), (std::vector<int>{4, 5}));
    EXPECT_EQ(spot.SelectionAnchor, 4);
    ClickFrame(spot, 1, true, false);
    EXPECT_EQ(Selected(spot), (std::vector<int>{1, 2, 3, 4, 5}));

    // A plain click past the end only clears.
    EXPECT_FALSE(ClickFrame(spot, 7, false, false));
    EXPECT_TRUE(Selected(spot).empty());

    // The right button keeps a selection it falls into and replaces one it misses.
    Select(spot, {1, 2});
    ContextClickFrame(spot, 2);
    EXPECT_EQ(Selected(spot), (std::vector<int>{1, 2}));
    ContextClickFrame(spot, 4);
    EXPECT_EQ(Selected(spot), (std::vector<int>{4}));
    EXPECT_EQ(spot.SelectionAnchor, 4);
}

TEST(FramesStripRules, OddAndEvenSelections)
{
    struct Case
    {
        eFrameParity parity;
        int p;
        std::vector<int> selected;
    };
    const Case cases[] = {
        {efpOdd, 4, {0, 2, 4, 6}},            // frames numbered 1, 3, 5 ...
        {efpEven, 4, {1, 3, 5}},              // 2, 4, 6 ...
        {efpEvenFromCursor, 0, {1, 3, 5}},    // the pointer over the first frame: 2, 4, 6 ...
        {efpOddFromCursor, 3, {0, 3, 5}},     // the frame under the pointer and every second after it
        {efpEvenFromCursor, 3, {0, 2, 4, 6}}, // counted from the frame before the pointer
        {efpOddFromCursor, 9, {0}},           // past the last frame: nothing changes
    };
    for (const Case &c : cases) {
        TSpot spot = NumberedSpot(7);
        Select(spot, {0});
        SelectFramesByParity(spot, c.parity, c.p);
        EXPECT_EQ(Selected(spot), c.selected) << int(c.parity) << " at " << c.p;
    }
}

TEST(FramesStripRules, DraggedFramesLandBeforeTheFrameTheArrowPointsAt)
{
    struct Case
    {
        std::vector<int> selected;
        int before;
        std::vector<int> order;
        bool changed;
    };
    const Case cases[] = {
        {{0, 1}, 5, {2, 3, 4, 0, 1, 5}, true},  {{3, 4, 5}, 1, {0, 3, 4, 5, 1, 2}, true},
        {{1, 4}, 3, {0, 2, 1, 4, 3, 5}, true},  {{4, 5}, 8, {0, 1, 2, 3, 4, 5}, false},
        {{2, 3}, 2, {0, 1, 2, 3, 4, 5}, false}, {{2, 3}, 3, {0, 1, 2, 3, 4, 5}, false},
        {{}, 2, {0, 1, 2, 3, 4, 5}, false},
    };
    for (const Case &c : cases) {
        TSpot spot = NumberedSpot(6);
        spot.SelectAllFrames(false);
        for (int f : c.selected)
            spot.Frames[size_t(f)].Selected = true;
        EXPECT_EQ(MoveSelectedFrames(spot, c.before), c.changed) << c.before;
        EXPECT_EQ(Order(spot), c.order) << c.before;
        EXPECT_TRUE(Selected(spot).empty());
    }
    // The last three of ten dropped before cell 8 go to the end.
    TSpot ten = NumberedSpot(10);
    Select(ten, {7, 8, 9});
    MoveSelectedFrames(ten, 8);
    EXPECT_EQ(Order(ten), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    Select(ten, {0});
    MoveSelectedFrames(ten, 8);
    EXPECT_EQ(Order(ten), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 0, 8, 9}));
}

TEST(FramesStripRules, DropIndexAndScrollingOfADrag)
{
    // Ten counted cells of 60: the arrow goes up to the gap before the ninth.
    EXPECT_EQ(DragDropIndex(FrameCellLeft(8, 60) + 10, 60, 10, -1), 8);
    EXPECT_EQ(DragDropIndex(FrameCellLeft(9, 60) + 10, 60, 10, 8), 8);
    EXPECT_EQ(DragDropIndex(FrameCellLeft(9, 60) + 10, 60, 10, -1), -1);
    struct Case
    {
        int x, position, step;
    };
    for (const Case c : {Case{19, 3, -1}, Case{19, 0, 0}, Case{20, 3, 0}, Case{981, 3, 1}, Case{981, 5, 0}})
        EXPECT_EQ(DragScrollStep(c.x, 1000, c.position, 5), c.step) << c.x << ", " << c.position;
}

TEST(SpotListRules, RowTextsByMode)
{
    LngMessages[211] = "repeats";
    LngMessages[48] = "Monday";
    LngMessages[50] = "Wednesday";
    TSpot spot;
    spot.Name = "Intro";
    spot.RepeatCount = 3;
    spot.Day = 2;
    spot.Hour = 7;
    spot.Minute = 5;
    spot.Frames.emplace_back(1, 1500);
    spot.Frames.emplace_back(1, 61000);
    const TSpotRow row = SpotRow(spot, 9);
    EXPECT_EQ(row.Texts[TSpotRow::Number], "10");
    EXPECT_EQ(row.Texts[TSpotRow::FrameCount], "2");
    struct Case
    {
        uint8_t mode;
        const char *time, *repeat;
    };
    for (const Case c : {Case{ecmAutomatic, "01:02:0500", "repeats: 3"}, Case{ecmDaily, "07:05", ""},
                         Case{ecmWeekly, "Wednesday, 07:05", ""}, Case{ecmManual2, "01:02:0500", ""}}) {
        EXPECT_EQ(SpotRowTimeText(row, c.mode), c.time) << int(c.mode);
        EXPECT_EQ(SpotRowRepeatText(row, c.mode), c.repeat) << int(c.mode);
    }
}

TEST(SpotListRules, AddingDeletingAndTheNumberColumn)
{
    TComposition composition;
    composition.AddSpot();
    EXPECT_FALSE(SpotActionsEnabled(composition));
    EXPECT_EQ(SpotDigits(composition), 1);
    while (composition.GetSpotCount() < 10)
        composition.AddSpot();
    EXPECT_TRUE(SpotActionsEnabled(composition));
    EXPECT_EQ(SpotDigits(composition), 2);
    while (composition.GetSpotCount() < MaxSpotCount) {
        EXPECT_TRUE(CanAddSpot(composition));
        composition.AddSpot();
    }
    EXPECT_FALSE(CanAddSpot(composition));
}

TEST(FrameExportRules, NamesAreBuiltFromTheirPartsAndStayInTheFolder)
{
    struct Case
    {
        const char *name, *folder;
    };
    for (const Case c :
         {Case{"  Intro ", "[001] Intro"}, Case{"50%/x", "[001] 50%x"}, Case{"%s%n%d", "[001] %s%n%d"},
          Case{"../../etc", "[001] etc"}, Case{"a\\b\tc\nd", "[001] abcd"}, Case{"..", "[001]"},
          Case{"/", "[001]"}, Case{". hidden", "[001] hidden"}}) {
        EXPECT_EQ(SpotExportFolderName(1, QString::fromUtf8(c.name)), c.folder) << c.name;
        EXPECT_FALSE(SafeFolderName(c.name).contains('/'));
    }
    EXPECT_EQ(SpotExportFolderName(12, "%1 %2"), "[012] %1 %2");
    EXPECT_EQ(FrameExportFileName(4, 2), "04.bmp");
    EXPECT_EQ(FrameExportFileName(101, 1), "101.bmp");
    EXPECT_EQ(FrameExportFileName(7, 0), "7.bmp");
}

namespace {
class FrameExportTest : public testing::Test
{
protected:
    static constexpr int W = 5, H = 3;
    FrameExportTest()
    {
        composition.Size.PixelWidth = W;
        composition.Size.PixelHeight = H;
    }
    // A spot of frames whose every byte differs from frame to frame.
    void AddSpot(const QString &name, int frames)
    {
        composition.AddSpot();
        TSpot &spot = composition.Spots.back();
        spot.Name = name;
        for (int i = 0; i < frames; ++i) {
            TFrm frame(W * H, 40);
            for (size_t b = 0; b < frame.Pixels.size(); ++b)
                frame.Pixels[b] = uint8_t(seed * 37 + b * 11);
            ++seed;
            spot.Frames.push_back(std::move(frame));
        }
    }
    QString Folder() const { return dir.path(); }

    int seed = 1;
    QTemporaryDir dir;
    TComposition composition;
    TEffectGenerator generator;
};
} // namespace

TEST_F(FrameExportTest, BySpotWritesAFolderForEachSpotWithThePixelsOfEveryFrame)
{
    AddSpot("Intro", 3);
    AddSpot("Main", 12);
    const TFrameExportResult result = ExportFramesToFolders(composition, generator, Folder(), true);
    EXPECT_EQ(result.Status, TFrameExportResult::Done);
    EXPECT_EQ(result.Written, 15);
    EXPECT_EQ(QDir(Folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{"[001] Intro", "[002] Main"}));
    EXPECT_EQ(QDir(Folder() + "/[001] Intro").entryList(QDir::Files),
              (QStringList{"1.bmp", "2.bmp", "3.bmp"}));
    const QStringList main = QDir(Folder() + "/[002] Main").entryList(QDir::Files);
    ASSERT_EQ(main.size(), 12);
    EXPECT_EQ(main.first(), "04.bmp");
    EXPECT_EQ(main.last(), "15.bmp");

    // Read by a tool no one here wrote: 24 bits a pixel, and the frame's pixels exactly.
    struct Check
    {
        QString file;
        const TFrm &frame;
    };
    for (const Check &c : {Check{"/[001] Intro/1.bmp", composition.Spots[0].Frames[0]},
                           Check{"/[002] Main/15.bmp", composition.Spots[1].Frames[11]}}) {
        QFile file(Folder() + c.file);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray header = file.read(30);
        EXPECT_TRUE(header.startsWith("BM"));
        EXPECT_EQ(uint8_t(header[28]), 24) << "bits a pixel";
        const QByteArray decoded = DecodeToBgr24(Folder() + c.file);
        EXPECT_EQ(decoded, QByteArray(reinterpret_cast<const char *>(c.frame.Pixels.data()),
                                      qsizetype(c.frame.Pixels.size())))
            << c.file.toStdString();
    }
}

TEST_F(FrameExportTest, IntoOneFolderTheNumbersRunOverAllSpotsAndUnfitFramesKeepTheirNumber)
{
    AddSpot("Intro", 3);
    AddSpot("50%/x", 8);
    // A frame read from a file of another display size cannot become a picture of this one.
    composition.Spots[0].Frames[1].Pixels.resize(3);
    const TFrameExportResult result = ExportFramesToFolders(composition, generator, Folder(), false);
    EXPECT_EQ(result.Status, TFrameExportResult::Done);
    EXPECT_EQ(result.Written, 10);
    EXPECT_EQ(result.Skipped, 1);
    const QStringList files = QDir(Folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    ASSERT_EQ(files.size(), 10);
    EXPECT_EQ(files.first(), "01.bmp");
    EXPECT_FALSE(files.contains("02.bmp"));
    EXPECT_EQ(files.last(), "11.bmp");
}

TEST_F(FrameExportTest, AFolderThatCannotBeWrittenStopsTheExportAndNamesWhatFailed)
{
    AddSpot("Intro", 2);
    // A file where the spot's folder should go.
    {
        QFile blocker(Folder() + "/[001] Intro");
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    TFrameExportResult result = ExportFramesToFolders(composition, generator, Folder(), true);
    EXPECT_EQ(result.Status, TFrameExportResult::FolderFailed);
    EXPECT_EQ(result.FailedPath, Folder() + "/[001] Intro");
    EXPECT_EQ(result.Written, 0);

    // A folder where the first picture should go: nothing is left half written.
    QDir(Folder()).mkpath("inner/1.bmp");
    result = ExportFramesToFolders(composition, generator, Folder() + "/inner", false);
    EXPECT_EQ(result.Status, TFrameExportResult::WriteFailed);
    EXPECT_EQ(result.FailedPath, Folder() + "/inner/1.bmp");
    EXPECT_EQ(QDir(Folder() + "/inner").entryList(QDir::Files), QStringList());
}

// The explorers of pictures, Flash files and movies on real folders, driven through their widgets.

#include "core/Uglobaldefs.h"
#include "core/Ulngmessages.h"
#include "core/forms/Ulistviewhelpers.h"
#include "platform/swf/TSwfPlayer.h"
#include "tests/support/TEnglishDM.h"
#include "tests/support/TEventLoop.h"
#include "tests/support/TFfmpegSwf.h"
#include "tests/support/TFfmpegTool.h"
#include "tests/support/TFormTestHelpers.h"
#include "tests/support/TRecordingPresenter.h"
#include "tests/support/TScreenshot.h"
#include "tests/support/TTempHome.h"
#include "tests/support/TTestPictures.h"
#include "ui/FR_ImageExplorer.h"
#include "ui/FR_MovieExplorer.h"
#include "ui/FR_SWFExplorer.h"
#include "ui/TPictureView.h"
#include "ui/logic/Uexplorerrules.h"

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QSignalSpy>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

// Folders are listed whatever their name. A file is listed only when its last suffix, lower-cased
// and with its dot, is in the list: "jpg" without a dot and "archive.png.gz" are not. An empty
// list lists every file.
TEST(ExplorerRules, FoldersAlwaysFilesByTheirLowerCasedExtension)
{
    const QStringList pictures = {".bmp", ".jpg", ".png"};
    struct TCase
    {
        bool folder;
        const char *name;
        QStringList extensions;
        bool listed;
    };
    for (const TCase &c : {TCase{true, "sub", pictures, true}, TCase{true, "sub.txt", pictures, true},
                           TCase{false, "a.JPG", pictures, true}, TCase{false, "b.png", pictures, true},
                           TCase{false, "c.txt", pictures, false}, TCase{false, "jpg", pictures, false},
                           TCase{false, "archive.png.gz", pictures, false}, TCase{false, "c.txt", {}, true}})
        EXPECT_EQ(ExplorerListsEntry(c.folder, c.name, c.extensions), c.listed) << c.name;
}

TEST(ExplorerRules, PicturesFitTheirBoxProportionallyAndCentred)
{
    // Scales to fit and centres: 400 x 200 into 200 x 200 halves to 200 x 100 at top (200 - 100) /
    // 2 = 50.
    EXPECT_EQ(FitPictureRect({400, 200}, {200, 200}), QRect(0, 50, 200, 100));
    EXPECT_EQ(FitPictureRect({100, 300}, {300, 300}), QRect(100, 0, 100, 300));
    // 10 x 10 in 100 x 50 scales up to 50 x 50 at x (100 - 50) / 2 = 25.
    EXPECT_EQ(FitPictureRect({10, 10}, {100, 50}), QRect(25, 0, 50, 50)) << "small pictures grow";
    // 1000 x 1 would be 0.05 pixels high; it is kept at 1 pixel and placed at (50 - 1) / 2 = 24.
    EXPECT_EQ(FitPictureRect({1000, 1}, {50, 50}), QRect(0, 24, 50, 1)) << "never thinner than a pixel";
    // A zero side on either the picture or the box gives an empty rectangle.
    EXPECT_TRUE(FitPictureRect({0, 10}, {50, 50}).isEmpty());
    EXPECT_TRUE(FitPictureRect({10, 10}, {0, 50}).isEmpty());
}

namespace {
// Writes a solid picture with one blue row across its middle. Its format comes from the suffix:
// png for png, jpg for anything else, so "a.JPG" is written as JPEG. It returns the path so
// callers can compare it with FileName.
QString WritePicture(const QString &path, int width, int height, QRgb color = qRgb(200, 40, 40))
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    for (int x = 0; x < width; ++x)
        image.setPixel(x, height / 2, qRgb(20, 20, 220));
    // The suffix is lower-cased first, so "B.PNG" would also be saved as png.
    const QByteArray format = QFileInfo(path).suffix().toLower().toLatin1() == "png" ? "png" : "jpg";
    EXPECT_TRUE(image.save(path, format.constData())) << path.toStdString();
    return path;
}

// Writes the bytes as given, with no check that they form a valid file, and returns the path. A
// failure to open is only recorded as a failed expectation.
QString WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

// A Flash header of the given count and rate with nothing after it but the end tag.
QByteArray FlashHeader(uint16_t frames, uint8_t rate)
{
    QByteArray body = QByteArray::fromHex("780003e8000007d000"); // 15-bit fields: 400 by 200 pixels
    // The frame rate is 8.8 fixed point, low byte first: a zero fraction, then the whole frames
    // per second.
    body += char(0);
    body += char(rate);
    // The frame count is 16 bits, low byte first.
    body += char(frames & 0xFF);
    body += char(frames >> 8);
    body += QByteArray(2, 0); // the end tag
    // "FWS" marks an uncompressed Flash file, followed by a version byte.
    QByteArray file("FWS");
    file += char(6);
    // The length field counts the whole file: 8 bytes of signature, version and length, plus the
    // body. The body here is 9 + 1 + 1 + 2 + 2 = 15 bytes, so the length is 23.
    const uint32_t length = uint32_t(8 + body.size());
    // The length is written low byte first.
    for (int i = 0; i < 4; ++i)
        file += char(length >> (8 * i) & 0xFF);
    return file + body;
}

class ExplorerTest : public testing::Test
{
protected:
    // Every explorer test uses the same English data module and a recording presenter, so shown
    // messages can be read back.
    ExplorerTest() { dm.StartAborted = true; }

    // Reads the names under the list view's root in model order, which puts folders before files.
    static QStringList Listed(const TfSimpleExplorer &explorer)
    {
        const auto *view = Child<QListView>(explorer, "lvFiles");
        QStringList names;
        for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
            names << view->model()->index(row, 0, view->rootIndex()).data().toString();
        return names;
    }
    // Returns an invalid index when no entry has that name, which Click turns into a failed
    // assertion.
    static QModelIndex Entry(const TfSimpleExplorer &explorer, const QString &name)
    {
        const auto *view = Child<QListView>(explorer, "lvFiles");
        for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row) {
            const QModelIndex index = view->model()->index(row, 0, view->rootIndex());
            if (index.data().toString() == name)
                return index;
        }
        return {};
    }
    // Shows the folder and waits until the list holds what it should.
    static void Open(TfSimpleExplorer &explorer, const QString &folder, const QStringList &expected)
    {
        explorer.SetFolder(folder);
        // The list fills in after SetFolder returns, so the test polls with SpinUntil instead of
        // checking once. On timeout it prints what was listed.
        ASSERT_TRUE(SpinUntil([&] { return Listed(explorer) == expected; }))
            << Listed(explorer).join(", ").toStdString();
    }
    // A click on the entry as the operator makes it, in the view style shown.
    static void Click(TfSimpleExplorer &explorer, const QString &name, Qt::KeyboardModifiers keys = {})
    {
        auto *views = Child<QStackedWidget>(explorer, "pFiles");
        // pFiles holds the list and details pages, and the click goes to whichever page is
        // current.
        auto *view = static_cast<QAbstractItemView *>(views->currentWidget());
        QModelIndex index = Entry(explorer, name);
        ASSERT_TRUE(index.isValid()) << name.toStdString();
        index = index.sibling(index.row(), 0);
        // The view scrolls first, so the entry's visual rectangle lies inside the viewport and the
        // click lands on it.
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, keys, view->visualRect(index).center());
    }

    TEnglishDM dm;
    TRecordingPresenter presenter;
    QTemporaryDir dir;
};
} // namespace

// A folder given to an explorer is the one its list shows, also where the folder tree's model
// cannot point at it: not read so far, or read and not shown (a hidden folder); the tree marks
// it where it can.
TEST_F(ExplorerTest, AFolderGivenIsShownWhereverTheTreeStands)
{
    // Folders are made under TTempHome's home, so the tree has a real home folder to read its way
    // from.
    TTempHome home;
    struct TCase
    {
        const char *Folder;
        bool InTree; // a hidden folder is in the tree only while it is read the way to it
    };
    // One folder has only visible parents; the other lies under a dot folder, which the tree does
    // not keep.
    for (const TCase &c : {TCase{"/shows/of/this/year", true}, TCase{"/.shows/pictures", false}}) {
        SCOPED_TRACE(c.Folder);
        const QString folder = home.Home() + c.Folder;
        QDir().mkpath(folder);
        ASSERT_TRUE(QImage(4, 4, QImage::Format_RGB32).save(folder + "/dot.png"));
        // Each folder is given twice: at once, and after the tree's model has listed the home
        // folder.
        for (const bool homeRead : {false, true}) {
            SCOPED_TRACE(homeRead ? "after the tree has read the home" : "at once");
            TfImageExplorer explorer;
            explorer.show();
            auto *tree = Child<QTreeView>(explorer, "tvFolders");
            auto *folders = static_cast<QFileSystemModel *>(tree->model());
            const auto homeListed = [&] { return folders->rowCount(folders->index(home.Home())) > 0; };
            // In the first round the short-circuit skips the wait, so SetFolder meets an unread
            // tree.
            ASSERT_TRUE(!homeRead || SpinUntil(homeListed, 5000));
            explorer.SetFolder(folder);
            EXPECT_TRUE(SpinUntil([&] { return Listed(explorer) == QStringList{"dot.png"}; }, 5000))
                << Listed(explorer).join(", ").toStdString();
            EXPECT_EQ(explorer.Folder(), folder);
            const auto marked = [&] { return folders->filePath(tree->currentIndex()) == folder; };
            // The tree must come to mark only the visible folder. For the hidden one the next
            // check alone applies.
            EXPECT_TRUE(!c.InTree || SpinUntil(marked, 5000));
            // Whatever the tree marks, if anything, must be the given folder.
            EXPECT_TRUE(!tree->currentIndex().isValid() || folders->filePath(tree->currentIndex()) == folder)
                << "the tree marks no other folder";
        }
    }
}

// Folders and files made and removed beside the folder given and beside the folder holding it,
// while the tree reads its way there and after, never move the explorer; the tree marks the
// folder where it can (a hidden folder it holds only while it reads the way to it). A click or a
// key in the tree moves the explorer.
TEST_F(ExplorerTest, FoldersComingAndGoingBesideTheShownOneDoNotMoveTheExplorer)
{
    for (const char *name : {"m shows", ".m shows"}) {
        SCOPED_TRACE(name);
        QTemporaryDir temporary;
        const QDir grand(temporary.path());
        ASSERT_TRUE(grand.mkdir("m outer"));
        const QDir parent(grand.filePath("m outer"));
        const QString shown = parent.filePath(name);
        // A leading dot makes the shown folder hidden.
        const bool hidden = *name == '.';
        ASSERT_TRUE(parent.mkdir(name) && parent.mkdir("n beside"));
        ASSERT_TRUE(QImage(4, 4, QImage::Format_RGB32).save(shown + "/dot.png"));
        // Forty folders around the shown one, some sorting before it and some after, give the tree
        // rows to shift and remove.
        for (int i = 0; i < 20; ++i)
            ASSERT_TRUE(parent.mkdir(QStringLiteral("a%1").arg(i)) &&
                        parent.mkdir(QStringLiteral("z%1").arg(i)));
        TfImageExplorer explorer;
        explorer.resize(900, 360);
        explorer.show();
        auto *tree = Child<QTreeView>(explorer, "tvFolders");
        const auto treeFolder = [tree] {
            return tree->currentIndex().data(QFileSystemModel::FilePathRole).toString();
        };
        explorer.SetFolder(shown);
        QStringList wandered;
        // Each round, at both the parent and the grandparent, makes a visible folder, a
        // later-sorting one and a hidden one. It removes those made three rounds before and makes
        // a file for each, removing those from two rounds before.
        for (int round = 0; round < 100; ++round) {
            for (const QDir &level : {parent, grand})
                for (const char *side : {"b", "y", ".c"}) {
                    level.mkdir(QStringLiteral("%1%2").arg(side).arg(round));
                    level.rmdir(QStringLiteral("%1%2").arg(side).arg(round - 3));
                    QFile(level.filePath(QStringLiteral("%1%2.tmp").arg(side).arg(round)))
                        .open(QIODevice::WriteOnly);
                    QFile::remove(level.filePath(QStringLiteral("%1%2.tmp").arg(side).arg(round - 2)));
                }
            // Every tenth round removes one sibling: round 0 removes z0, round 10 removes a1,
            // round 20 removes z2.
            if (round % 10 == 0)
                parent.rmdir(QStringLiteral("%1%2").arg(round % 20 ? "a" : "z").arg(round / 10));
            // The short wait lets the file watcher and the model's reads run between rounds.
            QTest::qWait(5);
            // Records each distinct folder the explorer moved to, so a failure names every stray
            // target.
            if (explorer.Folder() != shown && !wandered.contains(explorer.Folder()))
                wandered << explorer.Folder();
        }
        EXPECT_EQ(wandered, QStringList()) << "the explorer moved to a folder beside the one given";
        // A longer wait lets pending reloads settle before the final checks.
        QTest::qWait(300);
        EXPECT_EQ(explorer.Folder(), shown);
        EXPECT_EQ(Listed(explorer), QStringList{"dot.png"});
        // A hidden folder may drop out of the tree, so it may be marked or unmarked but never
        // another folder.
        if (hidden) {
            EXPECT_TRUE(treeFolder().isEmpty() || treeFolder() == shown) << treeFolder().toStdString();
            continue;
        }
        EXPECT_TRUE(SpinUntil([&] { return treeFolder() == shown; }, 5000)) << treeFolder().toStdString();

        // Where the model removes the current row, or reads it anew, its selection model moves the
        // current row to a neighbour, as here; the explorer stays and the tree marks it again.
        const auto *folders = static_cast<QFileSystemModel *>(tree->model());
        const QModelIndex beside = folders->index(parent.filePath("n beside"));
        ASSERT_TRUE(beside.isValid());
        // NoUpdate moves the current row without selecting it. This imitates the selection model's
        // own move, which the explorer must not follow.
        tree->selectionModel()->setCurrentIndex(beside, QItemSelectionModel::NoUpdate);
        QTest::qWait(50);
        EXPECT_EQ(explorer.Folder(), shown);
        EXPECT_EQ(treeFolder(), shown);

        // The operator's click on the folder beside it, then a key up to the shown one again.
        tree->scrollTo(beside);
        // A real click, unlike the current-row change above, moves the explorer.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(beside).center());
        EXPECT_EQ(explorer.Folder(), parent.filePath("n beside"));
        // Key up lands on the shown folder because it is the row just above "n beside". The
        // churned b, y and a/z folders sort before "m shows" or after "n beside".
        QTest::keyClick(tree, Qt::Key_Up);
        EXPECT_EQ(explorer.Folder(), shown);
        EXPECT_EQ(treeFolder(), shown);
    }
}

TEST_F(ExplorerTest, PictureExplorerListsItsPicturesAndFoldersAndPreviewsTheChosenOne)
{
    QDir(dir.path()).mkdir("sub");
    const QString a = WritePicture(dir.filePath("a.JPG"), 120, 80);
    WritePicture(dir.filePath("b.png"), 30, 40);
    // The text file lies outside the picture extensions and is not listed.
    WriteBytes(dir.filePath("c.txt"), "text");
    TfImageExplorer explorer;
    int changes = 0;
    explorer.OnFileChange = [&](QObject *sender) {
        EXPECT_EQ(sender, &explorer);
        ++changes;
    };
    explorer.ApplyLanguage();
    explorer.resize(900, 360);
    explorer.show();
    // Folders come first, then files, each sorted, whatever the case of the suffix.
    Open(explorer, dir.path(), {"sub", "a.JPG", "b.png"});

    // No file is chosen until a click.
    EXPECT_TRUE(explorer.FileName().isEmpty());
    Click(explorer, "a.JPG");
    EXPECT_EQ(explorer.FileName(), a);
    EXPECT_EQ(Child<QLabel>(explorer, "lbSize")->text(), "120 x 80");
    const auto *preview = Child<TPictureView>(explorer, "imgPreview");
    ASSERT_FALSE(preview->Shown().isNull());
    // Drawn whole and centred, with the picture's proportions.
    EXPECT_EQ(preview->ShownRect(), FitPictureRect({120, 80}, preview->size()));
    // Choosing a picture reports exactly one change, with the explorer as sender.
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(presenter.Messages().empty());
    SaveScreenshot(&explorer, "image_explorer");

    // A double click on a folder takes the tree there.
    auto *list = Child<QListView>(explorer, "lvFiles");
    const QRect sub = list->visualRect(Entry(explorer, "sub"));
    // A click first makes the folder the current entry; the double click then opens it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, sub.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, sub.center());
    EXPECT_EQ(explorer.Folder(), QDir(dir.path()).filePath("sub"));
    const auto *tree = Child<QTreeView>(explorer, "tvFolders");
    EXPECT_EQ(tree->currentIndex().data(QFileSystemModel::FilePathRole).toString(),
              QDir(dir.path()).filePath("sub"));
}

TEST_F(ExplorerTest, AnUnreadablePictureIsReportedAndTheOneBeforeStays)
{
    const QString good = WritePicture(dir.filePath("good.png"), 64, 32);
    // 200 bytes of 'x' carry a picture suffix but are no JPEG, so loading fails.
    WriteBytes(dir.filePath("bad.jpg"), QByteArray(200, 'x'));
    TfImageExplorer explorer;
    int changes = 0;
    explorer.OnFileChange = [&](QObject *) { ++changes; };
    explorer.resize(900, 360);
    explorer.show();
    Open(explorer, dir.path(), {"bad.jpg", "good.png"});
    Click(explorer, "good.png");
    const QImage shown = Child<TPictureView>(explorer, "imgPreview")->Shown();
    Click(explorer, "bad.jpg");
    // Message 365 is shown as an error naming the full path.
    ASSERT_EQ(MessageTexts(presenter), QStringList{LngMessages[365] + ": " + dir.filePath("bad.jpg")});
    EXPECT_EQ(presenter.Messages()[0].Kind, eMessageKind::Error);
    // The failed file is not taken: name, size line and preview stay those of good.png, and no
    // change is reported.
    EXPECT_EQ(explorer.FileName(), good);
    EXPECT_EQ(Child<QLabel>(explorer, "lbSize")->text(), "64 x 32");
    EXPECT_EQ(Child<TPictureView>(explorer, "imgPreview")->Shown(), shown);
    EXPECT_EQ(changes, 1);
}

// A photo is previewed upright, as its orientation tag says, and its size is told as shown; a
// picture within the program's limits is previewed however much room it takes, and one past
// them is refused with the message.
TEST_F(ExplorerTest, PhotosShowUprightAndPicturesUpToTheLimitsShow)
{
    // Stored 120 x 80, red above blue, to be turned a quarter clockwise: blue left of red.
    QImage stored(120, 80, QImage::Format_RGB32);
    stored.fill(qRgb(220, 0, 0));
    // Fills the lower half blue, so red lies above blue in the stored picture.
    QPainter(&stored).fillRect(0, 40, 120, 40, QColor(0, 0, 220));
    QBuffer jpeg;
    jpeg.open(QIODevice::WriteOnly);
    ASSERT_TRUE(stored.save(&jpeg, "jpg", 95));
    // The JPEG is written with orientation tag 6 added.
    WriteBytes(dir.filePath("photo.jpg"), WithExifOrientation(jpeg.data(), 6, false));
    WriteBytes(dir.filePath("large.gif"), LargeGif(7000, 5000));
    // One side is at TBitmap24::MaxSide, which together with its height puts the picture past the
    // program's limits.
    const QString past = WriteBytes(dir.filePath("past.gif"), LargeGif(TBitmap24::MaxSide, 6104));
    TfImageExplorer explorer;
    explorer.resize(900, 360);
    explorer.show();
    Open(explorer, dir.path(), {"large.gif", "past.gif", "photo.jpg"});
    Click(explorer, "photo.jpg");
    // The size line gives the upright size, with width and height swapped from the stored 120 x
    // 80.
    EXPECT_EQ(Child<QLabel>(explorer, "lbSize")->text(), "80 x 120");
    const auto *preview = Child<TPictureView>(explorer, "imgPreview");
    EXPECT_EQ(preview->ShownRect(), FitPictureRect({80, 120}, preview->size()));
    const QImage shown = preview->Shown();
    ASSERT_FALSE(shown.isNull());
    // Halfway down, a quarter from the left must be blue (little red) and a quarter from the right
    // must be red.
    EXPECT_LT(qRed(shown.pixel(shown.width() / 4, shown.height() / 2)), 60) << "blue on the left";
    EXPECT_GT(qRed(shown.pixel(shown.width() * 3 / 4, shown.height() / 2)), 160) << "red on the right";
    SaveScreenshot(&explorer, "image_explorer_upright_photo");

    Click(explorer, "large.gif");
    // 7000 x 5000 is within the limits and shows without a message.
    EXPECT_EQ(Child<QLabel>(explorer, "lbSize")->text(), "7000 x 5000");
    EXPECT_TRUE(presenter.Messages().empty());
    Click(explorer, "past.gif");
    EXPECT_EQ(MessageTexts(presenter), QStringList{LngMessages[365] + ": " + past});
    // The refused picture keeps the large one as the chosen file.
    EXPECT_EQ(Child<QLabel>(explorer, "lbSize")->text(), "7000 x 5000");
    EXPECT_EQ(explorer.FileName(), dir.filePath("large.gif"));
}

TEST_F(ExplorerTest, PlacementAndColourChangeTheSourceOnlyOnceAPictureIsChosen)
{
    WritePicture(dir.filePath("a.png"), 16, 16);
    TfImageExplorer explorer;
    int changes = 0;
    explorer.OnFileChange = [&](QObject *) { ++changes; };
    explorer.resize(900, 360);
    explorer.show();
    // The placement codes are Fill 0, Fit 1, Stretch 2, Tile 3 and Center 4.
    EXPECT_EQ(explorer.Placement(), 0) << "Fill at first";
    Child<QAction>(explorer, "acCenter")->trigger();
    // With no picture chosen, a placement change is kept but not reported.
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(explorer.Placement(), 4);

    Open(explorer, dir.path(), {"a.png"});
    Click(explorer, "a.png");
    ASSERT_EQ(changes, 1);
    struct TCase
    {
        const char *action;
        int code;
    };
    // Each placement action reports exactly one change once a picture is chosen.
    for (const TCase c : {TCase{"acFill", 0}, TCase{"acFit", 1}, TCase{"acStretch", 2}, TCase{"acTile", 3}}) {
        const int before = changes;
        Child<QAction>(explorer, c.action)->trigger();
        EXPECT_EQ(explorer.Placement(), c.code) << c.action;
        EXPECT_EQ(changes, before + 1) << c.action;
    }
    auto *color = Child<QComboBox>(explorer, "cbBackColor");
    const int before = changes;
    const int red = color->findText(LngMessages[12]);
    ASSERT_GE(red, 0);
    color->setCurrentIndex(red);
    // setCurrentIndex does not emit activated, which Qt sends only for the user's choice, so the
    // signal is emitted by hand.
    emit color->activated(red);
    // The chosen red is stored as 0x0000FF, the program's byte order.
    EXPECT_EQ(explorer.BackColor(), 0x0000FFu);
    EXPECT_EQ(changes, before + 1);
}

TEST_F(ExplorerTest, MultiSelectionGivesTheSelectedFilesInListOrder)
{
    QDir(dir.path()).mkdir("folder");
    for (const char *name : {"c.png", "a.png", "b.png"})
        WritePicture(dir.filePath(name), 8, 8);
    TfImageExplorer explorer;
    int changes = 0;
    explorer.OnFileChange = [&](QObject *) { ++changes; };
    explorer.resize(900, 360);
    explorer.show();
    Open(explorer, dir.path(), {"folder", "a.png", "b.png", "c.png"});
    auto *selectAll = Child<QAction>(explorer, "acSelectAll");
    // Select all is disabled while only one entry can be selected.
    EXPECT_FALSE(selectAll->isEnabled());

    explorer.SetMultiSelect(true);
    EXPECT_TRUE(selectAll->isEnabled());
    Click(explorer, "c.png");
    Click(explorer, "a.png", Qt::ControlModifier);
    // The list starts with a leftover entry, to show that GetSelectedFiles replaces its contents
    // rather than appending.
    QStringList files{"stale"};
    explorer.GetSelectedFiles(files);
    // Selected files come back in list order, not in the order of the clicks.
    EXPECT_EQ(files, QStringList({dir.filePath("a.png"), dir.filePath("c.png")}));
    // FileName follows the last clicked entry.
    EXPECT_EQ(explorer.FileName(), dir.filePath("a.png"));
    const int before = changes;
    selectAll->trigger();
    explorer.GetSelectedFiles(files);
    EXPECT_EQ(files, QStringList({dir.filePath("a.png"), dir.filePath("b.png"), dir.filePath("c.png")}));
    EXPECT_EQ(changes, before) << "select all is not a choice of a picture";

    explorer.SetMultiSelect(false);
    EXPECT_FALSE(selectAll->isEnabled());
    explorer.GetSelectedFiles(files);
    // Turning multi-select off leaves only the current entry selected.
    EXPECT_EQ(files, QStringList{dir.filePath("a.png")}) << "the current entry alone stays selected";
}

TEST_F(ExplorerTest, ViewStylesPreviewPlaceAndTabs)
{
    WritePicture(dir.filePath("a.png"), 8, 8);
    TfImageExplorer explorer;
    explorer.ApplyLanguage();
    explorer.resize(900, 420);
    explorer.show();
    Open(explorer, dir.path(), {"a.png"});
    auto *views = Child<QStackedWidget>(explorer, "pFiles");
    auto *list = Child<QListView>(explorer, "lvFiles");
    struct TCase
    {
        const char *action;
        const char *view;
        QListView::ViewMode mode;
    };
    // Icons, small icons and list share lvFiles in different view modes; details switches to the
    // lvDetails tree.
    for (const TCase c :
         {TCase{"acIcons", "lvFiles", QListView::IconMode},
          TCase{"acSmallIcons", "lvFiles", QListView::ListMode},
          TCase{"acList", "lvFiles", QListView::ListMode}, TCase{"acDetails", "lvDetails", {}}}) {
        Child<QAction>(explorer, c.action)->trigger();
        EXPECT_EQ(views->currentWidget()->objectName(), c.view) << c.action;
        // The view mode is checked only while lvFiles is shown; the details page has none.
        if (views->currentWidget() == list) {
            EXPECT_EQ(list->viewMode(), c.mode) << c.action;
        }
    }
    EXPECT_EQ(Child<QTreeView>(explorer, "lvDetails")->model()->headerData(0, Qt::Horizontal).toString(),
              "Name");
    Click(explorer, "a.png");
    EXPECT_FALSE(explorer.FileName().isEmpty());

    // The preview takes a third of the list panel, at the right or at the bottom.
    auto *splitter = Child<QSplitter>(explorer, "spPreview");
    EXPECT_EQ(splitter->orientation(), Qt::Horizontal);
    Child<QAction>(explorer, "acPreviewBottom")->trigger();
    EXPECT_TRUE(explorer.PreviewAtBottom());
    EXPECT_EQ(splitter->orientation(), Qt::Vertical);
    // The preview pane is about a third of the splitter's height, within a handle width plus one
    // pixel.
    EXPECT_NEAR(splitter->sizes()[1], splitter->height() / 3, splitter->handleWidth() + 1);
    // The size line moves to the preview's right edge.
    const auto *size = Child<QLabel>(explorer, "lbSize");
    const auto *preview = Child<TPictureView>(explorer, "imgPreview");
    // Relayout may come after the action, so the size line's move is polled.
    EXPECT_TRUE(SpinUntil([&] { return size->geometry().left() > preview->geometry().left(); }));
    SaveScreenshot(&explorer, "image_explorer_bottom_details");
    Child<QAction>(explorer, "acPreviewRight")->trigger();
    EXPECT_EQ(splitter->orientation(), Qt::Horizontal);
    EXPECT_TRUE(SpinUntil([&] { return size->geometry().top() > preview->geometry().top(); }));

    auto *tabs = Child<QTabWidget>(explorer, "pcExplorer")->tabBar();
    EXPECT_FALSE(tabs->isVisible()) << "the explorer page alone until the owner docks its settings";
    explorer.SetSettingsTabVisible(true);
    EXPECT_TRUE(tabs->isVisible());
    EXPECT_EQ(tabs->tabText(0), "Explorer");
    EXPECT_EQ(tabs->tabText(1), "Settings");
    explorer.SetSettingsTabVisible(false);
    EXPECT_FALSE(tabs->isVisible());
}

TEST_F(ExplorerTest, FlashInformationLineAndAnUnreadableHeader)
{
    // 100 frames at 25 per second last 4 seconds.
    const QString good = WriteBytes(dir.filePath("good.swf"), FlashHeader(100, 25));
    WriteBytes(dir.filePath("rateless.swf"), FlashHeader(6, 0));
    // Compressed, with a body that does not inflate.
    QByteArray damaged("CWS");
    damaged += QByteArray::fromHex("0a40000000");
    damaged += QByteArray(40, 'x');
    const QString bad = WriteBytes(dir.filePath("damaged.swf"), damaged);
    TfSWFExplorer explorer;
    int changes = 0;
    explorer.OnFileChange = [&](QObject *) { ++changes; };
    explorer.resize(900, 360);
    explorer.show();
    Open(explorer, dir.path(), {"damaged.swf", "good.swf", "rateless.swf"});

    // A rate of 0 says nothing of the speed: the file is shown at 12 frames a second.
    Click(explorer, "rateless.swf");
    // A rate of 0 is taken as 12: 6 frames / 12 gives 0.5 s, shown as 0:00:0500.
    EXPECT_EQ(explorer.InfoText(), "Time: 0:00:0500, frames: 6 (12 FPS)");
    EXPECT_TRUE(presenter.Messages().empty());
    // The count restarts so it covers only the clicks below.
    changes = 0;

    Click(explorer, "good.swf");
    EXPECT_EQ(explorer.FileName(), good);
    EXPECT_EQ(explorer.InfoText(), "Time: 0:04:0000, frames: 100 (25 FPS)");
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(presenter.Messages().empty());

    // Unlike a bad picture, a damaged Flash file becomes the chosen file and is reported as a
    // change. Its information line is cleared and message 240 is shown.
    Click(explorer, "damaged.swf");
    EXPECT_EQ(MessageTexts(presenter), QStringList{LngMessages[240]});
    EXPECT_TRUE(explorer.InfoText().isEmpty()) << "the counts of the file before are gone";
    EXPECT_EQ(explorer.FileName(), bad);
    EXPECT_EQ(changes, 2);

    Click(explorer, "good.swf");
    dm.AppSettings.LanguageCode = "FR";
    ASSERT_TRUE(dm.SetLanguage());
    explorer.ApplyLanguage();
    explorer.SetSettingsTabVisible(true);
    // The tab texts are checked in French after the settings tab is made visible.
    EXPECT_EQ(Child<QTabWidget>(explorer, "pcExplorer")->tabText(0), "Explorateur");
    EXPECT_EQ(Child<QAction>(explorer, "acDetails")->toolTip(), QString::fromUtf8("Détails"));
    SaveScreenshot(&explorer, "swf_explorer_FR");
}

TEST_F(ExplorerTest, FlashPreviewPlaysInALoopOnTheChosenBackground)
{
    const QString path = dir.filePath("pattern.swf");
    // ffmpeg writes a 256 x 64 Flash file of 12 frames at 10 frames a second: 1.2 s, shown as
    // 0:01:0200.
    ASSERT_TRUE(MakeFfmpegSwf(path, 256, 64, 12, 10)) << "ffmpeg could not write the Flash file";
    TfSWFExplorer explorer;
    explorer.resize(900, 360);
    explorer.show();
    // The Flash explorer's colour box is a TColorBox; the choice is made as in the picture
    // explorer, with activated emitted by hand.
    auto *color = Child<TColorBox>(explorer, "cbBackColor");
    const int red = color->findText(LngMessages[12]);
    color->setCurrentIndex(red);
    emit color->activated(red);
    ASSERT_EQ(explorer.BackColor(), 0x0000FFu) << "pure red, as the program writes colours";
    Open(explorer, dir.path(), {"pattern.swf"});
    Click(explorer, "pattern.swf");
    EXPECT_EQ(explorer.InfoText(), "Time: 0:01:0200, frames: 12 (10 FPS)");
    EXPECT_TRUE(presenter.Messages().empty());

    auto *timer = Child<QTimer>(explorer, "PlayTimer");
    ASSERT_TRUE(timer->isActive());
    // The play timer ticks once per frame: 1000 ms / 10 = 100 ms.
    EXPECT_EQ(timer->interval(), 100);
    const auto *view = Child<TPictureView>(explorer, "pFlash");
    // The stage is wider than the panel: the colour fills the room above and below it, as red.
    const TBitmap24 first = view->Picture();
    // The picture fills the view's width, since the 4:1 stage is wider than the panel.
    ASSERT_EQ(first.Width(), view->width());
    // The pixel one row from the top lies in the band above the stage, so it holds the background
    // colour.
    EXPECT_EQ(first.Pixel(first.Width() / 2, 1), 0x0000FFu);
    EXPECT_NE(first.Pixel(first.Width() / 2, first.Height() / 2), 0x0000FFu);
    SaveScreenshot(&explorer, "swf_explorer");
    // Each tick advances one frame. After 12 ticks the count wraps to 0.
    for (int frame = 1; frame <= 12; ++frame) {
        QMetaObject::invokeMethod(timer, "timeout");
        EXPECT_EQ(explorer.Player().CurrentFrame(), frame % 12);
    }
    // Back on frame 0, the picture is the same as the first one.
    EXPECT_EQ(view->Picture(), first) << "after the last frame the first again";
    QMetaObject::invokeMethod(timer, "timeout");
    EXPECT_NE(view->Picture(), first);

    // A file cut short keeps its header: it plays what could be read, and says so.
    QFile whole(path);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    // Half of the file keeps the header but loses later frames.
    WriteBytes(dir.filePath("cut.swf"), bytes.left(bytes.size() / 2));
    // The new file appears in the list only after the folder is read again, so the test waits for
    // it.
    ASSERT_TRUE(SpinUntil([&] { return Entry(explorer, "cut.swf").isValid(); }));
    Click(explorer, "cut.swf");
    // Message 325 says the file was read only in part, while the line still gives the header's
    // counts.
    EXPECT_EQ(MessageTexts(presenter), QStringList{LngMessages[325]});
    EXPECT_EQ(explorer.InfoText(), "Time: 0:01:0200, frames: 12 (10 FPS)");
}

namespace {
class MovieExplorerTest : public ExplorerTest
{
protected:
    // Both movies are made once for the whole suite. first.avi is 160 x 90 at 25 frames a second
    // for 2 s (50 frames); second.avi is 96 x 64 at 10 a second for 3 s (30 frames).
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        // RunFfmpeg is called before "&& s_made", so the second movie is still made after the
        // first fails, and any failure leaves s_made false.
        for (const auto &[name, source] : {std::pair{"first.avi", "testsrc2=s=160x90:r=25:d=2"},
                                           std::pair{"second.avi", "testsrc=s=96x64:r=10:d=3"}})
            s_made =
                RunFfmpeg({"-f", "lavfi", "-i", source, "-c:v", "mpeg4", s_dir->filePath(name)}) && s_made;
    }
    static void TearDownTestSuite() { delete s_dir; }
    // Each test stops at once when the suite's movies could not be made.
    void SetUp() override { ASSERT_TRUE(s_made) << "ffmpeg could not write the test movies"; }

    static QTemporaryDir *s_dir;
    static bool s_made;
};
QTemporaryDir *MovieExplorerTest::s_dir = nullptr;
// s_made starts true so the "&&" chain above can only lower it.
bool MovieExplorerTest::s_made = true;
} // namespace

TEST_F(MovieExplorerTest, ASecondMovieClosesTheFirstBeforeItOpens)
{
    TfMovieExplorer explorer;
    int changes = 0;
    explorer.OnFileChange = [&](QObject *) { ++changes; };
    explorer.resize(900, 360);
    explorer.show();
    QStringList reports;
    const TMoviePreview &preview = explorer.Preview();
    // The explorer is the connection's context, so both handlers are dropped with it.
    QObject::connect(&preview, &TMoviePreview::Opened, &explorer, [&](int opening, bool ok) {
        reports << QStringLiteral("open %1 %2").arg(opening).arg(ok);
    });
    QObject::connect(&preview, &TMoviePreview::Closed, &explorer,
                     [&](int opening) { reports << QStringLiteral("close %1").arg(opening); });
    Open(explorer, s_dir->path(), {"first.avi", "second.avi"});

    Click(explorer, "first.avi");
    EXPECT_EQ(changes, 1);
    const auto *view = Child<TPictureView>(explorer, "pMovie");
    // Opening is asynchronous: the test waits for a device number and a shown frame.
    ASSERT_TRUE(SpinUntil([&] { return explorer.DeviceNumber() != 0 && !view->Shown().isNull(); }));
    const int first = explorer.DeviceNumber();
    // The line for first.avi is built from 2000 ms and 50 frames.
    EXPECT_EQ(explorer.InfoText(), MovieInfoText(2000, 50));
    SaveScreenshot(&explorer, "movie_explorer");

    Click(explorer, "second.avi");
    EXPECT_EQ(changes, 2);
    // The second movie must open on a device number other than the first's.
    ASSERT_TRUE(SpinUntil([&] { return explorer.DeviceNumber() != 0 && explorer.DeviceNumber() != first; }));
    // The reports show the first device closed before the second one opened.
    EXPECT_EQ(reports,
              QStringList({QStringLiteral("open %1 1").arg(first), QStringLiteral("close %1").arg(first),
                           QStringLiteral("open %1 1").arg(explorer.DeviceNumber())}));
    EXPECT_EQ(explorer.InfoText(), MovieInfoText(3000, 30));
    EXPECT_EQ(explorer.FileName(), s_dir->filePath("second.avi"));
}

// A 25 frames a second AVI cut short: its header still counts the whole movie, its length is that
// of the part that remains; the line gives the count that length holds at the movie's own rate.
TEST_F(MovieExplorerTest, ACutMovieShowsItsLengthWithTheCountItHoldsAtItsOwnRate)
{
    // The cut movie gets its own folder, so the listing holds it alone.
    QDir(dir.path()).mkdir("cut");
    const QString folder = QDir(dir.path()).filePath("cut");
    ASSERT_TRUE(MakeCutMovie(QDir(folder).filePath("cut.avi")));
    TfMovieExplorer explorer;
    explorer.resize(900, 360);
    explorer.show();
    Open(explorer, folder, {"cut.avi"});
    Click(explorer, "cut.avi");
    ASSERT_TRUE(SpinUntil([&] { return explorer.DeviceNumber() != 0; }));
    // The part that remains lasts 1 s, which at 25 frames a second holds 25 frames, whatever the
    // header counts.
    EXPECT_EQ(explorer.InfoText().toStdString(), "Time: 0:01:0000, frames: 25 (25 FPS)");
}

TEST_F(MovieExplorerTest, AMovieThatDoesNotOpenLeavesTheLineEmptyAndNothingPlaying)
{
    QDir(dir.path()).mkdir("m");
    const QString folder = QDir(dir.path()).filePath("m");
    QFile::copy(s_dir->filePath("first.avi"), QDir(folder).filePath("good.avi"));
    // 500 bytes of 'x' give an AVI that cannot open.
    WriteBytes(QDir(folder).filePath("broken.avi"), QByteArray(500, 'x'));
    TfMovieExplorer explorer;
    explorer.resize(900, 360);
    explorer.show();
    QSignalSpy opened(&explorer.Preview(), &TMoviePreview::Opened);
    Open(explorer, folder, {"broken.avi", "good.avi"});
    Click(explorer, "good.avi");
    // good.avi must open first, so the failure below replaces a playing movie.
    ASSERT_TRUE(SpinUntil([&] { return explorer.DeviceNumber() != 0; }));
    Click(explorer, "broken.avi");
    // The second Opened signal belongs to broken.avi; its second argument is the success flag,
    // which is false.
    ASSERT_TRUE(SpinUntil([&] { return opened.size() == 2; }));
    EXPECT_FALSE(opened.at(1).at(1).toBool());
    // After the failed open no device stays in use and the information line is empty.
    EXPECT_EQ(explorer.DeviceNumber(), 0);
    EXPECT_TRUE(explorer.InfoText().isEmpty());
    EXPECT_TRUE(presenter.Messages().empty()) << "a movie preview fails without a message";
}

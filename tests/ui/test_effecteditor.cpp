// The effect chooser and the effect editor of the main window, driven by the mouse and the
// keyboard as the operator drives them.

#include "core/Uglobaldefs.h"
#include "core/Ulngmessages.h"
#include "core/forms/Ulistviewhelpers.h"
#include "core/forms/uDM.h"
#include "devices/forms/FR_Sending.h"
#include "generation/Uteffectgenerator.h"
#include "platform/TGifWriter.h"
#include "tests/support/TDisplaySimulator.h"
#include "tests/support/TEventLoop.h"
#include "tests/support/TFfmpegSwf.h"
#include "tests/support/TFfmpegTool.h"
#include "tests/support/TFormTestHelpers.h"
#include "tests/support/TModalWatcher.h"
#include "tests/support/TRecordingFileDialogs.h"
#include "tests/support/TRecordingPresenter.h"
#include "tests/support/TScreenshot.h"
#include "tests/support/TTempHome.h"
#include "tests/support/TTestPictures.h"
#include "tests/support/TUploadFixture.h"
#include "ui/FRM_Effect.h"
#include "ui/FR_CompoSetting.h"
#include "ui/FR_ImageChooser.h"
#include "ui/FR_ImageExplorer.h"
#include "ui/FR_Main.h"
#include "ui/FR_ManyLines.h"
#include "ui/FR_MovieContentExtractor.h"
#include "ui/FR_Preview.h"
#include "ui/FR_SimpleExplorer.h"
#include "ui/FR_SpecialFrameSimple.h"
#include "ui/logic/Ueffecttiles.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QEnterEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {
class EffectEditorTest : public testing::Test
{
protected:
    ~EffectEditorTest() override
    {
        window.reset();
        dm.reset();
    }

    // A display of modules across x down of 16 x 8 pixels.
    void Start(int across, int down, const std::vector<TPX5Display> &displays = {})
    {
        dm = std::make_unique<TDM>();
        dm->Displays = displays;
        dm->AppSettings.LanguageCode = "EN";
        dm->Configured = true;
        dm->Composition.SetDisplaySettings(across, down, edtRectangle, ebtTVX30);
        dm->Generator->SetDisplayGeometry(&dm->Composition.Size);
        dm->LoadSpecialFrameFonts(QStringLiteral(PX5_SOURCE_DIR "/gfx"));
        presenter.Clear();
        window = std::make_unique<TfMain>(QStringList{"pixmere5"});
        window->resize(1280, 800);
        window->show();
    }

    template <typename T = QWidget> T *Child(const char *name) const
    {
        return window->findChild<T *>(QString::fromLatin1(name));
    }
    QAction *Action(const char *name) const { return Child<QAction>(name); }
    QWidget *Page() const { return Child<QStackedWidget>("pcMain")->currentWidget(); }
    TfrmEffect *Tile(const char *name) const
    {
        return Child<QScrollArea>("sbEffects")->findChild<TfrmEffect *>(QString::fromLatin1(name));
    }
    TfrmEffect *VariantTile(int variant) const
    {
        return Child<QScrollArea>("sbEditorEffects")->findChild<TfrmEffect *>(VariantTileName(variant));
    }
    // The chooser's tile of the effect's first variant; none when the catalogue lacks the effect.
    TfrmEffect *EffectTile(eEffectType id) const
    {
        const std::vector<TEffect> &effects = DM->Generator->Effects;
        const auto effect =
            std::find_if(effects.begin(), effects.end(), [id](const TEffect &e) { return e.Id == id; });
        return effect == effects.end()
                   ? nullptr
                   : Tile(qPrintable(CatalogueTileName(int(effect - effects.begin()), 0)));
    }
    static void Click(TfrmEffect *tile)
    {
        ASSERT_TRUE(tile);
        QTest::mouseClick(tile, Qt::LeftButton);
    }
    TfPreview *EditorPreview() const { return Child("pEditor")->findChild<TfPreview *>(); }
    QImage EditorPicture() const { return EditorPreview()->findChild<TPreviewImage *>()->Image(); }
    QStringList ChoiceItems(const char *setting) const
    {
        QStringList items;
        const auto *combo =
            Child("fEffectSettings")->findChild<QWidget *>(setting)->findChild<QComboBox *>("cbValues");
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        return items;
    }
    const TRecordedMessage &LastMessage() const
    {
        static const TRecordedMessage none{eMessageKind::Info, {}, {}, {}};
        return presenter.Messages().empty() ? none : presenter.Messages().back();
    }
    TSpot &Spot() { return DM->Composition.Spots[0]; }
    // The entry of an explorer's file list that shows the name, or an invalid index.
    static QModelIndex EntryNamed(const QListView *list, const QString &name)
    {
        const QAbstractItemModel *entries = list->model();
        for (int row = 0; row < entries->rowCount(list->rootIndex()); ++row)
            if (const QModelIndex entry = entries->index(row, 0, list->rootIndex()); entry.data() == name)
                return entry;
        return QModelIndex();
    }
    // The text box of the editor's own text panel: the instant page and the hidden panel of
    // the two pictures have one too.
    void TypeText(const QString &text)
    {
        QPlainTextEdit *edit = nullptr;
        for (QPlainTextEdit *box : window->findChildren<QPlainTextEdit *>(QStringLiteral("mText")))
            if (box->isVisible())
                edit = box;
        ASSERT_TRUE(edit);
        edit->setFocus();
        QTest::keyClicks(edit, text);
    }

    // The operator opens the folder in the shown explorer and clicks the file in its list.
    void ChooseSourceFile(const QString &folder, const QString &file)
    {
        TfSimpleExplorer *explorer = nullptr;
        for (TfSimpleExplorer *one : window->findChildren<TfSimpleExplorer *>())
            if (one->isVisible())
                explorer = one;
        ASSERT_TRUE(explorer);
        explorer->SetFolder(folder);
        auto *list = explorer->findChild<QListView *>("lvFiles");
        QModelIndex entry;
        ASSERT_TRUE(SpinUntil([&] {
            for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row)
                if (const QModelIndex i = list->model()->index(row, 0, list->rootIndex());
                    i.data().toString() == file)
                    entry = i;
            return entry.isValid();
        }));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(entry).center());
    }

    TTempHome home;
    TRecordingPresenter presenter;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TfMain> window;
};
} // namespace

TEST_F(EffectEditorTest, TilesStandInRowsWithTheirPicturesAndPlayOnlyUnderThePointer)
{
    Start(4, 2);
    const auto &specs = SpecialTileSpecs();
    for (const TSpecialTileSpec &spec : specs) {
        const TfrmEffect *tile = Tile(spec.Name);
        ASSERT_TRUE(tile) << spec.Name;
        EXPECT_EQ(tile->geometry().topLeft(), QPoint(spec.Left, TileTop)) << spec.Name;
        EXPECT_EQ(tile->width(), spec.Width);
        EXPECT_EQ(tile->Title(), "Special frame");
        EXPECT_EQ(tile->Description(), LngMessages[spec.Description]);
        EXPECT_TRUE(tile->HasPicture()) << spec.Name;
    }
    int top = Tile("FRMES01")->height() + TileTop;
    const std::vector<TEffect> &effects = DM->Generator->Effects;
    for (size_t e = 0; e < effects.size(); ++e) {
        const auto *first = static_cast<TfrmEffect *>(effects[e].Variants[0].Tile);
        ASSERT_TRUE(first);
        for (size_t v = 0; v < effects[e].Variants.size(); ++v) {
            const auto *tile = static_cast<TfrmEffect *>(effects[e].Variants[v].Tile);
            EXPECT_EQ(tile, Tile(CatalogueTileName(int(e), int(v)).toLatin1()));
            EXPECT_EQ(tile->geometry(), QRect(4 + 150 * int(v), top, 150, first->height()));
            EXPECT_EQ(tile->Title(), LngMessages[effects[e].Caption]);
            EXPECT_TRUE(tile->HasPicture()) << effects[e].Key.toStdString() << v;
        }
        top += first->height();
    }

    TfrmEffect *tile = Tile("FRM70");
    EXPECT_FALSE(tile->Animating());
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QApplication::sendEvent(tile, &enter);
    EXPECT_TRUE(tile->Animating());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(tile, &leave);
    EXPECT_FALSE(tile->Animating());
}

// Tiles measure the words of their descriptions once for all tiles of a face: a tile in another
// face is measured in its own.
TEST(EffectTile, WrapsItsDescriptionInItsOwnFace)
{
    const QString description =
        QStringLiteral("Static object presentation, appearing and disappearing smoothly");
    const auto wrappedHeight = [&](int pointSize) {
        TfrmEffect tile;
        QFont face = tile.font();
        face.setPointSize(pointSize);
        tile.setFont(face);
        tile.resize(TileWidth, tile.height());
        tile.SetDescription(description);
        tile.WrapDescription();
        const QFontMetrics metrics(face, &tile);
        const int lines =
            DescriptionLineCount(description, TileWidth - 2 * TileDescriptionInset,
                                 [&](const QString &word) { return metrics.horizontalAdvance(word); });
        EXPECT_EQ(tile.height(), TileHeight(lines, metrics.height())) << pointSize;
        return tile.height();
    };
    const int small = wrappedHeight(8);
    EXPECT_GT(wrappedHeight(16), small);
    EXPECT_EQ(wrappedHeight(8), small);
}

// A tile reads its picture when it is first needed; a new picture replaces one already read, and
// a missing file leaves the tile without a picture.
TEST(EffectTile, ShowsThePictureLastGiven)
{
    QTemporaryDir folder;
    const auto write = [&](const char *name, Qt::GlobalColor colour) {
        QImage picture(40, 20, QImage::Format_RGB32);
        picture.fill(colour);
        const QString path = folder.filePath(QLatin1String(name));
        EXPECT_TRUE(picture.save(path));
        return path;
    };
    TfrmEffect tile;
    const auto pictureCentre = [&] {
        return tile.grab().toImage().pixelColor(tile.width() / 2, 24 + 64 / 2);
    };
    tile.SetPicture(write("red.png", Qt::red));
    EXPECT_EQ(pictureCentre(), QColor(Qt::red));
    tile.SetPicture(write("blue.png", Qt::blue));
    EXPECT_TRUE(tile.HasPicture());
    EXPECT_EQ(pictureCentre(), QColor(Qt::blue));
    tile.SetPicture(folder.filePath(QStringLiteral("missing.gif")));
    EXPECT_FALSE(tile.HasPicture());
    EXPECT_NE(pictureCentre(), QColor(Qt::blue));
}

// A tile shows the still beside its picture exactly as it shows the picture's own first frame,
// enabled or not.
TEST(EffectTile, ShowsItsStillAsThePicturesFirstFrame)
{
    QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("tile.gif"));
    TGifWriter gif;
    for (const uint32_t colour : {0x2040C0u, 0x10A010u}) {
        TBitmap24 frame(128, 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 128; ++x)
                frame.SetPixel(x, y, (x / 2 + y / 2) % 3 ? colour : 0x00FFFF);
        gif.AddFrame(frame, 10);
    }
    QString error;
    ASSERT_TRUE(gif.Save(picture, error));
    ASSERT_TRUE(WriteTileStill(picture, QImageReader(picture).read(), error));
    ASSERT_EQ(ReadTileStill(picture).Scale, 2);
    const auto paint = [&](bool enabled) {
        TfrmEffect tile;
        tile.SetTitle(QStringLiteral("Static"));
        tile.SetPicture(picture);
        tile.setEnabled(enabled);
        return tile.grab().toImage();
    };
    const QImage withStill[] = {paint(true), paint(false)};
    ASSERT_TRUE(QFile::remove(TileStillFileName(picture)));
    EXPECT_TRUE(paint(true) == withStill[0]);
    EXPECT_TRUE(paint(false) == withStill[1]);
}

// A language switch gives every tile, those of the open editor too, its texts in the new
// language; the rows stay without gaps and as tall as their tallest tile.
TEST_F(EffectEditorTest, ALanguageSwitchRetitlesTheTilesAndLaysTheRowsOutAgain)
{
    Start(4, 2);
    Click(Tile("FRM70"));
    Child<QMenu>("mLanguage")->actions()[0]->trigger(); // Polski
    ASSERT_EQ(DM->AppSettings.LanguageCode, "PL");
    EXPECT_NE(LngMessages[253], "Special frame");
    EXPECT_EQ(Tile("FRMES05")->Title(), LngMessages[253]);
    EXPECT_EQ(Tile("FRMES05")->Description(), LngMessages[255]);
    const std::vector<TEffect> &effects = DM->Generator->Effects;
    EXPECT_EQ(VariantTile(1)->Description(), LngMessages[effects[7].Variants[1].Caption]);
    int top = Tile("FRMES01")->height() + TileTop;
    for (const TEffect &effect : effects) {
        int tallest = 0;
        for (const TEffectVar &variant : effect.Variants) {
            const auto *tile = static_cast<TfrmEffect *>(variant.Tile);
            EXPECT_EQ(tile->Title(), LngMessages[effect.Caption]);
            EXPECT_EQ(tile->Description(), LngMessages[variant.Caption]);
            EXPECT_EQ(tile->y(), top);
            tallest = std::max(tallest, tile->height());
        }
        for (const TEffectVar &variant : effect.Variants)
            EXPECT_EQ(static_cast<TfrmEffect *>(variant.Tile)->height(), tallest);
        top += tallest;
    }
}

TEST_F(EffectEditorTest, StripesOnAWideDisplayOfferTheirStripCountsAndOnlyTwoPictures)
{
    Start(10, 2); // 160 x 16
    Click(Tile("FRM130"));
    ASSERT_EQ(Page(), Child("tbEditor"));
    EXPECT_EQ(ChoiceItems("StripesH"), QStringList({"20", "16", "10", "8", "5", "4", "2", "1"}));
    EXPECT_EQ(ChoiceItems("StripesV"), QStringList({"2", "1"}));
    EXPECT_FALSE(Child("pEffectInputChoice")->isVisible()) << "a single source is no choice";
    EXPECT_EQ(Child<QStackedWidget>("pcEditors")->currentWidget(), Child("tbTwoImages"));
    for (int v = 0; v < 4; ++v)
        EXPECT_TRUE(VariantTile(v)) << v;
    EXPECT_FALSE(VariantTile(4));
    for (const char *mode : {"acEdit", "acPreview", "acSend", "acInstant"})
        EXPECT_FALSE(Action(mode)->isEnabled()) << mode;
    // Pictures of neither chooser: the missing input is named and the editor stays.
    Click(VariantTile(0));
    EXPECT_EQ(LastMessage().Kind, eMessageKind::Warning);
    EXPECT_EQ(LastMessage().Text, LngMessages[30]);
    EXPECT_EQ(Page(), Child("tbEditor"));

    Action("acInsertFramesCancel")->trigger();
    EXPECT_EQ(Page(), Child("tbEdtAndPrv"));
    for (const char *mode : {"acEdit", "acPreview", "acSend", "acInstant"})
        EXPECT_TRUE(Action(mode)->isEnabled()) << mode;
}

TEST_F(EffectEditorTest, APictureSourceWithoutAFileSaysSoAndTheEditorStays)
{
    Start(4, 2);
    Click(Tile("FRM70")); // passing: text or picture
    ASSERT_EQ(Page(), Child("tbEditor"));
    EXPECT_TRUE(Child("pEffectInputChoice")->isVisible());
    EXPECT_TRUE(Child<QRadioButton>("rbText")->isChecked());
    Child<QRadioButton>("rbImage")->click();
    EXPECT_EQ(Child<QStackedWidget>("pcEditors")->currentWidget(), Child("tbImageExplorer"));
    presenter.Clear();
    Click(VariantTile(1));
    ASSERT_EQ(presenter.Messages().size(), 1u);
    EXPECT_EQ(LastMessage().Kind, eMessageKind::Warning);
    EXPECT_EQ(LastMessage().Text, LngMessages[30]);
    EXPECT_EQ(Page(), Child("tbEditor"));
    EXPECT_TRUE(DM->Generator->Frames.empty());
}

namespace {
// The entry for the computer that heads a file dialog's side panel; Qt words it when the
// dialog is made.
QString ComputerEntry(const QFileDialog &dialog)
{
    const auto *sidebar = dialog.findChild<QListView *>(QStringLiteral("sidebar"));
    return sidebar ? sidebar->model()->index(0, 0).data().toString() : QStringLiteral("<no side panel>");
}
} // namespace

// The picture dialog is kept between uses: after a switch with the language menu its side panel
// speaks the new language as a new dialog does, and it opens in the folder the operator left it
// in, not in the folder of the last picture chosen nor of the last file dialog.
TEST_F(EffectEditorTest, TheKeptPictureDialogSpeaksTheLanguageOfTheMenuAndKeepsItsFolder)
{
    Start(10, 2);
    Click(Tile("FRM130")); // two pictures
    const QString chosen = home.Path() + "/chosen", browsed = home.Path() + "/browsed";
    for (const QString &folder : {chosen, browsed})
        ASSERT_TRUE(QDir().mkpath(folder));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(chosen + "/red.png"));
    auto choose = [&](int item, const char *code) {
        Child<QMenu>("mLanguage")->actions()[item]->trigger();
        ASSERT_EQ(DM->AppSettings.LanguageCode, code);
    };
    // Opens the picture dialog with a click on the path of a picture's tab, as the operator
    // does, and hands it to the step, which closes it.
    auto open = [&](const char *tab, const std::function<void(QFileDialog &)> &step) {
        auto *tabs = Child<QTabWidget>("pcTwoImages");
        tabs->tabBar()->setCurrentIndex(tabs->indexOf(Child(tab)));
        auto *path = Child(tab)->findChild<TPathLine *>("lbPath");
        ASSERT_TRUE(path);
        TModalWatcher<QFileDialog> dialog([&](QFileDialog &shown) {
            step(shown);
            return true;
        });
        QTest::mouseClick(path, Qt::LeftButton, {}, path->rect().center());
        EXPECT_EQ(dialog.Handled(), 1);
    };

    choose(2, "FR");
    const QString french = ComputerEntry(QFileDialog());
    open("tbTwoPictures1", [&](QFileDialog &shown) {
        EXPECT_EQ(ComputerEntry(shown).toStdString(), french.toStdString());
        shown.setDirectory(chosen);
        shown.findChild<QLineEdit *>("fileNameEdit")->setText("red.png");
        static_cast<QDialog &>(shown).accept();
    });
    ASSERT_EQ(Child("tbTwoPictures1")->findChild<TPathLine *>("lbPath")->Path(), chosen + "/red.png");
    open("tbTwoPictures2", [&](QFileDialog &shown) {
        shown.setDirectory(browsed);
        shown.reject();
    });
    // Another file dialog, opened elsewhere since, is no reason to move.
    QFileDialog(nullptr, QString(), home.Path());
    choose(3, "IT");
    const QString italian = ComputerEntry(QFileDialog());
    ASSERT_NE(italian, french);
    QString shownFolder, shownEntry;
    open("tbTwoPictures2", [&](QFileDialog &shown) {
        shownFolder = shown.directory().absolutePath();
        shownEntry = ComputerEntry(shown);
        shown.reject();
    });
    EXPECT_EQ(shownEntry.toStdString(), italian.toStdString());
    EXPECT_EQ(shownFolder.toStdString(), browsed.toStdString());
    Action("acInsertFramesCancel")->trigger();
}

// Frames made before a Cancel are gone: the next visit to the editor has none to insert.
TEST_F(EffectEditorTest, OkWithoutGeneratedFramesSaysSoAndTheEditorStays)
{
    Start(4, 2);
    Click(Tile("FRM70"));
    TypeText("Gone");
    Click(VariantTile(0));
    ASSERT_FALSE(DM->Generator->Frames.empty());
    Action("acInsertFramesCancel")->trigger();
    Click(Tile("FRM00"));
    Action("acInsertFramesOk")->trigger();
    EXPECT_TRUE(Spot().Frames.empty());
    EXPECT_EQ(LastMessage().Kind, eMessageKind::Warning);
    EXPECT_EQ(LastMessage().Text, LngMessages[74]);
    EXPECT_EQ(Page(), Child("tbEditor"));
}

// The background tab follows the effect, also when the first effect of the run has none, and the
// tab bar closes up where a tab is hidden.
TEST_F(EffectEditorTest, TheBackgroundTabFollowsEachEffectFromTheFirstOneOn)
{
    Start(4, 2);
    auto catalogueTile = [this](eEffectType id) {
        const auto &effects = DM->Generator->Effects;
        const auto it =
            std::find_if(effects.begin(), effects.end(), [id](const TEffect &e) { return e.Id == id; });
        return Tile(qPrintable(CatalogueTileName(int(it - effects.begin()), 0)));
    };
    struct Case
    {
        eEffectType Effect;
        bool Background;
    };
    for (const Case c :
         {Case{eefPlasma, false}, Case{eefStatic, true}, Case{eefPlasma, false}, Case{eefTextReflect, true},
          Case{eefPlasma, false}, Case{eefMove, true}, Case{eefStatic, true}}) {
        Click(catalogueTile(c.Effect));
        ASSERT_EQ(Page(), Child("tbEditor"));
        auto *tabs = Child("tbText")->findChild<QTabWidget *>("pcProperties");
        ASSERT_TRUE(tabs && tabs->isVisible()) << int(c.Effect);
        QTabBar *bar = tabs->tabBar();
        const int background = tabs->indexOf(tabs->findChild<QWidget *>("tbImgBackground"));
        EXPECT_EQ(tabs->isTabVisible(background), c.Background) << int(c.Effect);
        // The tabs shown stand side by side from the left, each of its own width.
        int right = -1;
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabVisible(i))
                continue;
            const QRect tab = bar->tabRect(i);
            EXPECT_FALSE(tab.isEmpty()) << int(c.Effect) << " tab " << i;
            EXPECT_EQ(tab.left(), right + 1) << int(c.Effect) << " tab " << i;
            right = tab.right();
        }
        Action("acInsertFramesCancel")->trigger();
    }
}

// The colour boxes of the Background tab, shown first in English, are measured again when the
// menu switches the language: each shows its colour's name whole in the new language too.
TEST_F(EffectEditorTest, AfterALanguageSwitchTheBackgroundColourBoxesShowTheirNamesWhole)
{
    Start(4, 2);
    window->resize(1024, 768);
    const auto &effects = DM->Generator->Effects;
    const auto still =
        std::find_if(effects.begin(), effects.end(), [](const TEffect &e) { return e.Id == eefStatic; });
    Click(Tile(qPrintable(CatalogueTileName(int(still - effects.begin()), 0))));
    ASSERT_EQ(Page(), Child("tbEditor"));
    auto *tabs = Child("tbText")->findChild<QTabWidget *>("pcProperties");
    ASSERT_TRUE(tabs);
    QWidget *background = tabs->findChild<QWidget *>("tbImgBackground");
    const QRect tab = tabs->tabBar()->tabRect(tabs->indexOf(background));
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tab.center());
    ASSERT_EQ(tabs->currentWidget(), background);
    const QList<TColorBox *> boxes = background->findChildren<TColorBox *>();
    ASSERT_GE(boxes.size(), 3);
    struct TCase
    {
        int Item;
        const char *Code;
    };
    for (const TCase c : {TCase{-1, "EN"}, TCase{0, "PL"}, TCase{2, "FR"}}) {
        SCOPED_TRACE(c.Code);
        if (c.Item >= 0)
            Child<QMenu>("mLanguage")->actions()[c.Item]->trigger();
        ASSERT_EQ(DM->AppSettings.LanguageCode, c.Code);
        QCoreApplication::processEvents();
        for (const TColorBox *box : boxes)
            if (box->isVisible())
                EXPECT_LE(ComboEntryShortfall(*box), 0)
                    << box->objectName().toStdString() << " " << box->currentText().toStdString();
        SaveScreenshot(window.get(), QStringLiteral("background_tab_%1").arg(c.Code));
    }
    Action("acInsertFramesCancel")->trigger();
}

TEST_F(EffectEditorTest, TypingRedrawsTheStillPreview)
{
    Start(4, 2);
    Click(Tile("FRM00"));
    const QImage empty = EditorPicture();
    TypeText("A");
    const QImage one = EditorPicture();
    EXPECT_FALSE(one.isNull());
    EXPECT_NE(one, empty);
    TypeText("B");
    EXPECT_NE(EditorPicture(), one);
    EXPECT_TRUE(DM->Generator->Frames.empty()) << "the still is no generated frame";
}

// A variant tile plays its frames in the editor; OK moves them into the spot, which then counts
// as changed, and returns to the spot list.
TEST_F(EffectEditorTest, AVariantTileGeneratesAndOkMovesTheFramesIntoTheSpot)
{
    Start(4, 2);
    Spot().Frames.emplace_back(DM->Composition.Size.PixelCount(), 40);
    window->RefreshSpotList();
    Click(Tile("FRM70"));
    TypeText("Go");
    Click(VariantTile(0));
    EXPECT_TRUE(presenter.Messages().empty());
    const size_t generated = DM->Generator->Frames.size();
    ASSERT_GT(generated, 1u);
    EXPECT_TRUE(EditorPreview()->IsPlaying());
    const std::vector<TFrm> frames = DM->Generator->Frames;
    EXPECT_FALSE(DM->Composition.IsModified());

    Action("acInsertFramesOk")->trigger();
    EXPECT_EQ(Page(), Child("tbEdtAndPrv"));
    ASSERT_EQ(Spot().Frames.size(), generated + 1);
    for (size_t i = 0; i < generated; ++i)
        EXPECT_EQ(Spot().Frames[i + 1].Pixels, frames[i].Pixels) << i;
    EXPECT_TRUE(DM->Generator->Frames.empty());
    EXPECT_TRUE(DM->Composition.IsModified());
    EXPECT_TRUE(Action("acEdit")->isEnabled());
}

// Frames waiting in the editor go into the spot chosen before, at the size they were made for:
// the menus offer only what leaves the composition and the display list as they are, and the
// window does not close under them.
TEST_F(EffectEditorTest, WhileFramesWaitTheMenusOfferOnlyWhatReadsTheComposition)
{
    Start(4, 2);
    const auto liveEntries = [this] {
        QStringList names;
        for (const char *menu : {"mFile", "mExport", "mOperationMode", "mConfiguration"})
            for (const QAction *entry : Child<QMenu>(menu)->actions())
                if (!entry->isSeparator() && !entry->menu() && entry->isEnabled())
                    names << entry->objectName();
        return names;
    };
    const QStringList idle = liveEntries();
    Click(Tile("FRM70"));
    TypeText("Wait");
    Click(VariantTile(0));
    const size_t generated = DM->Generator->Frames.size();
    ASSERT_GT(generated, 0u);
    EXPECT_EQ(liveEntries(), (QStringList{"acSave", "acSaveAs", "acExport", "acExportBySpot", "acExportToAvi",
                                          "acEstMemAmount"}));
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());

    Action("acInsertFramesOk")->trigger();
    EXPECT_EQ(Spot().Frames.size(), generated);
    EXPECT_EQ(liveEntries(), idle);
}

// 65000 frames and 600 more would be more than a spot holds: OK keeps the editor and the frames
// and says why, so the operator can choose another variant or cancel.
TEST_F(EffectEditorTest, OkOverTheFrameLimitKeepsTheEditorAndItsFrames)
{
    Start(1, 1);
    Spot().Frames.assign(65000, TFrm(DM->Composition.Size.PixelCount(), 40));
    window->RefreshSpotList();
    Click(Tile("FRM70"));
    TypeText(QString(250, QLatin1Char('W')));
    Click(VariantTile(0));
    const size_t generated = DM->Generator->Frames.size();
    ASSERT_GE(generated, 600u);
    presenter.Clear();
    Action("acInsertFramesOk")->trigger();
    ASSERT_EQ(presenter.Messages().size(), 1u);
    EXPECT_EQ(LastMessage().Kind, eMessageKind::Warning);
    EXPECT_EQ(LastMessage().Text, FormatMessage(395, int(65000 + generated)));
    EXPECT_EQ(Page(), Child("tbEditor"));
    EXPECT_EQ(Spot().Frames.size(), 65000u);
    EXPECT_EQ(DM->Generator->Frames.size(), generated);
    EXPECT_FALSE(Spot().IsModified());
}

// The operator's main road on a home of their own: a text effect and a variant, OK, save, open
// the file again and send it; the display ends up with the very frames the editor made.
TEST_F(EffectEditorTest, FromATextEffectToTheDisplayByteForByte)
{
    TRecordingFileDialogs dialogs;
    TPX5Display display = SimDisplay(0, 2, 1);
    TSimOptions options;
    options.Wiring = Wiring(display);
    TDisplaySimulator simulator(options);
    display.Port = simulator.Port();
    Start(2, 1, {display});

    Click(Tile("FRM00"));
    TypeText("Hi");
    Click(VariantTile(1));
    Action("acInsertFramesOk")->trigger();
    const std::vector<TFrm> made = Spot().Frames;
    ASSERT_GT(made.size(), 1u);

    const QString file = home.Path() + "/road.tvxpx5";
    dialogs.Answer(file);
    Action("acSave")->trigger();
    ASSERT_TRUE(QFileInfo::exists(file));
    {
        // A new composition asks for its settings; the display's stay as they are.
        TModalWatcher<TfCompoSetting> settings([](TfCompoSetting &dialog) {
            dialog.findChild<QAction *>("acOk", Qt::FindDirectChildrenOnly)->trigger();
            return true;
        });
        Action("acNew")->trigger();
        EXPECT_EQ(settings.Handled(), 1);
    }
    EXPECT_EQ(DM->Composition.GetFrameCount(), 0);
    dialogs.Answer(file);
    Action("acOpen")->trigger();
    ASSERT_EQ(DM->Composition.GetSpotCount(), 1);
    ASSERT_EQ(Spot().Frames.size(), made.size());

    Action("acSend")->trigger();
    ASSERT_EQ(Page(), Child("tbSending"));
    Child("tbSending")->findChild<TfSending *>("fSending")->findChild<QAction *>("acStart")->trigger();
    ASSERT_TRUE(SpinUntil([&] { return window->IsSending(); })) << LastMessage().Text.toStdString();
    ASSERT_TRUE(SpinUntil([&] { return !window->IsSending(); }));
    const TSimState state = simulator.State();
    ASSERT_EQ(state.Spots.size(), 1u);
    ASSERT_EQ(state.Spots[0].Frames.size(), made.size());
    for (size_t f = 0; f < made.size(); ++f) {
        EXPECT_TRUE(state.Spots[0].Frames[f].Received) << f;
        EXPECT_EQ(state.Spots[0].Frames[f].Pixels, made[f].Pixels) << f;
        EXPECT_EQ(state.Spots[0].Frames[f].Time, uint16_t(made[f].Time)) << f;
    }
}

// The special tiles open their editor for the selected spot; the clock needs a display of at
// least 32 x 32 pixels and says so before any editor opens.
TEST_F(EffectEditorTest, SpecialTilesAddTheirFrameToTheSpotAndTheClockNeedsRoom)
{
    Start(4, 2); // 64 x 16
    int editors = 0;
    TModalWatcher<TfSpecialFrameSimple> simple([&](TfSpecialFrameSimple &dialog) {
        ++editors;
        dialog.findChild<QAction *>("acOk")->trigger();
        return true;
    });
    Click(Tile("FRMES04"));
    EXPECT_EQ(LastMessage().Kind, eMessageKind::Error);
    EXPECT_EQ(LastMessage().Text, LngMessages[245]);
    EXPECT_EQ(editors, 0);
    EXPECT_TRUE(Spot().Frames.empty());

    presenter.Clear();
    Click(Tile("FRMES03")); // the time
    EXPECT_TRUE(presenter.Messages().empty());
    EXPECT_EQ(editors, 1);
    ASSERT_EQ(Spot().Frames.size(), 1u);
    const TFrm &frame = Spot().Frames[0];
    ASSERT_TRUE(frame.Special && frame.SpecialFrame);
    EXPECT_EQ(frame.SpecialFrame->TimeShown, 2);
    EXPECT_EQ(frame.Time, 3000u);
    EXPECT_TRUE(DM->Composition.IsModified());
    EXPECT_TRUE(Action("acDeleteFrames")->isEnabled()) << "the strip knows its new frame";
    EXPECT_EQ(Page(), Child("tbEdtAndPrv"));
}

// Many lines has an editor of its own: its frames go straight into the spot.
TEST_F(EffectEditorTest, ManyLinesPutsItsEditorsFramesIntoTheSpot)
{
    Start(4, 2);
    TModalWatcher<TfManyLines> editor([](TfManyLines &dialog) {
        dialog.findChild<QComboBox *>("cbEffect")->setCurrentIndex(2); // lines that move
        dialog.findChild<QAction *>("acGenerate")->trigger();
        QTest::mouseClick(dialog.findChild<QPushButton *>("btnOK"), Qt::LeftButton);
        return true;
    });
    Click(EffectTile(eefManyLines));
    EXPECT_EQ(editor.Handled(), 1);
    EXPECT_GT(Spot().Frames.size(), 1u);
    EXPECT_TRUE(DM->Composition.IsModified());
    EXPECT_TRUE(DM->Generator->Frames.empty());
    EXPECT_EQ(Page(), Child("tbEdtAndPrv"));
    EXPECT_TRUE(Action("acSend")->isEnabled());
}

// An edit after Generate shows the lines at rest in place of the frames made before: those
// frames, no longer shown and no longer those of the lines, do not reach the spot on OK.
TEST_F(EffectEditorTest, ManyLinesHandsOverNoFramesThatAnEditPutOutOfSight)
{
    Start(4, 2);
    std::string afterGenerate, afterEdit;
    size_t generated = 0;
    TModalWatcher<TfManyLines> editor([&](TfManyLines &dialog) {
        const auto frameCount = [&dialog] {
            return dialog.findChild<TfPreview *>()->findChild<QLabel *>("lbFrameCount")->text().toStdString();
        };
        dialog.findChild<QComboBox *>("cbEffect")->setCurrentIndex(2); // lines that move
        dialog.findChild<QAction *>("acGenerate")->trigger();
        generated = dialog.Spot().Frames.size();
        afterGenerate = frameCount();
        QTest::keyClicks(dialog.findChild<QLineEdit *>("edText"), "!");
        afterEdit = frameCount();
        QTest::mouseClick(dialog.findChild<QPushButton *>("btnOK"), Qt::LeftButton);
        return true;
    });
    Click(EffectTile(eefManyLines));
    EXPECT_EQ(editor.Handled(), 1);
    ASSERT_GT(generated, 1u);
    EXPECT_EQ(afterGenerate, FormatMessage(225, int(generated)).toStdString());
    EXPECT_EQ(afterEdit, "");
    EXPECT_TRUE(Spot().Frames.empty());
    EXPECT_FALSE(DM->Composition.IsModified());
    EXPECT_EQ(Page(), Child("tbEdtAndPrv"));
}

// The Flash and movie effects get their frames from the extractors that the generator calls
// back; each runs by itself to the end, and the frames wait in the editor for OK.
TEST_F(EffectEditorTest, FlashAndMovieEffectsTakeTheirFramesFromTheExtractors)
{
    Start(4, 2);
    const QString folder = home.Path() + "/media";
    QDir().mkpath(folder);
    ASSERT_TRUE(MakeFfmpegSwf(folder + "/clip.swf", 64, 16, 4, 12));
    QString error;
    ASSERT_TRUE(RunFfmpeg({"-f", "lavfi", "-i", "testsrc=size=64x16:rate=25:duration=1", "-c:v", "mjpeg",
                           "-q:v", "3", folder + "/film.avi"},
                          nullptr, &error))
        << error.toStdString();
    struct TCase
    {
        eEffectType Id;
        const char *Source;
        const char *File;
        size_t Frames;
    };
    const std::vector<TEffect> &effects = DM->Generator->Effects;
    size_t inserted = 0;
    for (const TCase &c : {TCase{eefPicturesFromFlash, "rbSWF", "clip.swf", 4},
                           TCase{eefPicturesFromMovie, "rbMovie", "film.avi", 25}}) {
        SCOPED_TRACE(c.File);
        const auto effect =
            std::find_if(effects.begin(), effects.end(), [&](const TEffect &e) { return e.Id == c.Id; });
        ASSERT_NE(effect, effects.end());
        Click(Tile(CatalogueTileName(int(effect - effects.begin()), 0).toLatin1()));
        ASSERT_TRUE(Child<QRadioButton>(c.Source)->isChecked());
        ChooseSourceFile(folder, c.File);
        Click(VariantTile(0));
        EXPECT_TRUE(presenter.Messages().empty()) << LastMessage().Text.toStdString();
        EXPECT_EQ(DM->Generator->Frames.size(), c.Frames);
        Action("acInsertFramesOk")->trigger();
        inserted += c.Frames;
        EXPECT_EQ(Spot().Frames.size(), inserted);
        EXPECT_EQ(Page(), Child("tbEdtAndPrv"));
    }
}

// A movie extraction cancelled midway keeps the frames read so far: the editor shows them, with
// their count, and OK inserts exactly those. While a second extraction runs, the editor shows
// nothing of the first, whose frames are gone.
TEST_F(EffectEditorTest, ACancelledMovieShowsTheFramesItKeeps)
{
    Start(4, 2);
    const QString folder = home.Path() + "/media";
    QDir().mkpath(folder);
    QString error;
    ASSERT_TRUE(RunFfmpeg({"-f", "lavfi", "-i", "testsrc=size=64x16:rate=25:duration=20", "-c:v", "mjpeg",
                           "-q:v", "3", folder + "/long.avi"},
                          nullptr, &error))
        << error.toStdString();
    Click(EffectTile(eefPicturesFromMovie));
    ChooseSourceFile(folder, "long.avi");
    const auto frameCount = [this] {
        return EditorPreview()->findChild<QLabel *>("lbFrameCount")->text().toStdString();
    };
    std::vector<std::string> countsWhileExtracting;
    TModalWatcher<TfMovieContentExtractor> cancel([&](TfMovieContentExtractor &dialog) {
        if (dialog.findChild<QProgressBar *>("pbProgress")->value() < 40)
            return false;
        countsWhileExtracting.push_back(frameCount());
        QTest::mouseClick(dialog.findChild<QPushButton *>("btnCancel"), Qt::LeftButton);
        return true;
    });
    size_t kept = 0;
    for (int extraction = 1; extraction <= 2; ++extraction) {
        SCOPED_TRACE(extraction);
        countsWhileExtracting.clear();
        Click(VariantTile(0));
        ASSERT_FALSE(countsWhileExtracting.empty());
        EXPECT_EQ(countsWhileExtracting.front(), "");
        kept = DM->Generator->Frames.size();
        EXPECT_GE(kept, 40u);
        EXPECT_LT(kept, 500u);
        QTest::qWait(200);
        EXPECT_EQ(frameCount(), FormatMessage(225, int(kept)).toStdString());
    }
    Action("acInsertFramesOk")->trigger();
    EXPECT_EQ(Spot().Frames.size(), kept);
}

// Generated frames that a newly chosen source puts out of sight are gone: the editor shows a
// dark display without a count, and OK says that no frames were generated and inserts none.
TEST_F(EffectEditorTest, FramesOutOfSightAfterAChangeOfSourceAreNotInserted)
{
    Start(8, 4);
    Click(Tile("FRM70"));
    TypeText("Hello");
    Click(VariantTile(0));
    const auto frameCount = [this] {
        return EditorPreview()->findChild<QLabel *>("lbFrameCount")->text().toStdString();
    };
    ASSERT_FALSE(DM->Generator->Frames.empty());
    ASSERT_EQ(frameCount(), FormatMessage(225, int(DM->Generator->Frames.size())).toStdString());
    // No picture is chosen yet, so the picture source has no still to show.
    auto *source = Child<QRadioButton>("rbImage");
    QTest::mouseClick(source, Qt::LeftButton, {}, QPoint(8, source->height() / 2));
    EXPECT_EQ(frameCount(), "");
    const QImage shown = EditorPicture();
    bool dark = true;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            dark = dark && qGray(shown.pixel(x, y)) == 0;
    EXPECT_TRUE(dark);
    presenter.Clear();
    Action("acInsertFramesOk")->trigger();
    EXPECT_EQ(LastMessage().Text, LngMessages[74]);
    EXPECT_TRUE(Spot().Frames.empty());
    EXPECT_EQ(Page(), Child("tbEditor"));
}

// A click on the picture source of an effect that takes text too: the still of the text goes,
// the preview stays dark until a picture is chosen. On a 1024 x 768 screen the explorer's tree
// shows a good many rows and the folder the operator opens with its whole name.
TEST_F(EffectEditorTest, ThePictureSourceShowsItsOwnStillAndItsFolderWhole)
{
    Start(8, 4);
    window->resize(1024, 768);
    const QString folder = home.Home() + "/Shows/2026/Pictures of the summer show";
    QDir().mkpath(folder);
    QImage picture(128, 32, QImage::Format_RGB32);
    picture.fill(qRgb(200, 40, 40));
    ASSERT_TRUE(picture.save(folder + "/red.png"));
    const auto brightest = [](const QImage &image) {
        int brightest = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                brightest = std::max(brightest, qGray(image.pixel(x, y)));
        return brightest;
    };
    Click(Tile("FRM70"));
    TypeText("Hello");
    ASSERT_GT(brightest(EditorPicture()), 200);
    auto *source = Child<QRadioButton>("rbImage");
    QTest::mouseClick(source, Qt::LeftButton, {}, QPoint(8, source->height() / 2));
    EXPECT_EQ(brightest(EditorPicture()), 0);

    // From the home folder it starts on, the operator goes down by double clicks in the list.
    auto *explorer = window->findChild<TfImageExplorer *>();
    ASSERT_TRUE(explorer);
    auto *list = explorer->findChild<QListView *>("lvFiles");
    const auto entryNamed = [list](const QString &name) { return EntryNamed(list, name); };
    for (const char *name : {"Shows", "2026", "Pictures of the summer show"}) {
        ASSERT_TRUE(SpinUntil([&] { return entryNamed(name).isValid(); }, 5000)) << name;
        const QPoint at = list->visualRect(entryNamed(name)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
    EXPECT_EQ(explorer->Folder(), folder);
    auto *tree = explorer->findChild<QTreeView *>("tvFolders");
    const auto nameWhole = [tree] {
        const QModelIndex current = tree->currentIndex();
        const QRect item = tree->visualRect(current);
        return current.isValid() && item.left() >= 0 && item.top() >= 0 &&
               item.left() + tree->sizeHintForIndex(current).width() <= tree->viewport()->width() &&
               item.bottom() < tree->viewport()->height();
    };
    EXPECT_TRUE(SpinUntil(nameWhole, 5000));
    EXPECT_EQ(tree->currentIndex().data().toString(), "Pictures of the summer show");
    EXPECT_GE(tree->viewport()->height() / tree->sizeHintForRow(0), 10);
    SaveScreenshot(window.get(), "effects_editor_picture_folders");

    ASSERT_TRUE(SpinUntil([&] { return entryNamed("red.png").isValid(); }));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(entryNamed("red.png")).center());
    EXPECT_GT(brightest(EditorPicture()), 0);
}

// A picture cut short is refused when it is clicked, as a damaged one is; a BMP stored from its
// top row down is chosen with its size. Once the chosen file is cut short, the generation makes no
// frames and names it; the picture set makes the frames of the others and names the one left out.
TEST_F(EffectEditorTest, APictureThatEndsBeforeItsPixelsIsNamedAndMakesNoFrames)
{
    Start(4, 2);
    window->resize(1024, 768);
    const QByteArray topDown = JudgedPicture("topdown24.bmp");
    const QString upright = home.Home() + "/upright.bmp", cut = home.Home() + "/cut.gif";
    ASSERT_TRUE(WritePictureFile(upright, topDown));
    ASSERT_TRUE(WritePictureFile(cut, JudgedPicture("pillow.gif").left(205)));
    const auto unreadable = [](const QString &path) {
        return LngMessages[365] + QStringLiteral(": ") + path;
    };

    Click(Tile("FRM70"));
    auto *source = Child<QRadioButton>("rbImage");
    QTest::mouseClick(source, Qt::LeftButton, {}, QPoint(8, source->height() / 2));
    auto *explorer = window->findChild<TfImageExplorer *>();
    ASSERT_TRUE(explorer);
    auto *list = explorer->findChild<QListView *>("lvFiles");
    const auto entryNamed = [&list](const QString &name) { return EntryNamed(list, name); };
    const auto clickEntry = [&](const QString &name, Qt::KeyboardModifiers modifiers = {}) {
        ASSERT_TRUE(SpinUntil([&] { return entryNamed(name).isValid(); }, 5000)) << name.toStdString();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                          list->visualRect(entryNamed(name)).center());
    };
    presenter.Clear();
    clickEntry("upright.bmp");
    EXPECT_TRUE(presenter.Messages().empty()) << LastMessage().Text.toStdString();
    EXPECT_EQ(explorer->FileName(), upright);
    EXPECT_EQ(explorer->findChild<QLabel *>("lbSize")->text(), "5 x 3");
    clickEntry("cut.gif");
    ASSERT_EQ(presenter.Messages().size(), 1u);
    EXPECT_EQ(LastMessage().Kind, eMessageKind::Error);
    EXPECT_EQ(LastMessage().Text, unreadable(cut));
    EXPECT_EQ(explorer->FileName(), upright);

    presenter.Clear();
    Click(VariantTile(0));
    EXPECT_TRUE(presenter.Messages().empty()) << LastMessage().Text.toStdString();
    EXPECT_FALSE(DM->Generator->Frames.empty());
    ASSERT_TRUE(WritePictureFile(upright, topDown.left(topDown.size() - 10)));
    Click(VariantTile(0));
    ASSERT_EQ(presenter.Messages().size(), 1u);
    EXPECT_EQ(LastMessage().Kind, eMessageKind::Error);
    EXPECT_EQ(LastMessage().Text, unreadable(upright));
    EXPECT_TRUE(DM->Generator->Frames.empty());

    // The picture set, of every picture in the folder.
    ASSERT_TRUE(WritePictureFile(upright, topDown));
    const std::vector<TEffect> &effects = DM->Generator->Effects;
    const auto set =
        std::find_if(effects.begin(), effects.end(), [](const TEffect &e) { return e.Id == eefPictures; });
    ASSERT_NE(set, effects.end());
    Click(Tile(CatalogueTileName(int(set - effects.begin()), 0).toLatin1()));
    explorer = nullptr;
    for (TfImageExplorer *shown : window->findChildren<TfImageExplorer *>())
        if (shown->isVisible())
            explorer = shown;
    ASSERT_TRUE(explorer);
    list = explorer->findChild<QListView *>("lvFiles");
    clickEntry("upright.bmp");
    clickEntry("cut.gif", Qt::ControlModifier);
    QStringList chosen;
    explorer->GetSelectedFiles(chosen);
    ASSERT_EQ(chosen, QStringList({cut, upright}));
    presenter.Clear();
    Click(VariantTile(0));
    ASSERT_EQ(presenter.Messages().size(), 1u);
    EXPECT_EQ(LastMessage().Kind, eMessageKind::Error);
    EXPECT_EQ(LastMessage().Text, unreadable(cut));
    EXPECT_EQ(DM->Generator->Frames.size(), 1u);
}

// Each explorer opens on the home folder: its list lists it, and its tree marks it in view.
TEST_F(EffectEditorTest, EachExplorerOpensWithItsTreeOnTheFolderItLists)
{
    Start(8, 4);
    window->resize(1024, 768);
    const std::vector<TEffect> &effects = DM->Generator->Effects;
    const auto tileOf = [&effects](eEffectType id) {
        const auto effect =
            std::find_if(effects.begin(), effects.end(), [id](const TEffect &e) { return e.Id == id; });
        return CatalogueTileName(int(effect - effects.begin()), 0).toLatin1();
    };
    struct TCase
    {
        QByteArray Tile;
        const char *Source;
    };
    for (const TCase &c : {TCase{"FRM70", "rbImage"}, TCase{tileOf(eefPicturesFromFlash), "rbSWF"},
                           TCase{tileOf(eefPicturesFromMovie), "rbMovie"}}) {
        SCOPED_TRACE(c.Source);
        Click(Tile(c.Tile.constData()));
        auto *source = Child<QRadioButton>(c.Source);
        if (!source->isChecked())
            QTest::mouseClick(source, Qt::LeftButton, {}, QPoint(8, source->height() / 2));
        TfSimpleExplorer *explorer = nullptr;
        for (TfSimpleExplorer *one : window->findChildren<TfSimpleExplorer *>())
            if (one->isVisible())
                explorer = one;
        ASSERT_TRUE(explorer);
        EXPECT_EQ(explorer->Folder(), QDir::homePath());
        auto *tree = explorer->findChild<QTreeView *>("tvFolders");
        const auto marked = [tree] {
            const QModelIndex current = tree->currentIndex();
            const QRect item = tree->visualRect(current);
            return current.isValid() && tree->selectionModel()->isSelected(current) &&
                   current.data(QFileSystemModel::FilePathRole).toString() == QDir::homePath() &&
                   !item.isEmpty() && tree->viewport()->rect().contains(item.center());
        };
        EXPECT_TRUE(SpinUntil(marked, 5000))
            << tree->currentIndex().data(QFileSystemModel::FilePathRole).toString().toStdString();
        // The folders the tree reads meanwhile, above the marked one, do not push it out of view.
        QTest::qWait(1000);
        EXPECT_TRUE(marked()) << "the tree's mark went out of view, at "
                              << tree->visualRect(tree->currentIndex()).y();
        SaveScreenshot(window.get(), QStringLiteral("effects_editor_explorer_%1").arg(c.Source));
        Action("acInsertFramesCancel")->trigger();
    }
}

TEST_F(EffectEditorTest, ScreenshotsOfTheChooserAndTheEditors)
{
    if (qEnvironmentVariableIsEmpty("PX5_SCREENSHOTS"))
        GTEST_SKIP() << "screenshots are taken when PX5_SCREENSHOTS names a folder";
    Start(8, 4);
    window->resize(1400, 900);
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QApplication::sendEvent(Tile("FRM10"), &enter);
    SaveScreenshot(window.get(), "effects_chooser");

    Click(Tile("FRM70"));
    TypeText("Hello");
    Click(VariantTile(0));
    SaveScreenshot(window.get(), "effects_editor_text");

    const QString folder = home.Path() + "/pictures";
    QDir().mkpath(folder);
    QImage picture(128, 32, QImage::Format_RGB32);
    for (int x = 0; x < picture.width(); ++x)
        for (int y = 0; y < picture.height(); ++y)
            picture.setPixel(x, y, qRgb(2 * x, 255 - 8 * y, 120));
    ASSERT_TRUE(picture.save(folder + "/sunset.png"));
    Child<QRadioButton>("rbImage")->click();
    auto *explorer = window->findChild<TfImageExplorer *>();
    ASSERT_TRUE(explorer);
    explorer->SetFolder(folder);
    auto *list = explorer->findChild<QListView *>("lvFiles");
    ASSERT_TRUE(SpinUntil([&] { return list->model()->rowCount(list->rootIndex()) == 1; }));
    const QModelIndex entry = list->model()->index(0, 0, list->rootIndex());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(entry).center());
    Click(VariantTile(0));
    SaveScreenshot(window.get(), "effects_editor_picture");
    Action("acInsertFramesCancel")->trigger();

    Click(Tile("FRM130"));
    SaveScreenshot(window.get(), "effects_editor_twopictures");
    Action("acInsertFramesCancel")->trigger();

    TModalWatcher<TfSpecialFrameSimple> simple([](TfSpecialFrameSimple &dialog) {
        SaveScreenshot(&dialog, "effects_special_time");
        dialog.findChild<QAction *>("acCancel")->trigger();
        return true;
    });
    Click(Tile("FRMES03"));
    EXPECT_EQ(simple.Handled(), 1);
}

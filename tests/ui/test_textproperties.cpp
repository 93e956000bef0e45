// The text properties panel, driven as the operator uses it.

#include "core/Umsgroutines.h"
#include "core/forms/Ulistviewhelpers.h"
#include "generation/Uteffect.h"
#include "tests/support/TEnglishDM.h"
#include "tests/support/TFormTestHelpers.h"
#include "tests/support/TRecordingPresenter.h"
#include "tests/support/TScreenshot.h"
#include "tests/support/TTempHome.h"
#include "tests/support/TUploadFixture.h"
#include "ui/FR_ImageChooser.h"
#include "ui/FR_TextProperties.h"
#include "ui/TPictureView.h"
#include "ui/TPropertyCell.h"

#include <QAction>
#include <QComboBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <tuple>

namespace {
// Every field of a text input that the panel shows or writes.
auto Fields(const TEffectTextOptions &o)
{
    // A tuple, so one EXPECT_EQ compares every field at once; a field the panel starts to edit
    // must be added here or a round trip will not check it.
    return std::make_tuple(o.Text, o.TextLength, o.BackgroundKind, o.BackColor1, o.BackColor2, o.TextColor,
                           o.ShadowColor, o.Shadow, o.FontName, o.FontSize, o.SizeMode, o.GradientDirection,
                           o.Quality, o.BackgroundPicture.Path, o.BackgroundPicture.Placement,
                           o.BackgroundPicture.BackColor, o.TextPlacement, o.ShadowDirection, o.FontStyle,
                           o.OffsetX, o.OffsetY);
}

// A record unlike the defaults in every field the panel edits.
void FillRecord(TEffectTextOptions &o, uint8_t kind, const QString &picture)
{
    // Stored with "\r\n"; the editor shows "\n" and the round trip must bring "\r\n" back.
    o.Text = "first\r\nsecond";
    // 13 characters: 5 for "first", 2 for the line break and 6 for "second".
    o.TextLength = uint32_t(o.Text.size());
    o.BackgroundKind = kind;
    o.BackColor1 = 0x123456;
    o.BackColor2 = 0x00FF00;
    o.TextColor = 0x0000FF;
    o.ShadowColor = 0x808080;
    o.Shadow = false;
    o.FontName = "DejaVu Serif";
    o.FontSize = 40;
    o.SizeMode = 3;
    o.GradientDirection = 0;
    o.Quality = 5;
    // The picture's back colour equals BackColor1. For kinds 2 and 3 the store takes the first
    // colour from the picture chooser, so the round trip still keeps BackColor1.
    o.BackgroundPicture = {picture, 3, 0x123456};
    o.TextPlacement = 6;
    o.ShadowDirection = 1;
    o.FontStyle = efsBold | efsUnderline;
    o.OffsetX = -3;
    o.OffsetY = 7;
}

class TextPropertiesTest : public testing::Test
{
protected:
    TextPropertiesTest()
    {
        SizeComposition(dm.Composition, 2, 1);
        // Fonts are listed before any record is loaded, so a loaded font name can be selected.
        panel.FillFontList();
        // Each notification records its sender, so a test can count notifications and see which
        // control sent them.
        panel.OnChange = [this](QObject *sender) { changes.push_back(sender); };
        panel.resize(900, 200);
        panel.show();
        // An 8 x 4 picture in the temporary home, used as the background picture path.
        picture = home.Path() + "/back.png";
        QImage image(8, 4, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        image.save(picture);
    }
    template <typename T = QWidget> T *Get(const char *name) { return Child<T>(panel, name); }
    // Clicks the control on its page, brought to the front as the operator would.
    void Click(const char *name)
    {
        QWidget *control = Get(name);
        auto *pages = Get<QTabWidget>("pcProperties");
        // The page holding the control is made current; on a hidden page the control is not
        // visible and the assert below fails.
        for (int i = 0; i < pages->count(); ++i)
            if (pages->widget(i)->isAncestorOf(control))
                pages->setCurrentIndex(i);
        ASSERT_TRUE(control->isVisible()) << name;
        // A radio button takes clicks on its mark and caption, not on the row beyond them.
        const bool radio = qobject_cast<QRadioButton *>(control);
        // An empty QPoint clicks the widget's centre; a radio button is clicked 8 pixels in, at
        // half its height.
        QTest::mouseClick(control, Qt::LeftButton, {}, radio ? QPoint(8, control->height() / 2) : QPoint());
    }

    // Members are built in this order and destroyed in reverse, so the panel goes before the data
    // module and the temporary home.
    TTempHome home;
    TEnglishDM dm;
    TRecordingPresenter presenter;
    TfTextProperties panel;
    std::vector<QObject *> changes;
    QString picture;
};
} // namespace

TEST_F(TextPropertiesTest, LoadThenStoreKeepsEveryFieldForEachBackground)
{
    for (uint8_t kind = 0; kind < 4; ++kind) {
        TEffectTextOptions record;
        FillRecord(record, kind, picture);
        const auto before = Fields(record);
        panel.LoadSettings(record);
        // Loading a record sends no change notification.
        EXPECT_TRUE(changes.empty()) << "loading notifies nobody, kind " << int(kind);
        EXPECT_EQ(panel.StoreSettings(), ercSuccess);
        EXPECT_EQ(Fields(record), before) << "kind " << int(kind);
        EXPECT_EQ(Get<QPlainTextEdit>("mText")->toPlainText(), "first\nsecond");
    }
    // A colour outside the list shows as the own colour, in that colour.
    auto *first = Get<TColorBox>("cbColor1");
    // 0x123456 is not in the list, so index 0 shows it. Its swatch reads red 0x56, green 0x34,
    // blue 0x12, so the lowest byte holds red.
    EXPECT_EQ(first->currentIndex(), 0);
    EXPECT_EQ(first->itemIcon(0).pixmap(16, 12).toImage().pixelColor(8, 6), QColor(0x56, 0x34, 0x12));
    // For a picture or a frame behind the text, its first colour is the picture chooser's.
    TEffectTextOptions record;
    FillRecord(record, 2, picture);
    // With a picture background, the store copies the picture chooser's back colour 0x00FFFF into
    // BackColor1.
    record.BackgroundPicture.BackColor = 0x00FFFF;
    panel.LoadSettings(record);
    ASSERT_EQ(panel.StoreSettings(), ercSuccess);
    EXPECT_EQ(record.BackColor1, 0x00FFFFu);
}

TEST_F(TextPropertiesTest, TwoPanelsOnOneRecordShowTheSamePlacementShadowAndStyles)
{
    TEffectTextOptions record;
    panel.LoadSettings(record);
    Click("pAlignment6");
    Click("pShadow1");
    Click("btnBold");
    Click("btnStrikeOut");
    // The clicks wrote the record at once, without StoreSettings.
    EXPECT_EQ(record.TextPlacement, 6);
    EXPECT_EQ(record.ShadowDirection, 1);
    EXPECT_EQ(record.FontStyle, efsBold | efsStrikeOut);

    TfTextProperties other;
    other.LoadSettings(record);
    // Only cell 6 has the selection colour; each other cell has the palette's button colour.
    for (int tag = 0; tag < 9; ++tag) {
        EXPECT_EQ(Child<TPropertyCell>(other, QStringLiteral("pAlignment%1").arg(tag).toLatin1().constData())
                      ->Color(),
                  tag == 6 ? QColor(166, 202, 240) : other.palette().color(QPalette::Button))
            << tag;
    }
    // The chosen shadow cell 1 is dark grey and the other three are light grey.
    for (int tag = 0; tag < 4; ++tag) {
        EXPECT_EQ(
            Child<TPropertyCell>(other, QStringLiteral("pShadow%1").arg(tag).toLatin1().constData())->Color(),
            tag == 1 ? QColor(128, 128, 128) : QColor(192, 192, 192))
            << tag;
    }
    EXPECT_TRUE(Child<QAction>(other, "acBold")->isChecked());
    EXPECT_TRUE(Child<QAction>(other, "acStrikeOut")->isChecked());
    EXPECT_FALSE(Child<QAction>(other, "acItalic")->isChecked());
}

TEST_F(TextPropertiesTest, ControlsThatWriteAtOnceChangeTheBoundRecordAndNotify)
{
    TEffectTextOptions record;
    panel.LoadSettings(record);
    struct Case
    {
        const char *button;
        int32_t x, y;
    };
    // Each click moves the text one pixel, with y growing downward: left gives (-1,0), then
    // (-2,0), down (-2,1), right (-1,1), up (-1,0) and (-1,-1), and revert returns to (0,0).
    for (const Case c : {Case{"btnTextLeft", -1, 0}, Case{"btnTextLeft", -2, 0}, Case{"btnTextDown", -2, 1},
                         Case{"btnTextRight", -1, 1}, Case{"btnTextUp", -1, 0}, Case{"btnTextUp", -1, -1},
                         Case{"btnTextRevert", 0, 0}}) {
        changes.clear();
        Click(c.button);
        EXPECT_EQ(std::pair(record.OffsetX, record.OffsetY), std::pair(c.x, c.y)) << c.button;
        // Each click sends exactly one notification.
        ASSERT_EQ(changes.size(), 1u) << c.button;
    }
    // A second click on underline clears the flag it set.
    Click("btnUnderline");
    EXPECT_EQ(record.FontStyle, efsUnderline);
    Click("btnUnderline");
    EXPECT_EQ(record.FontStyle, 0);

    changes.clear();
    Click("rbColor");
    EXPECT_EQ(record.BackgroundKind, 1);
    // Choosing the colour background writes kind 1 and notifies once, from that radio button
    // alone.
    EXPECT_EQ(changes, std::vector<QObject *>{Get("rbColor")});
}

TEST_F(TextPropertiesTest, SizeButtonsStopAtTheirEndsAndATypedSizeIsStoredAsTyped)
{
    TEffectTextOptions record;
    panel.LoadSettings(record);
    auto *size = Get<QLineEdit>("edTextFontSize");
    Retype(size, "7");
    changes.clear();
    // From 7 the first click gives 6; the second does nothing and sends no notification, so one
    // change in all.
    Click("btnFontSizeMinus");
    Click("btnFontSizeMinus");
    EXPECT_EQ(size->text(), "6");
    EXPECT_EQ(changes.size(), 1u);
    Retype(size, "127");
    // From 127 the first click gives 128; the second stops there.
    Click("btnFontSizePlus");
    Click("btnFontSizePlus");
    EXPECT_EQ(size->text(), "128");

    Retype(size, "20");
    changes.clear();
    // Typing 0 after 20 makes 200. It is not reported, so no notification is sent, but
    // StoreSettings still stores 200.
    QTest::keyClicks(size, "0");
    EXPECT_TRUE(changes.empty()) << "a size the buttons cannot reach changes nothing yet";
    ASSERT_EQ(panel.StoreSettings(), ercSuccess);
    EXPECT_EQ(record.FontSize, 200);

    // Only digits go in; an empty box stores nothing.
    QTest::keyClicks(size, "x-");
    EXPECT_EQ(size->text(), "200");
    Retype(size, "");
    Get<QPlainTextEdit>("mText")->setPlainText("lost");
    // An empty size box fails the store with missing data. Neither the size nor the newly typed
    // text reaches the record.
    EXPECT_EQ(panel.StoreSettings(), ercMissingData);
    EXPECT_EQ(record.FontSize, 200);
    EXPECT_TRUE(record.Text.isEmpty());
}

TEST_F(TextPropertiesTest, FontsThatAreNotInstalledShowAndStoreTheFallback)
{
    const QStringList installed = QFontDatabase::families();
    if (installed.contains("Tahoma", Qt::CaseInsensitive))
        GTEST_SKIP() << "the defaults' face is installed";
    auto *fonts = Get<QComboBox>("cbTextFont");
    // Before a record is loaded, the list shows Verdana where it is installed, otherwise DejaVu
    // Sans.
    EXPECT_EQ(fonts->currentText(), installed.contains("Verdana") ? "Verdana" : "DejaVu Sans");
    TEffectTextOptions record; // names Tahoma
    panel.LoadSettings(record);
    EXPECT_EQ(fonts->currentText(), "DejaVu Sans");
    ASSERT_EQ(panel.StoreSettings(), ercSuccess);
    EXPECT_EQ(record.FontName, "DejaVu Sans");
}

TEST_F(TextPropertiesTest, SelectedFrameBackgroundTakesTheAnchorFrameOrStaysBlack)
{
    TComposition &composition = dm.Composition;
    composition.AddSpot();
    const int pixels = composition.Size.PixelCount();
    composition.Spots[0].Frames = {FlatFrame(pixels, 9, 8, 7), NoiseFrame(pixels, 3)};
    composition.Spots[0].SelectionAnchor = 1;
    composition.CurrentSpot = 0;
    TEffectTextOptions record;
    panel.LoadSettings(record);
    // Choosing the selected-frame background sets kind 3 and copies the anchor frame, index 1,
    // into both the view and the record.
    Click("rbSelectedFrame");
    ASSERT_EQ(record.BackgroundKind, 3);
    const TBitmap24 &shown = Get<TPictureView>("imSelFrame")->Picture();
    EXPECT_EQ(record.FrameBackground, shown);
    // Three bytes for each pixel of the composition's size.
    ASSERT_EQ(shown.ByteCount(), size_t(pixels) * 3);
    EXPECT_TRUE(std::equal(shown.Bits(), shown.Bits() + shown.ByteCount(),
                           composition.Spots[0].Frames[1].Pixels.begin()));

    // A frame kept from a file of another display size.
    composition.Spots[0].Frames[1].Pixels.resize(12, 0xFF);
    // Switching away and back makes the panel read the frame again.
    Click("rbGradient");
    Click("rbSelectedFrame");
    EXPECT_EQ(record.FrameBackground, TBitmap24(composition.Size.PixelWidth, composition.Size.PixelHeight));
}

TEST_F(TextPropertiesTest, ScreenshotsOfEachBackground)
{
    // Runs only when the variable is set; the files go into the folder it names.
    if (qEnvironmentVariableIsEmpty("PX5_SCREENSHOTS"))
        GTEST_SKIP() << "screenshots are taken when PX5_SCREENSHOTS names a folder";
    TComposition &composition = dm.Composition;
    composition.AddSpot();
    composition.Spots[0].Frames = {NoiseFrame(composition.Size.PixelCount(), 5)};
    composition.CurrentSpot = 0;
    TEffectTextOptions record;
    FillRecord(record, 0, picture);
    record.Text = "Happy\r\nhour";
    panel.LoadSettings(record);
    auto *pages = Get<QTabWidget>("pcProperties");
    pages->setCurrentWidget(Get("tbImgBackground"));
    const char *kinds[] = {"rbGradient", "rbColor", "rbPicture", "rbSelectedFrame"};
    for (const char *kind : kinds) {
        Click(kind);
        SaveScreenshot(&panel,
                       QStringLiteral("textproperties_background_%1").arg(QString::fromLatin1(kind).mid(2)));
    }
    for (const char *page : {"tbTextColor", "tbTextSize", "tbTextAlignment", "tbText3D", "tbOffset"}) {
        pages->setCurrentWidget(Get(page));
        SaveScreenshot(&panel, QStringLiteral("textproperties_%1").arg(QString::fromLatin1(page).mid(2)));
    }
}

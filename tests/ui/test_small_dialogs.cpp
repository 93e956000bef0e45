// The small dialogs: frame time, spot edit, composition settings, the spot-list picture and the
// about box, driven through their controls.

#include "core/Uglobaldefs.h"
#include "core/Ulngmessages.h"
#include "core/Unumberfields.h"
#include "core/Utcomposition.h"
#include "core/Utpx5display.h"
#include "core/forms/FR_Help.h"
#include "devices/forms/FR_DisplaysKindAndSize.h"
#include "tests/support/TEnglishDM.h"
#include "tests/support/TFormTestHelpers.h"
#include "tests/support/TRecordingPresenter.h"
#include "tests/support/TScreenshot.h"
#include "ui/FR_About.h"
#include "ui/FR_CompoSetting.h"
#include "ui/FR_FrameTime.h"
#include "ui/FR_SpotEdit.h"
#include "ui/FR_SpotList.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTest>
#include <QTimeEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {
// Each test gets its own English data module and recording presenter, so every message a dialog
// raises can be read with MessageTexts and cleared between steps.
class SmallDialogsTest : public testing::Test
{
protected:
    // Sets the code first and then applies it; the ASSERT ends only this helper, not the calling
    // test.
    void UseLanguage(const char *code)
    {
        dm.AppSettings.LanguageCode = code;
        ASSERT_TRUE(dm.SetLanguage());
    }
    // Appends a spot to the composition, names it and gives it the asked number of frames, each
    // built from the composition's pixel count and 1000.
    TSpot &AddSpot(const QString &name, int frames)
    {
        // AddSpot takes no arguments, so the new spot is fetched as the last of Spots.
        DM->Composition.AddSpot();
        TSpot &spot = DM->Composition.Spots.back();
        spot.Name = name;
        for (int i = 0; i < frames; ++i)
            spot.Frames.emplace_back(DM->Composition.Size.PixelCount(), 1000);
        return spot;
    }

    TEnglishDM dm;
    TRecordingPresenter presenter;
};
} // namespace

// Zero means accepted with the parsed value written; any other result is a message number and
// leaves the output untouched, which the sentinels -1 and 7 make visible.
TEST(NumberFields, FrameTimeAndRepeats)
{
    struct Time
    {
        const char *text;
        bool special;
        int message;
    };
    // Plain times pass from 17 to 65000; with a special frame 500, 1000 and 65000 pass while 1250
    // does not; 16, 65001 and a huge value share one message, and an empty text has its own.
    for (const Time c :
         {Time{"1000", true, 0}, Time{"500", true, 0}, Time{"65000", true, 0}, Time{"17", false, 0},
          Time{"1250", false, 0}, Time{"1250", true, 193}, Time{"16", false, 192}, Time{"65001", false, 192},
          Time{"999999999", false, 192}, Time{"", false, 191}}) {
        int ms = -1;
        EXPECT_EQ(CheckFrameTimeField(c.text, c.special, ms), c.message) << c.text << " " << c.special;
        EXPECT_EQ(ms, c.message ? -1 : QString(c.text).toInt()) << c.text;
    }
    struct Repeats
    {
        const char *text;
        int message;
    };
    // Repeats pass from 0 to 65535; anything above gets one message, an empty field another.
    for (const Repeats c : {Repeats{"0", 0}, Repeats{"65535", 0}, Repeats{"65536", 340},
                            Repeats{"99999", 340}, Repeats{"", 191}}) {
        uint16_t count = 7;
        EXPECT_EQ(CheckRepeatCountField(c.text, count), c.message) << c.text;
        EXPECT_EQ(count, c.message ? 7 : QString(c.text).toInt()) << c.text;
    }
}

TEST_F(SmallDialogsTest, FrameTimeRefusesAndKeepsTheTypedText)
{
    // With the second argument true the starting value 1250 is itself refused on Return, as the
    // first case shows.
    TfFrameTime form(nullptr, true, 1250);
    form.show();
    auto *time = Child<QLineEdit>(form, "edTime");
    auto *seconds = Child<QLabel>(form, "lbSeconds");
    EXPECT_EQ(form.windowTitle(), "Frame time");
    EXPECT_EQ(time->text(), "1250");
    // The label gives the milliseconds as seconds with three decimals: 1250 shows as 1.250.
    EXPECT_EQ(seconds->text(), "1.250");
    SaveScreenshot(&form, "frametime_EN");

    struct Case
    {
        const char *text;
        const char *message;
    };
    for (const Case c :
         {Case{"1250", "One of the frames is a special frame, so the time is a multiple of 500 ms"},
          Case{"16", "Number must be in range 17 - 65000"},
          Case{"65001", "Number must be in range 17 - 65000"}, Case{"", "Enter a valid numeric value"}}) {
        // Every refused Return shows exactly one message, keeps the typed text and the dialog
        // open, and leaves GetNumber at the starting 1250.
        presenter.Clear();
        Retype(time, c.text);
        QTest::keyClick(time, Qt::Key_Return);
        EXPECT_EQ(MessageTexts(presenter), QStringList{c.message}) << c.text;
        EXPECT_EQ(time->text(), c.text);
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.GetNumber(), 1250);
    }
    // The last case left the field empty, so the seconds label is blank.
    EXPECT_EQ(seconds->text(), "");
    // The field takes digits only, so the letters are dropped and 1000 remains, which passes the
    // special-frame rule and is accepted on Return.
    QTest::keyClicks(time, "1x0y0z0");
    EXPECT_EQ(time->text(), "1000") << "digits only";
    QTest::keyClick(time, Qt::Key_Return);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.GetNumber(), 1000);

    // Dialogs built after the switch read their Polish texts.
    UseLanguage("PL");
    TfFrameTime polish(nullptr, false, 40);
    EXPECT_EQ(polish.windowTitle(), "Czas klatki");
    SaveScreenshot(&polish, "frametime_PL");
}

TEST_F(SmallDialogsTest, SpotEditShowsThePagesOfTheModeAndWritesTheSpot)
{
    struct Case
    {
        uint8_t mode;
        bool repeats, time, day;
    };
    // Automatic shows only the repeats page, daily the time page, weekly time and day, and both
    // manual modes none of the three; the name field shows in every mode.
    for (const Case c : {Case{ecmAutomatic, true, false, false}, Case{ecmDaily, false, true, false},
                         Case{ecmWeekly, false, true, true}, Case{ecmManual1, false, false, false},
                         Case{ecmManual2, false, false, false}}) {
        TSpot spot;
        TfSpotEdit form(nullptr, &spot, c.mode);
        EXPECT_EQ(Child<QWidget>(form, "pRepeats")->isVisibleTo(&form), c.repeats) << int(c.mode);
        EXPECT_EQ(Child<QWidget>(form, "pTime")->isVisibleTo(&form), c.time) << int(c.mode);
        EXPECT_EQ(Child<QWidget>(form, "pDay")->isVisibleTo(&form), c.day) << int(c.mode);
        EXPECT_TRUE(Child<QLineEdit>(form, "edName")->isVisibleTo(&form));
    }

    TSpot spot;
    spot.Name = "Morning";
    spot.RepeatCount = 3;
    spot.Day = 2;
    spot.Hour = 7;
    spot.Minute = 45;
    {
        TfSpotEdit form(nullptr, &spot, ecmWeekly);
        form.show();
        EXPECT_EQ(Child<QLineEdit>(form, "edName")->text(), "Morning");
        EXPECT_EQ(Child<QTimeEdit>(form, "dtpTime")->time(), QTime(7, 45));
        auto *day = Child<QComboBox>(form, "cbDay");
        // Day 2 shows as Wednesday, so the seven days start on Monday at index zero.
        EXPECT_EQ(day->currentText(), "Wednesday");
        EXPECT_EQ(day->count(), 7);
        SaveScreenshot(&form, "spotedit_weekly_EN");
        Child<QTimeEdit>(form, "dtpTime")->setTime(QTime(18, 5));
        day->setCurrentIndex(6);
        auto *name = Child<QLineEdit>(form, "edName");
        // Forty characters are typed; the spot keeps the first thirty.
        Retype(name, QString(40, QLatin1Char('n')));
        QTest::keyClick(name, Qt::Key_Return);
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    EXPECT_EQ(spot.Name, QString(30, QLatin1Char('n')));
    EXPECT_EQ(spot.Day, 6);
    EXPECT_EQ(spot.Hour, 18);
    EXPECT_EQ(spot.Minute, 5);
    // The repeats page is hidden in weekly mode, so the repeat count stays as it was.
    EXPECT_EQ(spot.RepeatCount, 3);
    EXPECT_TRUE(spot.IsModified()) << "an edited spot makes the composition ask to be saved";

    // Repeats: 0 to 65535, an empty field is refused; a refusal writes nothing.
    spot.ClearModified();
    // The modified mark was just cleared, so a false IsModified after the refusals shows they
    // wrote nothing.
    TfSpotEdit form(nullptr, &spot, ecmAutomatic);
    form.show();
    auto *repeats = Child<QLineEdit>(form, "edRepeats");
    // The empty field and 65536 are each refused on Return with the dialog left open.
    for (const char *text : {"", "65536"}) {
        Retype(repeats, text);
        QTest::keyClick(repeats, Qt::Key_Return);
        EXPECT_TRUE(form.isVisible()) << text;
    }
    EXPECT_EQ(MessageTexts(presenter),
              QStringList({"Enter a valid numeric value", "Number of repeats must be in range 0 - 65535"}));
    EXPECT_EQ(spot.RepeatCount, 3);
    EXPECT_FALSE(spot.IsModified());
    // The upper end, 65535, is accepted and written.
    Retype(repeats, "65535");
    QTest::keyClick(repeats, Qt::Key_Return);
    EXPECT_EQ(spot.RepeatCount, 65535);

    UseLanguage("IT");
    TfSpotEdit italian(nullptr, &spot, ecmWeekly);
    EXPECT_EQ(Child<QComboBox>(italian, "cbDay")->itemText(0), "Lunedì");
    SaveScreenshot(&italian, "spotedit_weekly_IT");
}

TEST_F(SmallDialogsTest, SpotEditWithoutASpotReportsAndStaysOpen)
{
    // Without a spot OK shows the same message twice and the dialog stays open.
    TfSpotEdit form(nullptr, nullptr, ecmAutomatic);
    form.show();
    Child<QPushButton>(form, "btnOk")->click();
    EXPECT_EQ(MessageTexts(presenter), QStringList({"poważny błąd", "poważny błąd"}));
    EXPECT_TRUE(form.isVisible());
}

TEST_F(SmallDialogsTest, CompoSettingListsDisplaysWithAKindAndCopiesOne)
{
    // The composition starts at 4 by 2 with TVX30 in weekly mode; the docked kind-and-size form
    // shows these until Download copies a display.
    DM->Composition.SetDisplaySettings(4, 2, edtRectangle, ebtTVX30);
    DM->Composition.SetMode(ecmWeekly);
    TPX5Display unset;
    unset.Name = "no kind";
    TPX5Display hall;
    hall.Name = "Hall";
    hall.IP = "10.0.0.7";
    hall.Port = 2102;
    ASSERT_TRUE(hall.SetGeometry(6, 3, edtRectangleDouble, ebtTVX16));
    TPX5Display cross;
    cross.Name = "Pharmacy";
    ASSERT_TRUE(cross.SetGeometry(3, 6, edtCross, ebtTVX12));
    // Of the three displays only the two with a geometry are listed; "no kind" never had one set.
    DM->Displays = {unset, hall, cross};

    TfCompoSetting form(nullptr);
    form.show();
    EXPECT_EQ(form.windowTitle(), "Composition settings");
    EXPECT_TRUE(DM->HelpWindow->Text().startsWith("Composition settings")) << "the help follows the dialog";
    auto *list = Child<QTreeWidget>(form, "lvDisplays");
    // Columns 0 to 3 and 5 hold name, address, port, display type name and board type; the first
    // row is current from the start.
    ASSERT_EQ(list->topLevelItemCount(), 2);
    const QTreeWidgetItem *first = list->topLevelItem(0);
    EXPECT_EQ(first->text(0), "Hall");
    EXPECT_EQ(first->text(1), "10.0.0.7");
    EXPECT_EQ(first->text(2), "2102");
    EXPECT_EQ(first->text(3), DisplayTypeName(edtRectangleDouble));
    EXPECT_EQ(first->text(5), "TVX16");
    EXPECT_EQ(first->foreground(0).color(), DisplayRowFontColor(hall));
    EXPECT_EQ(list->headerItem()->text(1), "IP number / Domain");
    EXPECT_EQ(list->currentItem(), first);
    EXPECT_TRUE(Child<QRadioButton>(form, "rbWeekly")->isChecked());
    TfDisplaysKindAndSize &kind = form.KindAndSize();
    EXPECT_EQ(kind.GetWidth(), 4);
    EXPECT_EQ(kind.GetBoardType(), ebtTVX30);
    SaveScreenshot(&form, "composetting_EN");

    // Download copies the current row's geometry, here Hall's 6 by 3 with TVX16, into the docked
    // form.
    Child<QPushButton>(form, "btnDownload")->click();
    EXPECT_EQ(kind.GetWidth(), 6);
    EXPECT_EQ(kind.GetHeight(), 3);
    EXPECT_EQ(kind.GetKind(), edtRectangleDouble);
    EXPECT_EQ(kind.GetBoardType(), ebtTVX16);
    const QTreeWidgetItem *second = list->topLevelItem(1);
    // The row rectangle is empty until the window is exposed, so the clicks below need this wait.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_FALSE(list->visualItemRect(second).isEmpty());
    // A double click is a press, a release and the double click on the same row.
    const QPoint row = list->visualItemRect(second).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row);
    // The double click on the second row copies Pharmacy's cross, 6 high.
    EXPECT_EQ(kind.GetKind(), edtCross);
    EXPECT_EQ(kind.GetHeight(), 6);

    // The radio buttons set the mode that GetMode returns.
    Child<QRadioButton>(form, "rbManual2")->click();
    EXPECT_EQ(form.GetMode(), ecmManual2);
    // Enter in a field of the docked form is the dialog's Confirm.
    kind.SetValues(2, 2, edtRectangle, ebtNone);
    QTest::keyClick(Child<QLineEdit>(kind, "edWidth"), Qt::Key_Return);
    // A board type of ebtNone is refused with this message and the dialog stays; with TVX10 the
    // same Return accepts.
    EXPECT_EQ(MessageTexts(presenter), QStringList{"Choose module type"});
    EXPECT_TRUE(form.isVisible());
    kind.SetValues(2, 2, edtRectangle, ebtTVX10);
    QTest::keyClick(Child<QLineEdit>(kind, "edWidth"), Qt::Key_Return);
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(SmallDialogsTest, CompoSettingWithoutKnownDisplaysAndItsWaysOut)
{
    TPX5Display unset;
    DM->Displays = {unset};
    TfCompoSetting form(nullptr);
    form.show();
    auto *list = Child<QTreeWidget>(form, "lvDisplays");
    // The only display has no geometry, so the list is empty and nothing is current; Download then
    // has nothing to copy.
    EXPECT_EQ(list->topLevelItemCount(), 0);
    EXPECT_EQ(list->currentItem(), nullptr);
    Child<QPushButton>(form, "btnDownload")->click();
    // A click on a control keeps the dialog; one on its own background is Cancel.
    QTest::mouseClick(Child<QRadioButton>(form, "rbDaily"), Qt::LeftButton);
    EXPECT_TRUE(form.isVisible());
    // The point (2, 2) lies on the dialog's own background, outside every control.
    QTest::mouseClick(&form, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);

    UseLanguage("FR");
    // The settings are set before the French dialog is built, so its screenshot shows them.
    DM->Composition.SetDisplaySettings(8, 4, edtRectangle, ebtTVX20);
    TfCompoSetting french(nullptr);
    EXPECT_EQ(french.windowTitle(), "Paramètres de la composition");
    EXPECT_EQ(Child<QRadioButton>(french.KindAndSize(), "rbRegular")->text(), "rectangle - simple face");
    SaveScreenshot(&french, "composetting_FR");
}

TEST_F(SmallDialogsTest, SpotListPicturePerMode)
{
    // Three spots in each mode; in manual mode the height is rows of 53 pixels, 8 rows for 3
    // spots, while the 512-spot test gets 517, five rows more than spots each time.
    EXPECT_EQ(TSpotListPicture::PictureSize(ecmDaily, 3), QSize(610, 1810));
    EXPECT_EQ(TSpotListPicture::PictureSize(ecmWeekly, 3), QSize(2177, 1850));
    EXPECT_EQ(TSpotListPicture::PictureSize(ecmManual1, 3), QSize(300, 8 * 53));
    // Box 2 starts at x 5 and y 111, which is 5 + 2 * 53, and ends at x 299 and y 159.
    EXPECT_EQ(TSpotListPicture::SpotBox(2), QRect(QPoint(5, 111), QPoint(299, 159)));

    DM->Composition.SetDisplaySettings(1, 1, edtRectangle, ebtTVX30);
    DM->Composition.SetMode(ecmDaily);
    // The picture is built straight from the composition, without its list window.
    TSpotListPicture daily(DM->Composition);
    const QImage day = daily.grab().toImage();
    EXPECT_EQ(day.pixelColor(300, 40), QColor(224, 224, 224));
    EXPECT_EQ(day.pixelColor(65, 40), QColor(192, 192, 192));
    EXPECT_EQ(day.pixelColor(300, 5 + 75 * 3), QColor(192, 192, 192));
}

TEST_F(SmallDialogsTest, SpotListOfTheLongestCompositionIsPaintedWhereItIsSeen)
{
    DM->Composition.SetDisplaySettings(1, 1, edtRectangle, ebtTVX30);
    DM->Composition.SetMode(ecmAutomatic);
    // 512 spots with zero, one and two frames in turn.
    for (int i = 0; i < 512; ++i)
        AddSpot(QStringLiteral("Spot %1").arg(i + 1), i % 3);
    TfSpotList form(nullptr);
    auto *picture = Child<TSpotListPicture>(form, "imSpots");
    ASSERT_NE(picture, nullptr);
    // 512 spots give a picture 517 rows of 53 pixels high.
    EXPECT_EQ(picture->size(), QSize(300, 517 * 53));
    // The last box, drawn on its own: box fill inside, black between boxes.
    const QRect last = TSpotListPicture::SpotBox(511);
    // The band reaches 5 pixels left of, above and below the last box, so its point (2, 2) lies
    // outside the box and (8, middle) inside it.
    const QImage band = picture->grab(last.adjusted(-5, -5, 0, 5)).toImage();
    EXPECT_EQ(band.pixelColor(2, 2), QColor(Qt::black));
    EXPECT_EQ(band.pixelColor(5 + 3, 5 + last.height() / 2), QColor(204, 204, 255));
    EXPECT_EQ(form.windowTitle(), "List of spots");
    // The list window opens maximised; the resize only sets the screenshot's size.
    EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);
    form.resize(420, 600);
    SaveScreenshot(&form, "spotlist_automatic_EN");

    UseLanguage("PL");
    DM->Composition.SetMode(ecmWeekly);
    TfSpotList weekly(nullptr);
    // The weekly picture is 2177 by 1850 both for three spots and for these 512.
    EXPECT_EQ(Child<TSpotListPicture>(weekly, "imSpots")->size(), QSize(2177, 1850));
    weekly.resize(900, 500);
    SaveScreenshot(&weekly, "spotlist_weekly_PL");
}

TEST_F(SmallDialogsTest, AboutBoxClosesByKeyAndPictureAndDrags)
{
    // Each closing check needs a fresh box, so the lambda builds one with the same texts.
    auto make = [] {
        return std::make_unique<TFAbout>(nullptr, QString(), LngMessages[1], "5.1.8", "TVX Pixmere 5",
                                         LngMessages[0]);
    };
    auto about = make();
    EXPECT_TRUE(about->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(Child<QLabel>(*about, "lbApplicationName")->text(), "TVX Pixmere 5");
    EXPECT_EQ(Child<QLabel>(*about, "lbVersion")->text(), "5.1.8");
    EXPECT_EQ(Child<QLabel>(*about, "lbRights")->text(), "All rights reserved");
    EXPECT_EQ(Child<QLabel>(*about, "lbFifth")->text(), LngMessages[0]);
    // The logo comes from a resource and must load.
    EXPECT_FALSE(Child<QLabel>(*about, "imLogo")->pixmap().isNull()) << "the logo resource";
    about->show();
    SaveScreenshot(about.get(), "about_EN");
    const QPoint start = about->pos();
    QTest::mousePress(about.get(), Qt::LeftButton, {}, QPoint(200, 200));
    // The move is sent directly so that it carries the held left button; the window follows the
    // pointer's offset of 30 by 10.
    QMouseEvent move(QEvent::MouseMove, QPointF(230, 210), about->mapToGlobal(QPointF(230, 210)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(about.get(), &move);
    QTest::mouseRelease(about.get(), Qt::LeftButton, {}, QPoint(230, 210));
    EXPECT_EQ(about->pos(), start + QPoint(30, 10));

    // Return, Escape and Space each close the box.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Space}) {
        auto box = make();
        box->show();
        QTest::keyClick(box.get(), key);
        EXPECT_FALSE(box->isVisible()) << key;
    }
    auto box = make();
    box->show();
    // A click on the close picture closes it as well.
    QTest::mouseClick(Child<QLabel>(*box, "imClose"), Qt::LeftButton);
    EXPECT_FALSE(box->isVisible());

    UseLanguage("PL");
    TFAbout polish(nullptr, QString(), LngMessages[1], "5.1.8", "TVX Pixmere 5", LngMessages[0]);
    SaveScreenshot(&polish, "about_PL");
}

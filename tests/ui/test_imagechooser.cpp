// The picture chooser: its picture, placement, colour and colour-only fill, and what it reports.

#include "core/Ulngmessages.h"
#include "core/forms/Ulistviewhelpers.h"
#include "tests/support/TEnglishDM.h"
#include "tests/support/TFormTestHelpers.h"
#include "tests/support/TModalWatcher.h"
#include "tests/support/TRecordingPresenter.h"
#include "tests/support/TScreenshot.h"
#include "ui/FR_ImageChooser.h"
#include "ui/TPictureView.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {
class ImageChooserTest : public testing::Test
{
protected:
    ImageChooserTest()
    {
        // Set before the chooser is built, as dm is declared ahead of it and so constructed first.
        dm.StartAborted = true;
        // The colour-only fill takes this size: the fill checked later is 64 by 32 pixels.
        dm.Composition.Size.PixelWidth = 64;
        dm.Composition.Size.PixelHeight = 32;
        // Both callbacks check the sender, so a report passed on from some other object fails the
        // test; the counters let each test check how many reports one action gave.
        chooser.OnChange = [this](QObject *sender) {
            EXPECT_EQ(sender, &chooser);
            ++changes;
        };
        chooser.OnSwap = [this](QObject *sender) {
            EXPECT_EQ(sender, &chooser);
            ++swaps;
        };
        // The chooser is shown so that visibility checks on its actions and buttons mean something
        // and the mouse click below reaches the path line.
        chooser.resize(420, 180);
        chooser.show();
    }
    // Writes a one-colour RGB32 picture of the given size into the temporary folder and returns
    // its path; a failed save fails the test but still returns the path.
    QString Picture(const char *name, int width, int height, QRgb color)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(color);
        const QString path = dir.filePath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }
    // Clicks the path line and, in the picture dialog that it opens, types the file's whole path
    // over the name the line holds and confirms.
    void Pick(const QString &path, std::function<void(QFileDialog &)> look = {})
    {
        // Qt's own dialog is forced so that its name line and its accept slot can be reached from
        // the test.
        QFileDialog *dialog = &*dm.OpenPictureDialog;
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        // The handler is set up before the click below, because that click is what opens the
        // dialog.
        WhenShown<QFileDialog>([path, look](QFileDialog &shown) {
            // The dialog has selected the name it opens with once its first events have run.
            QCoreApplication::processEvents();
            if (look)
                look(shown);
            // If the name line lacks focus, the dialog is closed rather than left open, so the
            // click can return and the test carries on to report the failure.
            auto *name = qobject_cast<QLineEdit *>(shown.focusWidget());
            if (!name) {
                ADD_FAILURE() << "the name line has no focus";
                shown.close();
                return;
            }
            // Insert replaces the selected text, so with the held name selected, the typed path
            // takes its place; a relative name such as "second.png" is then resolved against the
            // dialog's folder.
            name->insert(path);
            // A name that is no file would bring up the dialog's own warning, which nothing answers.
            if (!QFileInfo(shown.directory().absoluteFilePath(name->text())).isFile()) {
                ADD_FAILURE() << "the name line holds " << name->text().toStdString();
                shown.close();
                return;
            }
            // Called through the meta-object as a confirming user would; a dialog still visible
            // afterwards refused the file.
            QMetaObject::invokeMethod(&shown, "accept");
            if (shown.isVisible()) {
                ADD_FAILURE() << "the dialog took no file from " << name->text().toStdString();
                shown.close();
            }
        });
        QTest::mouseClick(Child<TPathLine>(chooser, "lbPath"), Qt::LeftButton);
    }
    void Click(const char *button) { Child<QToolButton>(chooser, button)->click(); }
    // Reads the pixel at the preview's centre without its alpha byte, and gives 0 when nothing is
    // shown; a blue picture gives 0x0000FF.
    QRgb ShownCentre()
    {
        const QImage shown = Child<TPictureView>(chooser, "imgPreview")->Shown();
        return shown.isNull() ? 0 : shown.pixel(shown.width() / 2, shown.height() / 2) & 0xFFFFFF;
    }

    // The fields are built in this order and destroyed in reverse, so the chooser goes before the
    // folder holding its pictures and before dm.
    TEnglishDM dm;
    TRecordingPresenter presenter;
    QTemporaryDir dir;
    TfImageChooser chooser;
    int changes = 0;
    int swaps = 0;
};
} // namespace

TEST_F(ImageChooserTest, StartsWithoutAPictureStretchedOnTheDefaultColour)
{
    EXPECT_TRUE(chooser.Path().isEmpty());
    EXPECT_EQ(Child<TPathLine>(chooser, "lbPath")->ShownText(), "<Click to add an image>");
    // Placement 2 is Stretch, as the button loop in EveryChangeReportsOnce shows.
    EXPECT_EQ(chooser.Placement(), 2);
    EXPECT_EQ(chooser.BackColor(), 0x955901u);
    // Replacing pictures stays hidden until SetSwapVisible(true) is called.
    EXPECT_FALSE(Child<QAction>(chooser, "acReplacePictures")->isVisible());
    EXPECT_TRUE(Child<QWidget>(chooser, "btnReplacePictures")->isHidden());
    // Colour-only is tied to whether the fill is offered: offered gives false, withdrawn gives
    // true.
    chooser.SetBackgroundFillAvailable(true);
    EXPECT_TRUE(Child<QAction>(chooser, "acFillBackground")->isVisible());
    EXPECT_FALSE(Child<QWidget>(chooser, "btnFillBackground")->isHidden());
    EXPECT_FALSE(chooser.ColorOnly());
    chooser.SetBackgroundFillAvailable(false);
    EXPECT_FALSE(Child<QAction>(chooser, "acFillBackground")->isVisible());
    EXPECT_TRUE(Child<QWidget>(chooser, "btnFillBackground")->isHidden());
    EXPECT_TRUE(chooser.ColorOnly());
}

TEST_F(ImageChooserTest, SetPictureTakesAnExistingFileAndEmptiesTheOthers)
{
    const QString path = Picture("blue.png", 40, 20, qRgb(0, 0, 255));
    // The arguments are colour, placement and path; placement 4 checks the Center action.
    chooser.SetPicture(0x00FF00, 4, path);
    EXPECT_EQ(chooser.Path(), path);
    EXPECT_EQ(chooser.Placement(), 4);
    EXPECT_TRUE(Child<QAction>(chooser, "acCenter")->isChecked());
    EXPECT_EQ(chooser.BackColor(), 0x00FF00u);
    EXPECT_EQ(ShownCentre(), 0x0000FFu);

    // The same path given once the file is gone shows that SetPicture checks the file exists.
    QFile::remove(path);
    chooser.SetPicture(0xFF0000, 1, path);
    EXPECT_TRUE(chooser.Path().isEmpty()) << "a deleted file empties the path";
    EXPECT_EQ(Child<TPathLine>(chooser, "lbPath")->ShownText(), "<Click to add an image>");
    EXPECT_TRUE(Child<TPictureView>(chooser, "imgPreview")->Shown().isNull());
    EXPECT_EQ(chooser.Placement(), 1);
    // Setting values from outside calls neither OnChange nor a presenter message.
    EXPECT_EQ(changes, 0) << "the owner sets what it knows; nothing is reported back";
    EXPECT_TRUE(presenter.Messages().empty());
}

TEST_F(ImageChooserTest, ThePictureDialogsTitleAndFilterSpeakTheLanguageOfTheMoment)
{
    const QString red = Picture("red.png", 30, 30, qRgb(255, 0, 0));
    Pick(red);
    EXPECT_EQ(dm.OpenPictureDialog->nameFilters(),
              QStringList{"Pictures (*.bmp *.jpg *.jpeg *.gif *.png *.ico)"});
    EXPECT_EQ(dm.OpenPictureDialog->windowTitle().toStdString(), "Open");
    // The dialog belongs to dm and is reused, so a language change must reach its filter and
    // title.
    dm.AppSettings.LanguageCode = "PL";
    ASSERT_TRUE(dm.SetLanguage());
    const QString blue = Picture("blue.png", 30, 30, qRgb(0, 0, 255));
    Pick(blue);
    EXPECT_EQ(dm.OpenPictureDialog->nameFilters(),
              QStringList{"Obrazy (*.bmp *.jpg *.jpeg *.gif *.png *.ico)"});
    EXPECT_EQ(dm.OpenPictureDialog->windowTitle().toStdString(), "Otwórz") << "Qt's own title in Polish";
    EXPECT_EQ(chooser.Path(), blue) << "the new filter keeps the file chosen";
}

// The picture dialog opens in the documents folder the first time, then where the chooser's
// picture lies, with its name selected: what the operator types takes its place.
TEST_F(ImageChooserTest, ThePictureDialogStartsInTheDocumentsAndOffersThePictureItHolds)
{
    const QString first = Picture("first.png", 8, 8, qRgb(255, 0, 0));
    const QString second = Picture("second.png", 8, 8, qRgb(0, 0, 255));
    QString folder, name, selected;
    const auto look = [&](QFileDialog &shown) {
        folder = shown.directory().absolutePath();
        auto *line = qobject_cast<QLineEdit *>(shown.focusWidget());
        name = line ? line->text() : QString();
        selected = line ? line->selectedText() : QString();
    };
    Pick(first, look);
    EXPECT_EQ(folder, QDir(dm.DocumentsDir).absolutePath());
    EXPECT_EQ(chooser.Path(), first);
    // A bare name works only because the dialog opens in the first picture's folder, where the
    // second also lies.
    Pick("second.png", look);
    EXPECT_EQ(folder, dir.path());
    EXPECT_EQ(name, "first.png");
    EXPECT_EQ(selected, "first.png");
    EXPECT_EQ(chooser.Path(), second);
    EXPECT_EQ(ShownCentre(), 0x0000FFu);
}

TEST_F(ImageChooserTest, EveryChangeReportsOnce)
{
    // Without SetSwapVisible the replace button would be hidden, and the click later in this test
    // would do nothing.
    chooser.SetBackgroundFillAvailable(true);
    chooser.SetSwapVisible(true);
    const QString red = Picture("red.png", 30, 30, qRgb(255, 0, 0));
    Pick(red);
    EXPECT_EQ(chooser.Path(), red);
    EXPECT_EQ(Child<TPathLine>(chooser, "lbPath")->Path(), red);
    EXPECT_EQ(ShownCentre(), 0xFF0000u);
    EXPECT_EQ(changes, 1);
    SaveScreenshot(&chooser, "image_chooser");

    struct TCase
    {
        const char *button;
        int placement;
    };
    // Placements 0 to 4 follow the buttons Fill, Fit, Stretch, Tile and Center, and each click
    // must report exactly one change.
    for (const TCase c : {TCase{"btnFill", 0}, TCase{"btnFit", 1}, TCase{"btnStretch", 2},
                          TCase{"btnTile", 3}, TCase{"btnCenter", 4}}) {
        const int before = changes;
        Click(c.button);
        EXPECT_EQ(chooser.Placement(), c.placement) << c.button;
        EXPECT_EQ(changes, before + 1) << c.button;
    }

    auto *color = Child<TColorBox>(chooser, "cbBackColor");
    int before = changes;
    // The item is found by its translated name, which is expected to carry 0x00FF00.
    const int lime = color->findText(LngMessages[13]);
    color->setCurrentIndex(lime);
    // QComboBox emits activated only for user actions, so the test emits it itself after
    // setCurrentIndex.
    emit color->activated(lime);
    EXPECT_EQ(chooser.BackColor(), 0x00FF00u);
    EXPECT_EQ(changes, before + 1);

    before = changes;
    Click("btnFillBackground");
    EXPECT_TRUE(chooser.ColorOnly());
    EXPECT_EQ(changes, before + 1);
    // The display's size, in the background colour.
    const TBitmap24 &fill = Child<TPictureView>(chooser, "imgPreview")->Picture();
    // The fill has the composition size set in the fixture, 64 by 32 pixels.
    EXPECT_EQ(fill.Width(), 64);
    EXPECT_EQ(fill.Height(), 32);
    EXPECT_EQ(fill.Pixel(10, 10), 0x00FF00u);
    SaveScreenshot(&chooser, "image_chooser_colour_only");

    // Choosing a picture again ends the colour-only option.
    Pick(red);
    EXPECT_FALSE(chooser.ColorOnly());

    before = changes;
    // Replacing reports through OnSwap alone; OnChange is not called.
    Click("btnReplacePictures");
    EXPECT_EQ(swaps, 1);
    EXPECT_EQ(changes, before);
}

TEST_F(ImageChooserTest, APictureThatDoesNotLoadIsReportedAndTheOneBeforeStays)
{
    const QString good = Picture("good.png", 16, 16, qRgb(255, 0, 0));
    // A hundred 'x' bytes under a png name give a file that exists but does not load as a picture.
    const QString bad = dir.filePath("bad.png");
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(100, 'x'));
    file.close();
    Pick(good);
    ASSERT_EQ(changes, 1);
    Pick(bad);
    // The message is the text of LngMessages[365], then ": " and the rejected path.
    EXPECT_EQ(MessageTexts(presenter), QStringList{LngMessages[365] + ": " + bad});
    EXPECT_EQ(chooser.Path(), good);
    EXPECT_EQ(ShownCentre(), 0xFF0000u);
    EXPECT_EQ(changes, 1);
}

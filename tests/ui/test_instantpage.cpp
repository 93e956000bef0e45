// The instant page in the main window: typing, sending to the display simulator, and the text
// input it shares with the effect editor.

#include "core/Uappfolders.h"
#include "core/Uappversion.h"
#include "core/Uglobaldefs.h"
#include "core/Ulngmessages.h"
#include "core/forms/uDM.h"
#include "devices/forms/FR_Sending.h"
#include "generation/Uteffectgenerator.h"
#include "tests/support/TDisplaySimulator.h"
#include "tests/support/TEventLoop.h"
#include "tests/support/TFormTestHelpers.h"
#include "tests/support/TRecordingPresenter.h"
#include "tests/support/TScreenshot.h"
#include "tests/support/TTempHome.h"
#include "tests/support/TUploadFixture.h"
#include "ui/FR_Main.h"
#include "ui/FR_StandaloneSending.h"
#include "ui/FR_TextProperties.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Each test gets a temporary home whose config.xml sets up 2 by 1 modules in English, then a data
// module and a shown main window built from it.
class InstantPageTest : public testing::Test
{
protected:
    InstantPageTest()
    {
        // A program set up for 2 x 1 modules of one board each, in English.
        QDir().mkpath(SettingsFolderPath(GetAppVersion()));
        QFile file(SettingsFolderPath(GetAppVersion()) + "/config.xml");
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(
            "<TVXPX5><DefaultSettings Width=\"2\" Height=\"1\" DisplayType=\"0\" BoardType=\"0\" Mode=\"0\"/>"
            "<AppSettings><LangId>EN</LangId></AppSettings></TVXPX5>");
        file.close();
        // The data module is made after the config file is written, so it starts from those
        // settings, and the window is made after the module.
        dm = std::make_unique<TDM>();
        // Cleared so that messages from start-up are not counted by the tests.
        presenter.Clear();
        window = std::make_unique<TfMain>(QStringList{"pixmere5"});
        window->resize(1280, 800);
        window->show();
    }
    // The window goes before the data module, and both before the presenter and the temporary
    // home.
    ~InstantPageTest() override
    {
        window.reset();
        dm.reset();
    }

    QAction *Action(const char *name) const { return window->findChild<QAction *>(name); }
    TfStandaloneSending *Page() const
    {
        return window->findChild<TfStandaloneSending *>("fStandaloneSending");
    }
    // The panel under tbText exists only after its first use, as the language test notes.
    TfTextProperties *EditorPanel() const
    {
        return window->findChild<QWidget *>("tbText")->findChild<TfTextProperties *>("fTextProperties");
    }
    template <typename T> T *OnPage(const char *name) const { return Page()->findChild<T *>(name); }
    void Type(const QString &text) const { QTest::keyClicks(OnPage<QPlainTextEdit>("mText"), text); }
    // The frames of the first spot of the page's own composition, which is kept apart from
    // DM->Composition.
    const std::vector<TFrm> &PageFrames() const { return Page()->Composition().Spots.at(0).Frames; }
    // What the generator draws of its text input now.
    TFramePixels Rendered() const
    {
        TBitmap24 picture;
        DM->Generator->RenderPreview(picture);
        return {picture.Bits(), picture.Bits() + picture.ByteCount()};
    }

    TTempHome home;
    TRecordingPresenter presenter;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TfMain> window;
};
} // namespace

TEST_F(InstantPageTest, TypingShowsTheTextAsOneFrameOfItsOwnAndTheEditorSharesIt)
{
    Action("acInstant")->trigger();
    ASSERT_TRUE(Page()->isVisible());
    // The frame held before any typing, kept to prove the letter changes it.
    const TFramePixels empty = PageFrames().at(0).Pixels;
    Type("A");
    ASSERT_EQ(PageFrames().size(), 1u);
    EXPECT_EQ(PageFrames()[0].Time, uint32_t(GlobalDefs::MinFrameTime));
    EXPECT_EQ(PageFrames()[0].Pixels, Rendered());
    EXPECT_NE(PageFrames()[0].Pixels, empty) << "the A is drawn";
    EXPECT_EQ(DM->Generator->Creation->Text1.Text, "A");
    // Typing on the page leaves the main composition without frames and unmodified.
    EXPECT_EQ(DM->Composition.GetFrameCount(), 0);
    EXPECT_FALSE(DM->Composition.IsModified());

    // Leaving the page, the editor's panel shows the text typed here, so it cannot store it away.
    Action("acEdit")->trigger();
    EXPECT_EQ(EditorPanel()->findChild<QPlainTextEdit *>("mText")->toPlainText(), "A");
    // And text stored by the editor shows when the page is entered again.
    EditorPanel()->findChild<QPlainTextEdit *>("mText")->setPlainText("B\nC");
    // Storing writes the panel's text into the generator's creation, which the page shares.
    ASSERT_EQ(EditorPanel()->StoreSettings(), ercSuccess);
    Action("acInstant")->trigger();
    EXPECT_EQ(OnPage<QPlainTextEdit>("mText")->toPlainText(), "B\nC");
    EXPECT_EQ(PageFrames().at(0).Pixels, Rendered());
}

TEST_F(InstantPageTest, SendingDeliversTheOneFrameAndTypingMeanwhileChangesNothingSent)
{
    TSimOptions options;
    // The display holds the upload at its command until the test has typed.
    TUploadHold hold;
    // The hold is put into the options before the simulator is built from them.
    hold.Hold(options);
    TPX5Display display = SimDisplay(0, 2, 1);
    options.Wiring = Wiring(display);
    TDisplaySimulator simulator(options);
    display.Port = simulator.Port();
    DM->Displays = {display};
    Page()->RefreshDisplays();

    Action("acInstant")->trigger();
    Type("Hi");
    const TFrm sent = PageFrames().at(0);
    // The frame's address is kept to prove that typing during the upload does not replace it.
    const TFrm *sentFrame = &PageFrames()[0];
    OnPage<QTabWidget>("pcInstant")->setCurrentWidget(OnPage<QWidget>("tsSending"));
    OnPage<QAction>("acStart")->trigger();
    // Until the hold is released, the window counts as sending, and editing and composition
    // settings are disabled.
    ASSERT_TRUE(SpinUntil([&] { return hold.Arrived(); }));
    EXPECT_TRUE(window->IsSending());
    EXPECT_FALSE(Action("acEdit")->isEnabled());
    EXPECT_FALSE(Action("acCompoSettings")->isEnabled());

    OnPage<QTabWidget>("pcInstant")->setCurrentWidget(OnPage<QWidget>("tsCreating"));
    Type(" there");
    // Same address and same pixels: typing " there" leaves the frame being sent untouched.
    EXPECT_EQ(&PageFrames()[0], sentFrame);
    EXPECT_EQ(PageFrames()[0].Pixels, sent.Pixels);

    hold.Release();
    ASSERT_TRUE(SpinUntil([&] { return !window->IsSending(); }));
    const TSimState state = simulator.State();
    ASSERT_EQ(state.Spots.size(), 1u);
    ASSERT_EQ(state.Spots[0].Frames.size(), 1u);
    EXPECT_TRUE(state.Spots[0].Frames[0].Received);
    EXPECT_EQ(state.Spots[0].Frames[0].Pixels, sent.Pixels);
    EXPECT_EQ(state.Spots[0].Frames[0].Time, sent.Time);
    // After the upload the page holds what it shows, for the next one.
    EXPECT_EQ(PageFrames().at(0).Pixels, Rendered());
    EXPECT_NE(PageFrames()[0].Pixels, sent.Pixels);
    EXPECT_TRUE(Action("acEdit")->isEnabled());
}

TEST_F(InstantPageTest, AfterADisplaySizeChangeNothingOfTheOldSizeCanBeSent)
{
    Action("acInstant")->trigger();
    Type("A");
    // After resizing to 3 by 2 modules, ClearPreview empties the page's frames and takes on the
    // new size.
    SizeComposition(DM->Composition, 3, 2);
    DM->Generator->SetDisplayGeometry(&DM->Composition.Size);
    Page()->ClearPreview();
    EXPECT_EQ(Page()->Composition().GetFrameCount(), 0);
    EXPECT_EQ(Page()->Composition().Size, DM->Composition.Size);

    presenter.Clear();
    OnPage<QAction>("acStart")->trigger();
    // Starting with no frames reports LngMessages[189] and sends nothing.
    EXPECT_EQ(MessageTexts(presenter), QStringList{LngMessages[189]});
    EXPECT_FALSE(window->IsSending());

    Type("B");
    ASSERT_EQ(PageFrames().size(), 1u);
    // Three bytes per pixel of the new size, so the new frame is drawn at 3 by 2 modules.
    EXPECT_EQ(PageFrames()[0].Pixels.size(), size_t(DM->Composition.Size.PixelCount()) * 3);
}

TEST_F(InstantPageTest, AnEmptySizeBoxIsReportedAndLeavesThePreviousFrame)
{
    Action("acInstant")->trigger();
    Type("A");
    OnPage<QRadioButton>("rbTextAlignGivenSize")->setChecked(true);
    const TFramePixels before = PageFrames().at(0).Pixels;
    // An empty font size box is accepted here; it is the next keystroke that reports it.
    Retype(OnPage<QLineEdit>("edTextFontSize"), "");
    presenter.Clear();
    Type("B");
    // The failed render reports LngMessages[30] and keeps both the old frame and the generator's
    // text "A".
    EXPECT_EQ(MessageTexts(presenter), QStringList{LngMessages[30]});
    EXPECT_EQ(PageFrames().at(0).Pixels, before);
    EXPECT_EQ(DM->Generator->Creation->Text1.Text, "A");
}

TEST_F(InstantPageTest, LanguageSwitchesKeepTheSizeAndSmoothing)
{
    // The editor's panel is made on its first use; leaving the page is one.
    Action("acInstant")->trigger();
    Action("acEdit")->trigger();
    Action("acInstant")->trigger();
    // The editor's panel and the page's own panel are set alike, to check that both keep their
    // values through two language switches.
    for (TfTextProperties *panel : {EditorPanel(), Page()->findChild<TfTextProperties *>()}) {
        panel->findChild<QRadioButton *>("rbTextAlignGivenSize")->setChecked(true);
        Retype(panel->findChild<QLineEdit *>("edTextFontSize"), "40");
        auto *quality = panel->findChild<QComboBox *>("cbQuality");
        quality->setCurrentIndex(quality->findText("ClearType"));
    }
    QMenu *languages = window->findChild<QMenu *>("mLanguage");
    // Triggers the language items in menu order until the chosen code is current; if none matches,
    // the last one stays on and the ASSERT below fails.
    auto choose = [&](const char *code) {
        for (QAction *item : languages->actions())
            if (item->objectName().startsWith("MENULANG")) {
                item->trigger();
                if (DM->AppSettings.LanguageCode == code)
                    return;
            }
    };
    choose("FR");
    ASSERT_EQ(DM->AppSettings.LanguageCode, "FR");
    EXPECT_EQ(EditorPanel()->findChild<QRadioButton *>("rbTextAlignAuto")->text(), "Automatiquement");
    EXPECT_EQ(OnPage<QTabWidget>("pcInstant")->tabText(0), QString::fromUtf8("Création"));
    choose("EN");
    ASSERT_EQ(DM->AppSettings.LanguageCode, "EN");
    for (TfTextProperties *panel : {EditorPanel(), Page()->findChild<TfTextProperties *>()}) {
        EXPECT_EQ(panel->findChild<QLineEdit *>("edTextFontSize")->text(), "40");
        EXPECT_EQ(panel->findChild<QComboBox *>("cbQuality")->currentText(), "ClearType");
        ASSERT_EQ(panel->StoreSettings(), ercSuccess);
        // After storing, the generator holds size 40 and quality 5 for ClearType, whichever panel
        // stored.
        EXPECT_EQ(DM->Generator->Creation->Text1.FontSize, 40);
        EXPECT_EQ(DM->Generator->Creation->Text1.Quality, 5);
    }
}

TEST_F(InstantPageTest, ScreenshotsOfThePageWithAText)
{
    // The test is skipped unless PX5_SCREENSHOTS is set.
    if (qEnvironmentVariableIsEmpty("PX5_SCREENSHOTS"))
        GTEST_SKIP() << "screenshots are taken when PX5_SCREENSHOTS names a folder";
    // An 8 by 2 module composition, with a display of the same size, for the pictures.
    SizeComposition(DM->Composition, 8, 2);
    DM->Generator->SetDisplayGeometry(&DM->Composition.Size);
    Page()->ClearPreview();
    TPX5Display display = SimDisplay(2101, 8, 2);
    display.Name = "Entrance";
    DM->Displays = {display};
    Page()->RefreshDisplays();
    Action("acInstant")->trigger();
    OnPage<QComboBox>("cbTextColor")->setCurrentIndex(OnPage<QComboBox>("cbTextColor")->findText("Yellow"));
    Type("Open today");
    // Return puts the opening hours on a second line.
    QTest::keyClick(OnPage<QPlainTextEdit>("mText"), Qt::Key_Return);
    Type("8:00 - 20:00");
    SaveScreenshot(window.get(), "instant_creating_EN");
    OnPage<QTabWidget>("pcInstant")->setCurrentWidget(OnPage<QWidget>("tsSending"));
    SaveScreenshot(window.get(), "instant_sending_EN");
}

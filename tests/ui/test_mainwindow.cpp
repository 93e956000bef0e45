// The start of the program and the main window, on a home of their own.

#include "core/Uappfolders.h"
#include "core/Uappversion.h"
#include "core/Uglobaldefs.h"
#include "core/Ulngmessages.h"
#include "core/Uqttranslations.h"
#include "core/forms/FR_Help.h"
#include "core/forms/TFileDialogPresenter.h"
#include "core/forms/TMessageBoxPresenter.h"
#include "core/forms/uDM.h"
#include "devices/forms/FR_DisplayList.h"
#include "devices/forms/FR_DisplaysCreator.h"
#include "devices/forms/FR_DisplaysKindAndSize.h"
#include "devices/forms/FR_Sending.h"
#include "generation/Uteffectgenerator.h"
#include "generation/forms/FR_AviCodec.h"
#include "tests/support/TDisplaySimulator.h"
#include "tests/support/TEventLoop.h"
#include "tests/support/TModalWatcher.h"
#include "tests/support/TRecordingPresenter.h"
#include "tests/support/TScreenshot.h"
#include "tests/support/TTempHome.h"
#include "tests/support/TUploadFixture.h"
#include "ui/FR_About.h"
#include "ui/FR_Main.h"
#include "ui/FR_Preview.h"
#include "ui/TMainStatusBar.h"
#include "ui/Uprogram.h"
#include "ui/logic/Umainactions.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyleOptionMenuItem>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <ostream>
#include <stdexcept>

// GoogleTest looks for a PrintTo overload that matches the printed type, and QString lives in the
// global namespace, so defining it here rather than in the anonymous namespace lets a failing
// EXPECT_EQ on QStrings show the text in quotes instead of raw bytes.
void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// The settings file of the running version; tests write it before a start and read it back
// afterwards to see what the program stored.
QString ConfigPath()
{
    return SettingsFolderPath(GetAppVersion()) + "/config.xml";
}

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as an empty array, so a missing settings file makes the
    // later contains() checks fail instead of stopping the test.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The settings of a program set up for 2 x 1 modules of one board each, in the language given
// (none: no language chosen yet).
void WriteSettings(const char *language = "EN")
{
    // QFile does not create missing folders, so the settings folder is made first; mkpath also
    // succeeds when the folder already exists.
    QDir().mkpath(SettingsFolderPath(GetAppVersion()));
    QFile file(ConfigPath());
    // An ASSERT inside a void helper leaves only this helper, so the calling test goes on and
    // reports its own failures after this one.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A language such as "PL" becomes "<LangId>PL</LangId>"; when the first character is the
    // terminating zero, the element is left out altogether, which is how a first start without a
    // stored language is set up.
    const QByteArray lang = *language ? QByteArray("<LangId>") + language + "</LangId>" : QByteArray();
    // Two by one modules is the size the status bar later reports as "2 x 1 (32px x 8px)", so the
    // checks on that text depend on these two attributes.
    file.write(
        "<TVXPX5><DefaultSettings Width=\"2\" Height=\"1\" DisplayType=\"0\" BoardType=\"0\" Mode=\"0\"/>"
        "<AppSettings>" +
        lang + "</AppSettings></TVXPX5>");
}

// Builds a one-spot composition named "Intro" with the given module size and frame count, saves
// it, and returns the path even when saving failed, because the EXPECT only records the failure.
QString SaveComposition(const QString &folder, int width, int height, int frames)
{
    InitBoardDimensions();
    TComposition composition;
    composition.SetDisplaySettings(width, height, edtRectangle, ebtTVX30);
    composition.AddSpot();
    composition.Spots[0].Name = "Intro";
    for (int i = 0; i < frames; ++i)
        composition.Spots[0].Frames.emplace_back(composition.Size.PixelCount(), 40);
    // The size goes into the file name, so two compositions saved in one folder do not overwrite
    // each other; for example, 4 and 2 give "show 4x2.tvxpx5".
    const QString path = folder + QStringLiteral("/show %1x%2.tvxpx5").arg(width).arg(height);
    EXPECT_TRUE(composition.SaveToFile(path));
    return path;
}

// LANG as given, with nothing in front of it.
class TLanguageEnvironment
{
public:
    // All three variables are saved first so the destructor can put them back. LC_ALL and
    // LC_MESSAGES are set to empty because an empty locale variable does not override LANG, so
    // LANG alone decides the language.
    explicit TLanguageEnvironment(const char *lang)
    {
        for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"})
            m_saved.push_back({name, qgetenv(name)});
        qputenv("LC_ALL", "");
        qputenv("LC_MESSAGES", "");
        qputenv("LANG", lang);
    }
    // Restores the saved values in the order they were read, so later tests see the environment
    // they started with.
    ~TLanguageEnvironment()
    {
        for (const auto &[name, value] : m_saved)
            qputenv(name, value);
    }

private:
    // Each variable name is a string literal, so the stored pointers stay valid for the whole life
    // of the object.
    std::vector<std::pair<const char *, QByteArray>> m_saved;
};

// Looks at every top-level widget, not only the main window, so a dialog still left open after an
// aborted start also counts as visible.
bool AnyWindowVisible()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            return true;
    return false;
}

// The last message of the kind; the start's own font messages come before it.
const TRecordedMessage *FindMessage(const TRecordingPresenter &presenter, eMessageKind kind)
{
    const auto &messages = presenter.Messages();
    for (auto m = messages.rbegin(); m != messages.rend(); ++m)
        if (m->Kind == kind)
            return &*m;
    return nullptr;
}

// Stands in for the desktop's program that opens files.
class TOpenedUrls : public QObject
{
    Q_OBJECT
public:
    // The URLs handed over, in the order they were opened; the help test expects exactly one.
    QList<QUrl> urls;
    Q_INVOKABLE void Open(const QUrl &url) { urls << url; }
};

// Answers the display kind and size dialog when it shows: 3 x 2 modules of TVX20 and Confirm, or
// Cancel.
void AnswerKindAndSize(bool confirm)
{
    // The dialog is modal and opens inside the call under test, which blocks in the dialog's own
    // event loop. A timer that fires every 10 ms keeps running inside that loop and answers once
    // the dialog is the active modal widget.
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, confirm] {
        auto *dialog = qobject_cast<TfDisplaysKindAndSize *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // deleteLater rather than delete, because this code runs inside the timer's own timeout
        // slot; it also makes sure only the first poll that finds the dialog answers it.
        poll->deleteLater();
        if (!confirm) {
            dialog->findChild<QAction *>("acCancel")->trigger();
            return;
        }
        // Regular kind, TVX20 boards, 3 wide and 2 high are exactly the values the first-start
        // test checks afterwards in the composition's size and board type.
        dialog->findChild<QRadioButton *>("rbRegular")->click();
        auto *types = dialog->findChild<QComboBox *>("cbBoardType");
        // findData looks up the item whose stored data is the board-type enum value, so the choice
        // does not depend on the order of the combo box entries.
        types->setCurrentIndex(types->findData(int(ebtTVX20)));
        dialog->findChild<QLineEdit *>("edWidth")->setText("3");
        dialog->findChild<QLineEdit *>("edHeight")->setText("2");
        dialog->findChild<QAction *>("acOk")->trigger();
    });
    poll->start(10);
}

class MainWindowTest : public testing::Test
{
protected:
    // The window goes before the data module, because destroying the window reaches into the
    // module's data: the language test shows that closing the window clears the menu pointers held
    // in the language list. Both go before the presenter and the temporary home.
    ~MainWindowTest() override
    {
        window.reset();
        dm.reset();
    }

    // A data module and a main window as the program makes them at start.
    void Start(const QStringList &arguments = {"pixmere5"})
    {
        dm = std::make_unique<TDM>();
        // The window is opened only after the data module exists, in the same order as the
        // program's own start.
        OpenWindow(arguments);
    }
    void OpenWindow(const QStringList &arguments = {"pixmere5"})
    {
        // The test program has no font files beside it.
        presenter.Clear();
        // The arguments follow argv: the first is the program name, a second one names a file to
        // open at start, and two file names open nothing, as the tests below show.
        window = std::make_unique<TfMain>(arguments);
    }
    // Starts with one display in the list, simulated with these options and wired as it is.
    std::unique_ptr<TDisplaySimulator> StartWithASimulatedDisplay(TSimOptions options)
    {
        dm = std::make_unique<TDM>();
        // The display is built first so the simulator's wiring can be derived from it; its 2 x 1
        // modules match the size written by WriteSettings.
        TPX5Display display = SimDisplay(0, 2, 1);
        options.Wiring = Wiring(display);
        auto simulator = std::make_unique<TDisplaySimulator>(options);
        // The display is pointed at the simulator's port and made the only display in the list
        // before the window opens, so both sending pages list it from the start. The caller must
        // keep the returned simulator alive while anything is being sent.
        display.Port = simulator->Port();
        DM->Displays = {display};
        OpenWindow();
        return simulator;
    }

    template <typename T = QAction> T *Child(const char *name) const
    {
        // Searches the whole widget tree under the window by object name and returns nullptr when
        // the name or the type does not match; tests dereference the result directly, so a renamed
        // object ends the test with a crash.
        return window->findChild<T *>(QString::fromLatin1(name));
    }
    QAction *Action(const char *name) const { return Child<QAction>(name); }
    // The current page of the main stack, compared with the named pages to tell which work mode is
    // shown.
    QWidget *Page() const { return Child<QStackedWidget>("pcMain")->currentWidget(); }
    QWidget *RightPage() const { return Child<QStackedWidget>("pcEffAndPrev")->currentWidget(); }
    // Collects every checked work-mode action in a fixed order, so a test that expects exactly one
    // mode also catches two modes checked at once.
    QStringList CheckedModes() const
    {
        QStringList checked;
        for (const char *name : {"acEdit", "acPreview", "acSend", "acInstant"})
            if (Action(name)->isChecked())
                checked << name;
        return checked;
    }
    // Opens the display list from the menu and adds the display "Added" there.
    void AddDisplayInTheList() const
    {
        // The handler adds the display straight to the data and closes the form without using the
        // list's own controls, so what is being tested is how the sending pages refresh when the
        // list closes.
        TModalWatcher<TfDisplayList> list{[](TfDisplayList &form) {
            TPX5Display added = SimDisplay(2101, 2, 1);
            added.Name = "Added";
            DM->Displays.push_back(added);
            form.close();
            return true;
        }};
        Action("acDisplays")->trigger();
        // Handled() counting one confirms the list opened once and its handler ran.
        EXPECT_EQ(list.Handled(), 1);
    }
    // The sending page's; the instant page has a sending window of its own.
    TfSending *Sending() const { return Child<QWidget>("tbSending")->findChild<TfSending *>("fSending"); }

    TTempHome home;
    // Constructing a recording presenter is enough for the program's messages and questions to
    // reach it, as the last test relies on too; Answer queues the reply to the next question.
    TRecordingPresenter presenter;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TfMain> window;
};

} // namespace

TEST_F(MainWindowTest, FirstStartAsksForTheSettingsAndNoEndsWithoutWindowOrSettingsFile)
{
    TLanguageEnvironment lang("en_GB.UTF-8");
    // The reply has to be queued before the run, because the question is asked during the start
    // itself.
    presenter.Answer(eAnswer::No);
    EXPECT_EQ(RunProgram({"pixmere5"}), 0);
    const TRecordedMessage *question = FindMessage(presenter, eMessageKind::Question);
    ASSERT_TRUE(question);
    EXPECT_EQ(question->Text, "Do you want to set the composition parameters now?");
    EXPECT_TRUE(question->Caption.startsWith("Parameters (size, type of display) are required"));
    EXPECT_FALSE(AnyWindowVisible());
    // Declining the question must leave no settings file behind, and no data module either.
    EXPECT_FALSE(QFile::exists(ConfigPath()));
    EXPECT_EQ(DM, nullptr);
}

TEST_F(MainWindowTest, FirstStartSetUpWithOkStartsAndTheNextStartAsksNothing)
{
    TLanguageEnvironment lang("en_GB.UTF-8");
    presenter.Answer(eAnswer::Yes);
    // The first run cancels the size dialog, so its start ends just as if the question had been
    // declined.
    AnswerKindAndSize(false);
    EXPECT_EQ(RunProgram({"pixmere5"}), 0);
    EXPECT_FALSE(QFile::exists(ConfigPath())) << "a cancelled dialog ends the start too";

    presenter.Answer(eAnswer::Yes);
    AnswerKindAndSize(true);
    Start();
    const TRecordedMessage *question = FindMessage(presenter, eMessageKind::Question);
    ASSERT_TRUE(question);
    EXPECT_EQ(question->Title, "Composition parameters");
    EXPECT_FALSE(DM->StartAborted);
    EXPECT_EQ(DM->Composition.Size.Width, 3);
    EXPECT_EQ(DM->Composition.Size.BoardType, ebtTVX20);
    // The generator's width must follow the new pixel width; a stale width would mean the
    // generator was set up before the size was chosen.
    EXPECT_EQ(DM->Generator->Width, DM->Composition.Size.PixelWidth);
    // Saved at once, not only at the end of the run.
    EXPECT_TRUE(ReadFile(ConfigPath()).contains("BoardType=\"2\""));
    // Both are destroyed before the next start, so the second start can only know the size from
    // the settings file.
    window.reset();
    dm.reset();

    presenter.Clear();
    Start();
    // A stored size means the question is not asked again; the 3 x 2 size is read back from the
    // file.
    EXPECT_EQ(FindMessage(presenter, eMessageKind::Question), nullptr);
    EXPECT_EQ(DM->Composition.Size.Height, 2);
}

TEST_F(MainWindowTest, StartFileThatCannotBeUsedEndsTheStartAfterItsMessage)
{
    WriteSettings();
    // The settings are captured before the aborted starts, so the loop can prove that none of them
    // rewrote the file.
    const QByteArray settings = ReadFile(ConfigPath());
    const QString other = SaveComposition(home.Path(), 4, 2, 1);
    const QString damaged = home.Path() + "/damaged.tvxpx5";
    {
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a composition");
    }
    const QString cut = home.Path() + "/cut.tvxpx5";
    // A valid three-frame composition is copied and then cut 10 bytes short, so its header reads
    // correctly but its data ends too early; this is a different failure from the file that is not
    // a composition at all.
    QFile::copy(SaveComposition(home.Path(), 2, 1, 3), cut);
    QFile::resize(cut, QFileInfo(cut).size() - 10);

    struct Case
    {
        QString file;
        eMessageKind kind;
        int message;
    };
    // The 4 x 2 file differs from the stored 2 x 1 size, so it asks a question instead of
    // reporting an error; each case is matched by message index against LngMessages, so the check
    // holds in any language.
    for (const Case &c : {Case{other, eMessageKind::Question, 207}, Case{damaged, eMessageKind::Error, 177},
                          Case{cut, eMessageKind::Error, 176}}) {
        SCOPED_TRACE(c.file.toStdString());
        presenter.Clear();
        // No to the size question aborts the start, just like the two errors do.
        presenter.Answer(eAnswer::No);
        EXPECT_EQ(RunProgram({"pixmere5", c.file}), 0);
        const TRecordedMessage *m = FindMessage(presenter, c.kind);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->Text, LngMessages[c.message]);
        EXPECT_FALSE(AnyWindowVisible());
        // The aborted start wrote no settings.
        EXPECT_EQ(ReadFile(ConfigPath()), settings);
    }
    // The question names both sizes, kinds and modules.
    presenter.Clear();
    RunProgram({"pixmere5", other});
    const QByteArray kind = DisplayTypeName(edtRectangle).toUtf8(), module = BoardTypeName(ebtTVX30).toUtf8();
    // The caption gives the stored size in pixels first and the file's size second: 2 x 1 modules
    // are 32 x 8 pixels and 4 x 2 are 64 x 16, matching the status bar texts elsewhere in this
    // file, each followed by the display kind and the module name.
    EXPECT_EQ(FindMessage(presenter, eMessageKind::Question)->Caption,
              FormatMessage(209, 32, 8, kind.constData(), module.constData(), 64, 16, kind.constData(),
                            module.constData()));
}

TEST_F(MainWindowTest, StartFileOfAnotherSizeOpensWhenTheOperatorAgrees)
{
    WriteSettings();
    const QString file = SaveComposition(home.Path(), 4, 2, 3);
    // Yes accepts the file's size, so the composition takes 4 x 2 modules, and the status bar
    // shows 64 x 16 pixels.
    presenter.Answer(eAnswer::Yes);
    Start({"pixmere5", file});
    EXPECT_FALSE(DM->StartAborted);
    EXPECT_EQ(DM->Composition.Size.Width, 4);
    ASSERT_EQ(DM->Composition.GetSpotCount(), 1);
    EXPECT_EQ(DM->Composition.Spots[0].GetFrameCount(), 3);
    // Column 1 of the spot list holds the spot's name.
    EXPECT_EQ(Child<QTreeWidget>("lvSpots")->topLevelItem(0)->text(1), "Intro");
    EXPECT_EQ(Child<TMainStatusBar>("sbMain")->Panel(2)->text(), "4 x 2 (64px x 16px)");
    // The new size is the default from now on.
    EXPECT_TRUE(ReadFile(ConfigPath()).contains("Width=\"4\""));
}

TEST_F(MainWindowTest, TwoArgumentsOpenNothingAndTheEditModeShowsOneSpot)
{
    WriteSettings();
    Start({"pixmere5", "a.tvxpx5", "b.tvxpx5"});
    // Two file arguments are ignored without any message, and the program starts with its default
    // composition of one spot.
    EXPECT_TRUE(presenter.Messages().empty());
    EXPECT_EQ(DM->Composition.GetSpotCount(), 1);
    EXPECT_EQ(Child<QTreeWidget>("lvSpots")->topLevelItemCount(), 1);
    EXPECT_EQ(CheckedModes(), QStringList{"acEdit"});
    EXPECT_EQ(Page(), Child<QWidget>("tbEdtAndPrv"));
    EXPECT_EQ(RightPage(), Child<QWidget>("tbEffects"));
    EXPECT_EQ(window->windowTitle(), "TVX Pixmere 5");
    const auto *status = Child<TMainStatusBar>("sbMain");
    EXPECT_EQ(status->Panel(0)->text(), "Current composition");
    EXPECT_EQ(status->Panel(2)->text(), "2 x 1 (32px x 8px)");
    EXPECT_EQ(status->Panel(6)->text(), BoardTypeName(ebtTVX30));
    EXPECT_EQ(Child<QToolButton>("btnCompoMode")->text(), "automatic");
}

TEST_F(MainWindowTest, FirstStartSpeaksTheSystemsLanguageAndStoresIt)
{
    struct Case
    {
        const char *lang, *code, *edit;
    };
    // German has no translation, so the first case falls back to English; the other systems pick
    // their own language, checked on the Edit action's caption.
    for (const Case c : {Case{"de_DE.UTF-8", "EN", "Edit"}, Case{"pl_PL.UTF-8", "PL", "Edycja"},
                         Case{"fr_FR", "FR", "Édition"}, Case{"it_IT", "IT", "Modifica"}}) {
        SCOPED_TRACE(c.lang);
        TLanguageEnvironment lang(c.lang);
        WriteSettings("");
        Start();
        // The language code is chosen at start and the window is already translated when its
        // constructor returns.
        EXPECT_EQ(DM->AppSettings.LanguageCode, c.code);
        EXPECT_EQ(Action("acEdit")->text(), QString::fromUtf8(c.edit));
        window.reset();
        dm.reset();
        // Checked only after both objects are gone, when the end of the run has stored the chosen
        // code in the settings file.
        EXPECT_TRUE(ReadFile(ConfigPath()).contains(QByteArray("<LangId>") + c.code + "</LangId>"));
        // Removing the file leaves no stored language behind for the next case, whose
        // WriteSettings("") writes none.
        QFile::remove(ConfigPath());
    }
}

TEST_F(MainWindowTest, WorkModesSwitchPagesOnlyWhenTheyCan)
{
    WriteSettings();
    Start();
    // Sending is refused while the composition has no frames: the mode stays on edit and an error
    // is recorded.
    Action("acSend")->trigger();
    EXPECT_EQ(CheckedModes(), QStringList{"acEdit"});
    ASSERT_TRUE(FindMessage(presenter, eMessageKind::Error));
    EXPECT_EQ(FindMessage(presenter, eMessageKind::Error)->Text, "You can't send an empty composition");
    // One frame makes the composition sendable; the spot selection is what decides preview below.
    DM->Composition.Spots[0].Frames.emplace_back(DM->Composition.Size.PixelCount(), 40);

    auto *spots = Child<QTreeWidget>("lvSpots");
    // With no spot selected, preview has nothing to play and the mode stays on edit.
    spots->clearSelection();
    Action("acPreview")->trigger();
    EXPECT_EQ(CheckedModes(), QStringList{"acEdit"}) << "no spot to play";
    EXPECT_EQ(RightPage(), Child<QWidget>("tbEffects"));

    spots->topLevelItem(0)->setSelected(true);
    Action("acPreview")->trigger();
    EXPECT_EQ(CheckedModes(), QStringList{"acPreview"});
    EXPECT_EQ(RightPage(), Child<QWidget>("tbPreview"));
    EXPECT_TRUE(Child<QWidget>("tbPreview")->findChild<TfPreview *>()->IsPlaying());
    // Preview hides the frame strip, the frame controls, the spot tab and the composition mode
    // panel; returning to edit has to show all four again.
    for (const char *hidden : {"scbFrames", "pFrameControl", "tbSpots", "pCompoMode"})
        EXPECT_TRUE(Child<QWidget>(hidden)->isHidden()) << hidden;

    Action("acSend")->trigger();
    EXPECT_EQ(CheckedModes(), QStringList{"acSend"});
    EXPECT_EQ(Page(), Child<QWidget>("tbSending"));
    // The sending form has to be on the sending page itself and not a floating window.
    EXPECT_EQ(Sending()->parentWidget(), Child<QWidget>("tbSending"));

    Action("acInstant")->trigger();
    EXPECT_EQ(CheckedModes(), QStringList{"acInstant"});
    EXPECT_EQ(Page(), Child<QWidget>("tbInstant"));

    Action("acEdit")->trigger();
    EXPECT_EQ(CheckedModes(), QStringList{"acEdit"});
    EXPECT_EQ(Page(), Child<QWidget>("tbEdtAndPrv"));
    EXPECT_EQ(RightPage(), Child<QWidget>("tbEffects"));
    for (const char *shown : {"scbFrames", "pFrameControl", "tbSpots", "pCompoMode"})
        EXPECT_FALSE(Child<QWidget>(shown)->isHidden()) << shown;
    // Clicking the checked mode again keeps it checked.
    Action("acEdit")->trigger();
    EXPECT_EQ(CheckedModes(), QStringList{"acEdit"});

    // The effect editor page holds the work modes, and what changes the composition, until it is left.
    auto *pages = Child<QStackedWidget>("pcMain");
    // Switching the stacked page directly, without any action, is enough to disable the work modes
    // and the composition mode actions; switching back enables them again.
    pages->setCurrentWidget(Child<QWidget>("tbEditor"));
    EXPECT_FALSE(Action("acPreview")->isEnabled());
    EXPECT_FALSE(Action("acModeWeek")->isEnabled());
    pages->setCurrentWidget(Child<QWidget>("tbEdtAndPrv"));
    EXPECT_TRUE(Action("acPreview")->isEnabled());
}

// The caption of a work-mode tab is blue while the pointer is over it, and only then: also when
// the pointer has left without a word from the window system.
TEST_F(MainWindowTest, WorkModeCaptionsAreBlueOnlyUnderThePointer)
{
    WriteSettings();
    Start();
    window->show();
    // Looks only at the strip at the bottom of the button where the caption is drawn: for a
    // 60-pixel button with a 15-pixel font, rows 37 to 59. Any strongly blue pixel there counts as
    // a blue caption.
    const auto blueCaption = [](QWidget *button) {
        const QImage picture = button->grab().toImage();
        const int captionTop = button->height() - button->fontMetrics().height() - 8;
        for (int y = captionTop; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (const QColor c = picture.pixelColor(x, y);
                    c.blue() > 200 && c.red() < 90 && c.green() < 90)
                    return true;
        return false;
    };
    const auto turnsBlack = [&](QWidget *button) {
        // Allows up to 2000 ms, because the caption may turn black some time after the pointer
        // leaves and not at the moment of the move.
        return QTest::qWaitFor([&] { return !blueCaption(button); }, 2000);
    };
    auto *page = Child<QWidget>("pcMain");
    // The centre of the page lies away from every toolbar button, so moving the cursor there
    // leaves the button.
    const QPoint away = page->mapToGlobal(page->rect().center());
    for (const char *name : {"acPreview", "acSend"}) {
        SCOPED_TRACE(name);
        QToolButton *button = nullptr;
        // Finds the toolbar button that shows the action; if no button shows it, the test stops at
        // the ASSERT below.
        for (QToolButton *tool : Child<QWidget>("ToolBar1")->findChildren<QToolButton *>())
            if (tool->defaultAction() == Action(name))
                button = tool;
        ASSERT_TRUE(button);
        const QPoint over = button->mapToGlobal(button->rect().center());
        // First a real pointer move, handled as the window system reports it.
        QTest::mouseMove(button);
        EXPECT_TRUE(blueCaption(button));
        QTest::mouseMove(page, page->rect().center());
        EXPECT_TRUE(turnsBlack(button));

        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(over));
        QEvent leave(QEvent::Leave);
        // The cursor position is set before each synthetic event, so that code checking the real
        // cursor position agrees with the event it receives.
        QCursor::setPos(over);
        QApplication::sendEvent(button, &enter);
        EXPECT_TRUE(blueCaption(button));
        QCursor::setPos(away);
        QApplication::sendEvent(button, &leave);
        EXPECT_FALSE(blueCaption(button));

        // The pointer went elsewhere and its leaving was never reported.
        QCursor::setPos(over);
        // Enter without a matching Leave: the caption must still turn black within the wait, so
        // the button has to notice on its own that the cursor has moved away.
        QApplication::sendEvent(button, &enter);
        QCursor::setPos(away);
        EXPECT_TRUE(turnsBlack(button));
    }
}

TEST_F(MainWindowTest, CompositionModeSetsTheButtonTheSpotListPictureAndTheSettings)
{
    WriteSettings();
    Start();
    struct Case
    {
        const char *action;
        int mode;
        const char *caption;
        int picture;
    };
    // Each case gives the mode action, the expected composition mode, the button caption and the
    // spot list's image index; the settings file must store the same mode number.
    for (const Case c : {Case{"acModeWeek", ecmWeekly, "weekly", 22}, Case{"acModeDay", ecmDaily, "24h", 21},
                         Case{"acModeManual2", ecmManual2, "manual 2 (spots + frames)", 20}}) {
        Action(c.action)->trigger();
        EXPECT_EQ(DM->Composition.Mode, c.mode);
        EXPECT_EQ(Child<QToolButton>("btnCompoMode")->text(), c.caption);
        // The picture is read from the action's "ImageIndex" property, not from its icon.
        EXPECT_EQ(Action("acSpotList")->property("ImageIndex").toInt(), c.picture);
        EXPECT_TRUE(
            ReadFile(ConfigPath()).contains(QByteArray("Mode=\"") + QByteArray::number(c.mode) + "\""));
    }
    // Changing the composition mode counts as a change to the composition.
    EXPECT_TRUE(DM->Composition.IsModified());
}

TEST_F(MainWindowTest, LanguageMenuTranslatesTheWindowAndItsPages)
{
    WriteSettings();
    Start();
    auto *menu = Child<QMenu>("mLanguage");
    // Four languages; the first menu entry is Polish, and the language list keeps a pointer to
    // that same action.
    ASSERT_EQ(menu->actions().size(), 4);
    EXPECT_EQ(menu->actions()[0]->objectName(), "MENULANG0");
    EXPECT_EQ(menu->actions()[0]->text(), "Polski");
    EXPECT_EQ(DM->LanguageChanger.Languages[0].MenuItem, menu->actions()[0]);

    menu->actions()[0]->trigger();
    EXPECT_EQ(DM->AppSettings.LanguageCode, "PL");
    EXPECT_EQ(Action("acEdit")->text(), "Edycja");
    EXPECT_EQ(Child<QMenu>("mFile")->title(), "Plik");
    EXPECT_EQ(Child<TMainStatusBar>("sbMain")->Panel(0)->text(), QString::fromUtf8("Bieżąca kompozycja"));
    EXPECT_EQ(Child<QToolButton>("btnCompoMode")->text(), "automatyczny");
    // The sending page speaks its own section, not the main window's.
    EXPECT_EQ(Sending()->findChild<QAction *>("acClose")->text(), "Zamknij");
    EXPECT_EQ(Sending()->findChild<QWidget *>("cbShowMatched")->property("text").toString(),
              QString::fromUtf8("Pokaż tylko pasujące"));

    window.reset();
    // After the window is gone, every language entry must have dropped its pointer to the
    // destroyed menu action, so nothing points at a deleted object.
    for (const TLangData &lang : DM->LanguageChanger.Languages)
        EXPECT_EQ(lang.MenuItem, nullptr);
}

namespace {
// How a menu draws an entry's mark, as the menu itself works it out.
struct TMenuLook : QMenu
{
    using QMenu::initStyleOption;
};

QStyleOptionMenuItem::CheckType MarkOf(QMenu *menu, QAction *action)
{
    QStyleOptionMenuItem option;
    // The pointer names QMenu's own member, so after the cast fixes its exact type it can be
    // called on any QMenu, not only on a TMenuLook.
    const auto look = static_cast<void (QMenu::*)(QStyleOptionMenuItem *, const QAction *) const>(
        &TMenuLook::initStyleOption);
    (menu->*look)(&option, action);
    // The check type the menu itself would draw, so the test sees the same mark the operator sees
    // rather than guessing from the action's settings.
    return option.checkType;
}

// The entries of the menu that show a mark, each with "(o)" for a chosen radio mark, "( )" for
// one not chosen, "[x]" and "[ ]" for check boxes.
QStringList Marks(QMenu *menu)
{
    QStringList marks;
    for (QAction *action : menu->actions()) {
        // Entries without any mark, such as separators, are skipped, so the list holds only
        // choices.
        const QStyleOptionMenuItem::CheckType mark = MarkOf(menu, action);
        if (mark == QStyleOptionMenuItem::NotCheckable)
            continue;
        const bool radio = mark == QStyleOptionMenuItem::Exclusive;
        // With French stored, the language menu gives "( ) MENULANG0", "( ) MENULANG1", "(o)
        // MENULANG2", "( ) MENULANG3".
        marks << QString(radio ? (action->isChecked() ? "(o) " : "( ) ")
                               : (action->isChecked() ? "[x] " : "[ ] ")) +
                     action->objectName();
    }
    return marks;
}

// Opens the menu and clicks the entry, as the operator chooses it.
void ChooseInMenu(QWidget *window, QMenu *menu, QAction *action)
{
    // Pops up near the window's top left corner, so the menu opens on the window's screen.
    menu->popup(window->mapToGlobal(QPoint(20, 20)));
    // A failed ASSERT leaves only this helper; the calling test continues and reports its own
    // checks.
    ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }));
    SaveScreenshot(menu, QStringLiteral("menu_%1_%2_%3")
                             .arg(menu->objectName(), DM->AppSettings.LanguageCode, action->objectName()));
    // The click lands at the centre of the entry's rectangle, so it goes through the menu's own
    // mouse handling just as the operator's choice does.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    ASSERT_TRUE(QTest::qWaitFor([menu] { return !menu->isVisible(); }));
}
} // namespace

// The Language menu marks the language in use; the work modes are one choice of several, each
// with its radio mark.
TEST_F(MainWindowTest, TheMenusMarkTheLanguageInUseAndTheWorkModeAsOneChoiceOfSeveral)
{
    WriteSettings("FR");
    Start();
    window->show();
    // A frame added and shown in the spot list allows preview and sending, which an empty
    // composition refuses.
    DM->Composition.Spots[0].Frames.emplace_back(DM->Composition.Size.PixelCount(), 40);
    window->RefreshSpotList();
    auto *languages = Child<QMenu>("mLanguage");
    EXPECT_EQ(Marks(languages),
              QStringList({"( ) MENULANG0", "( ) MENULANG1", "(o) MENULANG2", "( ) MENULANG3"}));
    ChooseInMenu(window.get(), languages, languages->actions()[0]);
    EXPECT_EQ(DM->AppSettings.LanguageCode, "PL");
    EXPECT_EQ(Marks(languages),
              QStringList({"(o) MENULANG0", "( ) MENULANG1", "( ) MENULANG2", "( ) MENULANG3"}));

    auto *modes = Child<QMenu>("mOperationMode");
    EXPECT_EQ(Marks(modes), QStringList({"(o) acEdit", "( ) acPreview", "( ) acSend"}));
    ChooseInMenu(window.get(), modes, Action("acPreview"));
    EXPECT_EQ(Marks(modes), QStringList({"( ) acEdit", "(o) acPreview", "( ) acSend"}));
    ChooseInMenu(window.get(), modes, Action("acSend"));
    EXPECT_EQ(Marks(modes), QStringList({"( ) acEdit", "( ) acPreview", "(o) acSend"}));
    // The instant page is a work mode too: then none of the menu's is chosen.
    Action("acInstant")->trigger();
    EXPECT_EQ(Marks(modes), QStringList({"( ) acEdit", "( ) acPreview", "( ) acSend"}));
    ChooseInMenu(window.get(), modes, Action("acEdit"));
    EXPECT_EQ(Marks(modes), QStringList({"(o) acEdit", "( ) acPreview", "( ) acSend"}));
    EXPECT_EQ(CheckedModes(), QStringList{"acEdit"});
}

// Qt's own buttons in each language as Qt's translations word them, without their mnemonics,
// and the date of the sending console in the language's own short form.
struct TLanguageTexts
{
    // The index in the language menu: English is 1, Polish 0, French 2, Italian 3.
    int Menu; // the language's place in the language menu
    const char *Code;
    QLocale::Language Language;
    const char *Yes, *No, *Cancel;
    const char *Save, *FileName; // the file dialog's accept button and the label of its name field
    // The date format used when the system's language is not this language.
    const char *DateFormat;
    const char *Stop, *Wizard; // the sending page's Stop and the display wizard's caption
};
// Yes, No, Cancel, Save and the file-name label follow Qt's own translations; Stop and Wizard come
// from the program's texts.
const TLanguageTexts LanguageTexts[] = {
    {1, "EN", QLocale::English, "Yes", "No", "Cancel", "Save", "File name:", "M/d/yy", "Stop", "Wizard"},
    {0, "PL", QLocale::Polish, "Tak", "Nie", "Anuluj", "Zachowaj", "Nazwa pliku:", "dd.MM.yyyy", "Przerwij",
     "Kreator"},
    {2, "FR", QLocale::French, "Oui", "Non", "Annuler", "Enregistrer", "Nom de fichier :", "dd/MM/yyyy",
     "Arrêter", "Assistant"},
    {3, "IT", QLocale::Italian, "Sì", "No", "Annulla", "Salva", "Nome del file:", "dd/MM/yy", "Interrompi",
     "Procedura guidata"},
};

QString ButtonText(const QAbstractButton *button)
{
    // Ampersands are removed so mnemonics do not count; a missing button gives a placeholder, so
    // the comparison fails with a readable value instead of crashing.
    return button ? button->text().remove(QLatin1Char('&')) : QStringLiteral("<no button>");
}

TEST_F(MainWindowTest, QtsOwnButtonsSpeakTheLanguageOfTheStartAndOfTheMenu)
{
    // Qt's translation files have to be installed; without them Qt's dialogs stay in English and
    // every check below would fail for a reason other than the program.
    for (const char *file : {"qtbase_pl.qm", "qtbase_fr.qm", "qtbase_it.qm"})
        ASSERT_TRUE(QFile::exists(TQtTranslations::Folder() + "/" + file))
            << "Qt's translations are not installed (Debian: qt6-translations-l10n): no " << file << " in "
            << TQtTranslations::Folder().toStdString();
    // The real file dialog presenter is installed so an actual QFileDialog opens; the one it
    // replaces is put back at the end.
    const auto files = SetFileDialogPresenter(std::make_shared<TFileDialogPresenter>());
    // The save question of New, the file dialog and the frame-rate prompt of the AVI export, opened
    // as the operator opens them; the question and the prompt are answered with Cancel.
    const auto expectButtons = [&](const TLanguageTexts &expected, const char *how) {
        SCOPED_TRACE(std::string(expected.Code) + " " + how);
        ASSERT_EQ(DM->AppSettings.LanguageCode, expected.Code);
        TComposition &composition = DM->Composition;
        // A new frame and a modified mark make New ask whether to save, so the question box
        // appears.
        composition.Spots[0].Frames.emplace_back(composition.Size.PixelCount(), 40);
        composition.Spots[0].SetModified();
        QStringList question, prompt;
        {
            // Only for New is the recording presenter replaced by real message boxes; it is put
            // back as soon as the action returns.
            const auto recording = SetMessagePresenter(std::make_shared<TMessageBoxPresenter>());
            TModalWatcher<QMessageBox> box([&](QMessageBox &shown) {
                question = {ButtonText(shown.button(QMessageBox::Yes)),
                            ButtonText(shown.button(QMessageBox::No)),
                            ButtonText(shown.button(QMessageBox::Cancel))};
                // Rejecting gives Cancel, so New stops and keeps the composition for the export
                // below.
                shown.reject();
                return true;
            });
            Action("acNew")->trigger();
            SetMessagePresenter(recording);
        }
        EXPECT_EQ(question.join(" / ").toStdString(),
                  QStringList({expected.Yes, expected.No, expected.Cancel}).join(" / ").toStdString());

        QStringList fileDialog;
        TModalWatcher<QFileDialog> file([&](QFileDialog &shown) {
            const auto *buttons = shown.findChild<QDialogButtonBox *>("buttonBox");
            fileDialog = {ButtonText(buttons->button(QDialogButtonBox::Save)),
                          ButtonText(buttons->button(QDialogButtonBox::Cancel)),
                          shown.findChild<QLabel *>("fileNameLabel")->text().remove(QLatin1Char('&'))};
            // Accepting with "clip.avi" in the temporary home lets the export go on to the
            // frame-rate prompt.
            shown.setDirectory(home.Path());
            shown.findChild<QLineEdit *>("fileNameEdit")->setText(QStringLiteral("clip.avi"));
            static_cast<QDialog &>(shown).accept();
            return true;
        });
        TModalWatcher<QInputDialog> rate([&](QInputDialog &shown) {
            const auto *buttons = shown.findChild<QDialogButtonBox *>();
            prompt = {ButtonText(buttons->button(QDialogButtonBox::Ok)),
                      ButtonText(buttons->button(QDialogButtonBox::Cancel))};
            // Rejecting the prompt ends the export, and the codec watcher rejects the codec form
            // in case it appears.
            shown.reject();
            return true;
        });
        TModalWatcher<TfAviCodec> codec([](TfAviCodec &shown) {
            shown.reject();
            return true;
        });
        Action("acExportToAvi")->trigger();
        EXPECT_EQ(fileDialog.join(" / ").toStdString(),
                  QStringList({expected.Save, expected.Cancel, expected.FileName}).join(" / ").toStdString());
        // The OK button reads "OK" in all four languages, so only Cancel comes from the table.
        EXPECT_EQ(prompt.join(" / ").toStdString(), std::string("OK / ") + expected.Cancel);
    };

    // Everything is destroyed and the settings rewritten, so the language comes from the start and
    // not from the menu.
    const auto restart = [&](const char *code) {
        window.reset();
        dm.reset();
        WriteSettings(code);
        Start();
    };
    for (const TLanguageTexts &language : LanguageTexts) {
        restart(language.Code);
        expectButtons(language, "after a start");
    }
    // From English through the others and back.
    restart("EN");
    // Index 1 is Polish, so the order is Polish, French, Italian and back to English;
    // LanguageTexts[1].Menu is 0, the first menu entry.
    for (const int i : {1, 2, 3, 0}) {
        Child<QMenu>("mLanguage")->actions()[LanguageTexts[i].Menu]->trigger();
        expectButtons(LanguageTexts[i], "from the menu");
    }
    SetFileDialogPresenter(files);
}

TEST_F(MainWindowTest, TheSendPageHeadsItsDisplaysAsTheDisplayListAndSpeaksTheLanguageOfTheMenu)
{
    WriteSettings();
    const auto simulator = StartWithASimulatedDisplay({});
    TComposition &composition = DM->Composition;
    // A noise frame gives the upload something to send.
    composition.Spots[0].Frames.push_back(NoiseFrame(composition.Size.PixelCount(), 1));
    window->RefreshSpotList();
    window->show();
    Action("acSend")->trigger();
    auto *displays = Sending()->findChild<QTreeWidget *>("lvDisplays");
    auto *console = Sending()->findChild<QTreeWidget *>("lvConsole");

    for (const TLanguageTexts &language : LanguageTexts) {
        SCOPED_TRACE(language.Code);
        Child<QMenu>("mLanguage")->actions()[language.Menu]->trigger();
        ASSERT_EQ(DM->AppSettings.LanguageCode, language.Code);
        QStringList listHeaders;
        QString wizardTitle;
        bool listSeen = false;
        // Opening the display list shows its column headers, which the sending page's display list
        // must repeat word for word.
        TModalWatcher<TfDisplayList> list([&](TfDisplayList &form) {
            if (listSeen) // still shown under its wizard
                return false;
            listSeen = true;
            const QTreeWidgetItem *header = form.findChild<QTreeWidget *>("lvDisplays")->headerItem();
            for (int c = 0; c < header->columnCount(); ++c)
                listHeaders << header->text(c);
            TModalWatcher<TfDisplaysCreator> wizard([&](TfDisplaysCreator &shown) {
                wizardTitle = shown.windowTitle();
                shown.reject();
                return true;
            });
            // The wizard opens modally inside this handler, and the inner watcher answers it
            // before the list closes.
            form.findChild<QAction *>("acCreator")->trigger();
            form.close();
            return true;
        });
        Action("acDisplays")->trigger();
        EXPECT_EQ(wizardTitle.toStdString(), language.Wizard);
        EXPECT_EQ(Sending()->findChild<QAction *>("acStop")->text().toStdString(), language.Stop);
        ASSERT_EQ(listHeaders.size(), 6);
        EXPECT_FALSE(displays->isHeaderHidden());
        QStringList sendHeaders;
        for (int c = 0; c < displays->columnCount(); ++c)
            sendHeaders << displays->headerItem()->text(c);
        EXPECT_EQ(sendHeaders.join(" | ").toStdString(), listHeaders.join(" | ").toStdString());

        console->clear();
        // The display is checked and sending started, so the console gets a line with a date.
        displays->topLevelItem(0)->setCheckState(0, Qt::Checked);
        Sending()->findChild<QAction *>("acStart")->trigger();
        // Waits until the upload to the simulator has finished.
        ASSERT_TRUE(SpinUntil([&] { return !window->IsSending(); }));
        ASSERT_GT(console->topLevelItemCount(), 0);
        // A system that speaks the language gives its country's form of the date.
        const QDate today = QDate::currentDate();
        // A system in the same language gives its own short date; otherwise the table format is
        // used. For example, Italian on another system gives today.toString("dd/MM/yy").
        const QString date = QLocale::system().language() == language.Language
                                 ? QLocale::system().toString(today, QLocale::ShortFormat)
                                 : today.toString(QString::fromLatin1(language.DateFormat));
        EXPECT_TRUE(console->topLevelItem(0)->text(0).startsWith(date + ' '))
            << console->topLevelItem(0)->text(0).toStdString() << " against " << date.toStdString();
    }
}

TEST_F(MainWindowTest, TheDisplayListOpensFromTheMenuAndBothSendingPagesFollowIt)
{
    WriteSettings();
    Start();
    window->show();
    // The docked sending window and the instant page's, which is made when its page first opens.
    Action("acInstant")->trigger();
    Action("acEdit")->trigger();
    const QList<TfSending *> pages = window->findChildren<TfSending *>();
    ASSERT_EQ(pages.size(), 2);
    std::vector<int> before;
    for (TfSending *page : pages) {
        // The count is taken after unchecking, so before and after are compared with the same
        // setting.
        page->findChild<QCheckBox *>("cbShowMatched")->setChecked(false);
        before.push_back(page->findChild<QTreeWidget *>("lvDisplays")->topLevelItemCount());
    }
    // A display added while the list is open shows on the sending pages once it closes.
    AddDisplayInTheList();
    for (int p = 0; p < 2; ++p) {
        auto *rows = pages[p]->findChild<QTreeWidget *>("lvDisplays");
        // The new display is added at the end of each list, so it sits at the old row count.
        ASSERT_EQ(rows->topLevelItemCount(), before[size_t(p)] + 1) << p;
        EXPECT_EQ(rows->topLevelItem(before[size_t(p)])->text(0), "Added") << p;
    }
}

// The program's own question box: a question before a deletion has No as its default, so Enter
// keeps the display; Yes deletes it.
TEST_F(MainWindowTest, EnterInTheDeleteQuestionOfTheDisplayListKeepsTheDisplay)
{
    WriteSettings();
    Start();
    window->show();
    // A single display, so deleting it leaves the list empty.
    DM->Displays = {SimDisplay(2101, 2, 1)};
    // Real message boxes are needed here, because the test presses Enter in the box itself.
    const auto recorder = SetMessagePresenter(std::make_shared<TMessageBoxPresenter>());
    std::vector<size_t> countsAfter;
    QStringList asked;
    TModalWatcher<TfDisplayList> list([&](TfDisplayList &form) {
        auto *rows = form.findChild<QTreeWidget *>("lvDisplays");
        rows->setCurrentItem(rows->topLevelItem(0));
        // Enter first, which must keep the display, then Yes, which deletes it: the counts
        // afterwards are 1 and then 0.
        for (const bool enter : {true, false}) {
            // The key reaches the list's shortcut while its window is the active one.
            form.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
            // The handler answers the next question box that shows, inside the modal loop started
            // by the Delete key.
            WhenShown<QMessageBox>([enter, &asked](QMessageBox &box) {
                asked << box.text();
                if (enter)
                    QTest::keyClick(&box, Qt::Key_Return);
                else
                    box.button(QMessageBox::Yes)->click();
            });
            QTest::keyClick(rows, Qt::Key_Delete);
            countsAfter.push_back(DM->Displays.size());
        }
        form.close();
        return true;
    });
    Action("acDisplays")->trigger();
    SetMessagePresenter(recorder);
    EXPECT_EQ(list.Handled(), 1);
    // Both questions have the same text, naming the one display.
    EXPECT_EQ(asked, QStringList(2, "Are you sure you want to delete the display \"Display\"?"));
    EXPECT_EQ(countsAfter, (std::vector<size_t>{1, 0}));
}

TEST_F(MainWindowTest, PanelsMadeOnFirstUseShowTheLanguageAndTheDisplaysOfThatMoment)
{
    WriteSettings();
    Start();
    window->show();
    // Only the sending page's form exists before the instant page is first opened.
    ASSERT_EQ(window->findChildren<TfSending *>().size(), 1)
        << "the instant page waits for its first opening";
    AddDisplayInTheList();
    // The display is added and Polish chosen before the instant page exists, so its panels have to
    // be made in the language and with the displays of that moment.
    Child<QMenu>("mLanguage")->actions()[0]->trigger();
    ASSERT_EQ(DM->AppSettings.LanguageCode, "PL");

    Action("acInstant")->trigger();
    auto *instant = Child<QWidget>("tbInstant");
    auto *panel = instant->findChild<QWidget *>("fTextProperties");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->findChild<QRadioButton *>("rbTextAlignAuto")->text(), "Automatycznie");
    auto *sending = instant->findChild<TfSending *>("fSending");
    ASSERT_NE(sending, nullptr);
    // The sending form sits on the second tab, so that tab is shown before its visibility is
    // checked.
    instant->findChild<QTabWidget *>("pcInstant")->setCurrentIndex(1);
    EXPECT_TRUE(sending->isVisible());
    EXPECT_EQ(sending->findChild<QWidget *>("cbShowMatched")->property("text").toString(),
              QString::fromUtf8("Pokaż tylko pasujące"));
    auto *rows = sending->findChild<QTreeWidget *>("lvDisplays");
    ASSERT_EQ(rows->topLevelItemCount(), 1);
    EXPECT_EQ(rows->topLevelItem(0)->text(0), "Added");
    // Leaving the page shows its text in the editor's panel, made now.
    Action("acEdit")->trigger();
    // The edit page's text panel is made when the instant page is left, in the language already
    // chosen.
    auto *editor = Child<QWidget>("tbText")->findChild<QWidget *>("fTextProperties");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->findChild<QRadioButton *>("rbTextAlignAuto")->text(), "Automatycznie");
}

TEST_F(MainWindowTest, ActionsWithoutTheirHandlerStayDisabledAndTheRulesKnowEveryAction)
{
    WriteSettings();
    Start();
    for (const char *enabled :
         {"acEdit", "acPreview", "acSend", "acInstant", "acModeAuto", "acHelp", "acClose", "acSave"})
        EXPECT_TRUE(Action(enabled)->isEnabled()) << enabled;
    // Deleting frames stays disabled while there is nothing to delete.
    for (const char *waiting : {"acDeleteFrames"})
        EXPECT_FALSE(Action(waiting)->isEnabled()) << waiting;
    // The pictures are drawn from their resources, and greyed when disabled.
    const QImage edit = Action("acEdit")->icon().pixmap(QSize(96, 32)).toImage();
    ASSERT_FALSE(edit.isNull());
    EXPECT_GT(qAlpha(edit.pixel(40, 16)), 0);
    EXPECT_NE(Action("acEdit")->icon().pixmap(QSize(96, 32), QIcon::Disabled).toImage(), edit);
    // Only direct children whose names start with "ac" are checked, and each one must be known to
    // the action rules.
    for (const QAction *a : window->findChildren<QAction *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (a->objectName().startsWith("ac")) {
            EXPECT_TRUE(KnownMainAction(a->objectName())) << a->objectName().toStdString();
        }
    }
}

TEST_F(MainWindowTest, DuringAnUploadEditsAndClosingAreRefusedAndEveryFrameArrives)
{
    WriteSettings();
    TSimOptions options;
    // The display holds the upload at its command until the test has tried everything.
    TUploadHold hold;
    // The hold stops the simulated display partway through the upload until Release, so the test
    // can try edits while sending is still going on.
    hold.Hold(options);
    const auto simulator = StartWithASimulatedDisplay(options);
    TComposition &composition = DM->Composition;
    composition.AddSpot();
    for (TSpot &spot : composition.Spots)
        for (uint32_t i = 0; i < 3; ++i)
            spot.Frames.push_back(NoiseFrame(composition.Size.PixelCount(), i + 10 * uint32_t(spot.Number)));
    window->RefreshSpotList();
    window->show();
    Action("acSend")->trigger();
    ASSERT_EQ(Page(), Child<QWidget>("tbSending"));

    Sending()->findChild<QAction *>("acStart")->trigger();
    // Waits until the upload has reached the hold, so the window is surely sending.
    ASSERT_TRUE(SpinUntil([&] { return hold.Arrived(); }));
    EXPECT_TRUE(window->IsSending());
    for (QAction *a : window->findChildren<QAction *>()) {
        // Every action outside the Free group must be disabled while sending.
        if (MainActionGroup(a->objectName()) != eMainActionGroup::Free) {
            EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
        }
    }
    // Both tries must change nothing: the mode stays automatic and the sending page stays.
    Action("acModeWeek")->trigger();
    Action("acEdit")->trigger();
    EXPECT_EQ(composition.Mode, ecmAutomatic);
    EXPECT_EQ(Page(), Child<QWidget>("tbSending"));
    EXPECT_FALSE(Child<QToolButton>("btnCompoMode")->isEnabled());
    // Closing is refused while sending, and the window stays on screen.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(Action("acHelp")->isEnabled());

    // After release, each frame must have arrived with exactly the composition's pixels.
    hold.Release();
    ASSERT_TRUE(SpinUntil([&] { return !window->IsSending(); }));
    const TSimState state = simulator->State();
    ASSERT_EQ(state.Spots.size(), composition.Spots.size());
    for (size_t s = 0; s < composition.Spots.size(); ++s) {
        const TSpot &sent = composition.Spots[s];
        ASSERT_EQ(state.Spots[s].Frames.size(), sent.Frames.size());
        for (size_t f = 0; f < sent.Frames.size(); ++f) {
            EXPECT_TRUE(state.Spots[s].Frames[f].Received);
            EXPECT_TRUE(state.Spots[s].Frames[f].Pixels == sent.Frames[f].Pixels) << s << ", " << f;
        }
    }
    EXPECT_TRUE(Action("acEdit")->isEnabled());
    EXPECT_TRUE(Action("acModeWeek")->isEnabled());
    // Once sending has finished, closing is allowed again.
    EXPECT_TRUE(window->close());
}

TEST_F(MainWindowTest, AboutShowsTheProgramsLines)
{
    WriteSettings();
    Start();
    QStringList lines;
    // A zero timer fires inside the About box's modal loop; if no About box is active then, the
    // lines stay empty and the checks fail.
    QTimer::singleShot(0, [&] {
        auto *about = qobject_cast<TFAbout *>(QApplication::activeModalWidget());
        if (!about)
            return;
        for (const QLabel *label : about->findChildren<QLabel *>())
            lines << label->text();
        about->close();
    });
    Action("acAbout")->trigger();
    EXPECT_TRUE(lines.contains("TVX Pixmere 5"));
    EXPECT_TRUE(lines.contains(DM->AppVersion));
    EXPECT_TRUE(lines.contains("All rights reserved"));
}

TEST_F(MainWindowTest, HelpOpensTheManualOfTheLanguageElseTheEnglishOne)
{
    TOpenedUrls opened;
    // File URLs go to TOpenedUrls instead of the desktop, so the test sees what the program opens.
    QDesktopServices::setUrlHandler("file", &opened, "Open");
    WriteSettings("PL");
    Start();
    Action("acHelp")->trigger();
    // Neither the Polish nor the English manual is there yet, so an error is recorded.
    ASSERT_TRUE(FindMessage(presenter, eMessageKind::Error));
    EXPECT_EQ(FindMessage(presenter, eMessageKind::Error)->Text, QString::fromUtf8("Błąd"));

    // An empty English file beside the program is enough for the help to open it when the Polish
    // manual is missing.
    const QString english = QDir(QCoreApplication::applicationDirPath()).filePath("TVX Pixmere EN.pdf");
    {
        QFile manual(english);
        ASSERT_TRUE(manual.open(QIODevice::WriteOnly));
    }
    presenter.Clear();
    Action("acHelp")->trigger();
    // The file and the URL handler are removed before the checks, so a failed check leaves neither
    // behind.
    QFile::remove(english);
    QDesktopServices::unsetUrlHandler("file");
    EXPECT_TRUE(presenter.Messages().empty());
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls[0].toLocalFile(), english);

    // Every language has its manual to be put beside the program.
    for (const TLangData &lang : DM->LanguageChanger.Languages) {
        // Each language's manual must be in the source tree and start with the "%PDF-" header.
        QFile manual(QStringLiteral(PX5_SOURCE_DIR "/manual/TVX Pixmere %1.pdf").arg(lang.Code));
        ASSERT_TRUE(manual.open(QIODevice::ReadOnly)) << manual.fileName().toStdString();
        EXPECT_TRUE(manual.read(5) == "%PDF-") << manual.fileName().toStdString();
    }
}

TEST_F(MainWindowTest, WithoutAProgramForPdfFilesTheManualIsNamedInAnError)
{
    // The offscreen platform hands files to no program, as a desktop without a PDF viewer.
    if (QGuiApplication::platformName() != "offscreen")
        GTEST_SKIP() << "another platform may have a program for PDF files";
    WriteSettings("FR");
    Start();
    const QString manual = QDir(QCoreApplication::applicationDirPath()).filePath("TVX Pixmere FR.pdf");
    {
        QFile file(manual);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    Action("acHelp")->trigger();
    QFile::remove(manual);
    const TRecordedMessage *error = FindMessage(presenter, eMessageKind::Error);
    ASSERT_TRUE(error);
    // The error text is built from message 418 with the manual's full path.
    EXPECT_EQ(error->Text, FormatMessage(418, qUtf8Printable(manual)));
    EXPECT_TRUE(error->Text.startsWith(QString::fromUtf8("Le manuel ")));
}

// The help of a modal window is read beside it: shown inside the screen's free area, scrolled and
// hidden by Esc while the modal window stays, with the mouse and the key as the window system
// delivers them (through the modality of the windows).
TEST_F(MainWindowTest, HelpAskedForInTheDisplayListIsReadBesideItAndEscHidesIt)
{
    WriteSettings();
    Start();
    window->show();
    struct Seen
    {
        bool Shown = false, Inside = false, Scrolled = false, Hidden = false, ListStayed = false;
    } seen;
    // The handler runs while the display list is modal; it asks for help twice, so help has to
    // show again after Esc has hidden it.
    WhenShown<TfDisplayList>([&seen](TfDisplayList &list) {
        auto *bar = list.findChild<QToolBar *>("ToolBar2");
        auto *help = list.findChild<QAction *>("acHelp");
        for (int time = 0; time < 2; ++time) {
            QTest::mouseClick(bar->widgetForAction(help), Qt::LeftButton);
            TfHelp *helpWindow = nullptr;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *h = qobject_cast<TfHelp *>(w); h && h->isVisible())
                    helpWindow = h;
            if (!helpWindow)
                break;
            seen.Shown = true;
            QApplication::processEvents();
            // The help window's frame must lie inside the screen's free area.
            const QRect area = helpWindow->screen()->availableGeometry();
            seen.Inside = area.contains(helpWindow->frameGeometry());
            auto *text = helpWindow->findChild<QTextBrowser *>("reHelp");
            EXPECT_TRUE(text->toPlainText().startsWith("Display list"));
            QScrollBar *scroll = text->verticalScrollBar();
            // A text too short to scroll could not show that the click below scrolls it.
            EXPECT_GT(scroll->maximum(), 0) << "a text too short to scroll shows no scrolling";
            scroll->setValue(0);
            // A press low in the scroll bar pages the text down.
            const QPoint at =
                scroll->mapTo(helpWindow, QPoint(scroll->width() / 2, scroll->height() * 3 / 4));
            // The click goes to the window handle, so it is delivered as the window system
            // delivers it, through the modality of the windows, and not straight to the widget.
            QTest::mouseClick(helpWindow->windowHandle(), Qt::LeftButton, {}, at);
            seen.Scrolled = scroll->value() > 0;
            QTest::keyClick(helpWindow->windowHandle(), Qt::Key_Escape);
            seen.Hidden = !helpWindow->isVisible();
            seen.ListStayed = list.isVisible();
            // Stops at the first failure, leaving the flags that show which step failed.
            if (!seen.Inside || !seen.Scrolled || !seen.Hidden || !seen.ListStayed)
                break;
        }
        // Rejecting closes the list, ending the modal call started below.
        list.reject();
    });
    Action("acDisplays")->trigger();
    EXPECT_TRUE(seen.Shown);
    EXPECT_TRUE(seen.Inside);
    EXPECT_TRUE(seen.Scrolled);
    EXPECT_TRUE(seen.Hidden);
    EXPECT_TRUE(seen.ListStayed);
}

TEST_F(MainWindowTest, TheWheelPagesTheFramesStripOnlyOnTheEditPage)
{
    WriteSettings();
    Start();
    // Sixty extra spots make the spot list tall enough to scroll.
    for (int i = 0; i < 60; ++i)
        DM->Composition.AddSpot();
    window->RefreshSpotList();
    window->resize(1024, 768);
    window->show();
    auto turn = [](QWidget *w) {
        const QPointF at(w->width() / 2.0, w->height() / 2.0);
        // An angle delta of -120 is one wheel notch down.
        QWheelEvent event(at, w->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &event);
    };
    auto *spots = Child<QTreeWidget>("lvSpots");
    ASSERT_GT(spots->verticalScrollBar()->maximum(), 0);
    turn(spots->viewport());
    // On the edit page the turn pages the frame strip, so the spot list stays at the top.
    EXPECT_EQ(spots->verticalScrollBar()->value(), 0) << "the turn belongs to the frames strip";

    DM->Composition.Spots[0].Frames.emplace_back(DM->Composition.Size.PixelCount(), 40);
    Action("acSend")->trigger();
    auto *console = Sending()->findChild<QTreeWidget *>("lvConsole");
    // Two hundred console lines make the console scroll, and the turn on the sending page must
    // scroll it.
    for (int i = 0; i < 200; ++i)
        Sending()->AddConsoleLine(QString::number(i), 0);
    console->scrollToTop();
    turn(console->viewport());
    EXPECT_GT(console->verticalScrollBar()->value(), 0) << "the console scrolls itself";
}

TEST_F(MainWindowTest, ScreenshotsOfEachWorkModeInTwoLanguages)
{
    // Runs only when PX5_SCREENSHOTS is set.
    if (qEnvironmentVariableIsEmpty("PX5_SCREENSHOTS"))
        GTEST_SKIP() << "screenshots are taken when PX5_SCREENSHOTS names a folder";
    WriteSettings();
    Start();
    TComposition &composition = DM->Composition;
    for (uint32_t i = 0; i < 4; ++i)
        composition.Spots[0].Frames.push_back(NoiseFrame(composition.Size.PixelCount(), i, 500));
    composition.AddSpot();
    window->RefreshSpotList();
    window->resize(1280, 800);
    window->show();
    // Menu index 1 is English and 0 is Polish; mid(2) drops "ac", so acPreview in Polish is saved
    // as "main_Preview_PL".
    for (int language : {1, 0}) {
        Child<QMenu>("mLanguage")->actions()[language]->trigger();
        const QString code = DM->AppSettings.LanguageCode;
        for (const char *mode : {"acEdit", "acPreview", "acSend", "acInstant"}) {
            Action(mode)->trigger();
            SaveScreenshot(window.get(),
                           QStringLiteral("main_%1_%2").arg(QString::fromLatin1(mode).mid(2), code));
        }
        Action("acEdit")->trigger();
    }
}

TEST(Program, ExceptionsThatReachTheEventLoopAreShown)
{
    // Outside the fixture, the presenter is made here to record what the program shows.
    TRecordingPresenter presenter;
    EXPECT_FALSE(DeliverShowingExceptions([]() -> bool { throw std::runtime_error("out of paper"); }));
    // A standard exception shows its own text; any other thrown value shows LngMessages[27], and
    // in both cases the call returns false.
    EXPECT_FALSE(DeliverShowingExceptions([]() -> bool { throw 42; }));
    // A call that does not throw returns its own result and shows nothing, so exactly two messages
    // are recorded.
    EXPECT_TRUE(DeliverShowingExceptions([] { return true; }));
    ASSERT_EQ(presenter.Messages().size(), 2u);
    EXPECT_EQ(presenter.Messages()[0].Kind, eMessageKind::Error);
    EXPECT_EQ(presenter.Messages()[0].Text, "out of paper");
    EXPECT_EQ(presenter.Messages()[1].Text, LngMessages[27]);
}

#include "test_mainwindow.moc"

// Every window of the program on a 1024 x 768 screen, in each language, after a start in it and
// after a switch to it from another: opened as the operator opens them, each looked at for texts
// that do not fit, widgets out of place or out of reach, hidden commands and sizes beyond the
// screen.

#include "core/Uappfolders.h"
#include "core/Uappversion.h"
#include "core/Ufiledialogs.h"
#include "core/Ulngmessages.h"
#include "core/Umsgroutines.h"
#include "core/forms/FR_Help.h"
#include "core/forms/FR_Question.h"
#include "core/forms/TFileDialogPresenter.h"
#include "core/forms/TMessageBoxPresenter.h"
#include "core/forms/uDM.h"
#include "devices/Utdevicesearch.h"
#include "devices/forms/FR_AutoFillDisplays.h"
#include "devices/forms/FR_DisplayAdresses.h"
#include "devices/forms/FR_DisplayBrightness.h"
#include "devices/forms/FR_DisplayBrightnessSensor.h"
#include "devices/forms/FR_DisplayInfo.h"
#include "devices/forms/FR_DisplayList.h"
#include "devices/forms/FR_DisplaysCreator.h"
#include "devices/forms/FR_DisplaysKindAndSize.h"
#include "devices/forms/FR_EstMemAmount.h"
#include "devices/forms/FR_ExpImpDisplays.h"
#include "devices/forms/FR_GetCardSize.h"
#include "devices/forms/FR_NetSettings.h"
#include "devices/forms/FR_Sending.h"
#include "devices/forms/FR_SetDateTime.h"
#include "generation/Uteffectgenerator.h"
#include "generation/forms/FR_AviCodec.h"
#include "tests/layout/TLayoutInspector.h"
#include "tests/support/TDisplaySimulator.h"
#include "tests/support/TEventLoop.h"
#include "tests/support/TRecordingFileDialogs.h"
#include "tests/support/TScreenshot.h"
#include "tests/support/TTempHome.h"
#include "tests/support/TUploadFixture.h"
#include "ui/FRM_Effect.h"
#include "ui/FR_About.h"
#include "ui/FR_CompoSetting.h"
#include "ui/FR_FrameTime.h"
#include "ui/FR_Main.h"
#include "ui/FR_ManyLines.h"
#include "ui/FR_SpecialFrameAdvanced.h"
#include "ui/FR_SpecialFrameSimple.h"
#include "ui/FR_SpotEdit.h"
#include "ui/FR_SpotList.h"
#include "ui/logic/Ueffectflow.h"
#include "ui/logic/Ueffecttiles.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace {

void Settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// One start of the program as the operator meets it: a first start in the language given, its
// question and its display kind and size answered (4 x 4 modules, room for the analogue clock), a
// display in the list, a spot of frames.
// Every window it opens is looked at; message boxes are shown for real, looked at and answered
// No where they ask (the composition is not saved), otherwise with their default button.
class TLayoutSession
{
public:
    // Shown maximized as the program shows it; on the screen given, as large as its free area,
    // as a window manager maximizes it there.
    explicit TLayoutSession(const QString &language, QScreen *screen = nullptr)
    {
        QDir().mkpath(SettingsFolderPath(GetAppVersion()));
        QFile settings(SettingsFolderPath(GetAppVersion()) + "/config.xml");
        EXPECT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write("<TVXPX5><AppSettings><LangId>" + language.toLatin1() +
                       "</LangId></AppSettings></TVXPX5>");
        settings.close();
        m_previousPresenter = SetMessagePresenter(std::make_shared<TMessageBoxPresenter>());
        m_previousFileDialogs = SetFileDialogPresenter(std::make_shared<TFileDialogPresenter>());
        m_boxes.setInterval(10);
        QObject::connect(&m_boxes, &QTimer::timeout, [this] { AnswerMessageBoxes(); });
        m_boxes.start();

        dm = std::make_unique<TDM>();
        dm->LoadSpecialFrameFonts(QStringLiteral(PX5_SOURCE_DIR "/gfx"));
        dm->Displays = {SimDisplay(m_closedPort.Port(), 4, 4)};
        dm->Displays[0].Name = QStringLiteral("Hall");
        // The first start asks for the display's kind and size, in the window the operator fills.
        When<TfQuestion>("first start question", [](TfQuestion &question) { question.accept(); });
        When<TfDisplaysKindAndSize>("first start kind and size", [](TfDisplaysKindAndSize &dialog) {
            dialog.findChild<QRadioButton *>("rbRegular")->click();
            auto *types = dialog.findChild<QComboBox *>("cbBoardType");
            types->setCurrentIndex(types->findData(int(ebtTVX30)));
            dialog.findChild<QLineEdit *>("edWidth")->setText("4");
            dialog.findChild<QLineEdit *>("edHeight")->setText("4");
            dialog.findChild<QAction *>("acOk")->trigger();
            if (dialog.isVisible()) {
                ADD_FAILURE() << "the display kind and size were refused";
                dialog.reject();
            }
        });
        window = std::make_unique<TfMain>(QStringList{"pixmere5"});
        EXPECT_FALSE(DM->StartAborted);
        TSpot &spot = DM->Composition.Spots.at(0);
        spot.Name = QStringLiteral("Intro");
        for (int i = 0; i < 3; ++i)
            spot.Frames.emplace_back(DM->Composition.Size.PixelCount(), 500);
        window->RefreshSpotList();
        if (screen) {
            window->winId();
            window->windowHandle()->setScreen(screen);
            window->show();
            Settle();
            window->setGeometry(screen->availableGeometry() - window->windowHandle()->frameMargins());
        } else {
            window->showMaximized();
        }
        Settle();
    }

    ~TLayoutSession()
    {
        window.reset();
        dm.reset();
        SetMessagePresenter(m_previousPresenter);
        SetFileDialogPresenter(m_previousFileDialogs);
    }

    QAction *Action(const char *name) const
    {
        return window->findChild<QAction *>(QString::fromLatin1(name));
    }
    template <typename T = QWidget> T *Child(const char *name) const
    {
        return window->findChild<T *>(QString::fromLatin1(name));
    }

    // Through the language menu, as the operator switches.
    void SwitchLanguage(const QString &code)
    {
        for (const TLangData &lang : DM->LanguageChanger.Languages)
            if (lang.Code == code)
                lang.MenuItem->trigger();
        EXPECT_EQ(DM->LanguageChanger.LoadedCode(), code);
        Settle();
    }

    // Looks at the window as it stands now, and keeps a picture of it when asked to.
    void Look(const QString &name, QWidget *shown)
    {
        Settle();
        QString file = DM->LanguageChanger.LoadedCode() + QLatin1Char('_') + name;
        file.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_]+")), QStringLiteral("_"));
        SaveScreenshot(shown, file);
        const QRect available = shown->screen()->availableGeometry();
        for (const QString &fault : InspectLayout(shown, available))
            m_faults.push_back(name + QStringLiteral(" | ") + fault);
    }

    // Every menu of the window, those of its menu bar, their submenus and its context menus,
    // opened at its corner; not the menu bar's own overflow menu, which the menu bar checks.
    void LookAtMenus(const QString &name, QWidget *owner)
    {
        const QList<QToolButton *> overflows = owner->findChildren<QToolButton *>("qt_menubar_ext_button");
        for (QMenu *menu : owner->findChildren<QMenu *>()) {
            const auto overflow = [menu](const QToolButton *more) { return more->menu() == menu; };
            if (menu->actions().isEmpty() || std::any_of(overflows.begin(), overflows.end(), overflow))
                continue;
            menu->popup(owner->mapToGlobal(QPoint(0, 0)));
            Look(QStringLiteral("%1, menu %2").arg(name, menu->objectName()), menu);
            menu->hide();
        }
    }

    // The main window's page as it stands now. On a screen of 1024 x 768 the pages fit the window
    // without scrolling; only a smaller screen makes them scroll.
    void LookAtMainWindow(const QString &name)
    {
        Look(name, window.get());
        if (window->screen()->availableGeometry().size() != QSize(1024, 768))
            return;
        auto *pages = Child<QScrollArea>("sbPages");
        for (const QScrollBar *bar : {pages->horizontalScrollBar(), pages->verticalScrollBar()})
            if (bar->isVisible())
                m_faults.push_back(name +
                                   QStringLiteral(" | the page scrolls, %1 pixels more than the window holds")
                                       .arg(bar->maximum()));
    }

    // Looks at the first window of the type that shows, then hands it to the step, which answers
    // or closes it; modal windows shown by the step are looked at by the steps it sets.
    template <typename T> void When(const QString &name, std::function<void(T &)> step)
    {
        auto *poll = new QTimer;
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, [this, poll, name, step] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *form = qobject_cast<T *>(w); form && form->isVisible()) {
                    poll->stop();
                    poll->deleteLater();
                    m_pending.erase(name);
                    Look(name, form);
                    step(*form);
                    return;
                }
        });
        m_pending[name] = poll;
        poll->start();
    }

    // Opens the modal window of the type with the action, looks at it, runs the step on it and
    // closes it.
    template <typename T>
    void Modal(const QString &name, const std::function<void()> &open, std::function<void(T &)> step = {})
    {
        When<T>(name, [step](T &form) {
            if (step)
                step(form);
            if (form.isVisible())
                form.reject();
        });
        open();
        Settle();
        Missed(name);
    }

    // A window that was waited for and never showed.
    void Missed(const QString &name)
    {
        if (const auto it = m_pending.find(name); it != m_pending.end()) {
            ADD_FAILURE() << name.toStdString() << " did not show";
            delete it->second;
            m_pending.erase(it);
        }
    }

    // Fails the test with every fault found, a line each.
    void ExpectNoFaults() const
    {
        QString faults;
        for (const QString &fault : m_faults)
            faults += fault + QLatin1Char('\n');
        EXPECT_TRUE(m_faults.empty()) << m_faults.size() << " faults:\n" << faults.toStdString();
    }
    void ForgetFaults() { m_faults.clear(); }
    const std::vector<std::pair<QMessageBox::Icon, QString>> &MessageBoxes() const { return m_shownBoxes; }

    TTempHome home;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TfMain> window;

private:
    void AnswerMessageBoxes()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(w);
                box && box->isVisible() && !m_answered.contains(box)) {
                m_answered << box;
                m_shownBoxes.emplace_back(box->icon(), box->text());
                Look(QStringLiteral("message box \"%1\"").arg(box->text().left(40)), box);
                QTimer::singleShot(0, box, [box] {
                    if (QAbstractButton *no = box->button(QMessageBox::No))
                        no->click();
                    else
                        box->accept();
                });
            }
    }

    // A port on which nothing listens: commands to the display fail at once.
    class TClosedPort
    {
    public:
        TClosedPort() : m_sim(std::make_unique<TDisplaySimulator>()), m_port(m_sim->Port()) { m_sim.reset(); }
        uint16_t Port() const { return m_port; }

    private:
        std::unique_ptr<TDisplaySimulator> m_sim;
        uint16_t m_port;
    };

    TClosedPort m_closedPort;
    std::shared_ptr<IMessagePresenter> m_previousPresenter;
    std::shared_ptr<IFileDialogPresenter> m_previousFileDialogs;
    QTimer m_boxes;
    QList<QPointer<QMessageBox>> m_answered;
    std::map<QString, QTimer *> m_pending;
    std::vector<QString> m_faults;
    std::vector<std::pair<QMessageBox::Icon, QString>> m_shownBoxes;
};

// A sending window starts its command at once and is closed as the operator closes it once the
// command has failed or succeeded.
void FinishSending(TfSending &sending)
{
    if (auto *timer = sending.findChild<QTimer *>("Timer"); timer && timer->isActive())
        timer->start(0);
    SpinUntil([&] { return !sending.IsSending() && sending.findChild<QWidget *>("pClosing")->isVisible(); },
              20000);
}

void ClickTile(TLayoutSession &s, const QString &name)
{
    auto *tile = s.window->findChild<TfrmEffect *>(name);
    ASSERT_TRUE(tile) << name.toStdString();
    QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
}

// The help window, opened by a help action, looked at and closed.
void LookAtHelp(TLayoutSession &s)
{
    Settle();
    if (TfHelp *help = DM->HelpWindow.Made() ? &*DM->HelpWindow : nullptr; help && help->isVisible()) {
        s.Look("help", help);
        help->hide();
    } else {
        ADD_FAILURE() << "the help window did not show";
    }
}

// What decides how the effect editor looks for an effect: its sources, the text's background
// tab and its settings with their captions.
QString EditorLook(const TEffect &effect)
{
    QString look = QStringLiteral("%1 %2").arg(effect.ContentMask).arg(HasTextBackground(effect.Id));
    for (const auto &[key, setting] : effect.Settings)
        look += QStringLiteral(" %1:%2:%3")
                    .arg(QString::fromStdString(key))
                    .arg(int(setting.Kind))
                    .arg(setting.Caption);
    return look;
}

// Adds the look; true when it was there already.
bool Contains(QSet<QString> &looks, const QString &look)
{
    const bool known = looks.contains(look);
    looks.insert(look);
    return known;
}

struct TWindowEntry
{
    const char *Name;
    std::function<void(TLayoutSession &)> Open;
};

// How each page of the main window is shown, and the windows the program keeps once they are
// opened; these live on through a language switch. Each entry leaves the program as it found it.
const std::vector<TWindowEntry> &MainWindowPages()
{
    static const std::vector<TWindowEntry> pages = {
        {"main window, edit", [](TLayoutSession &s) { s.LookAtMainWindow("main window, edit"); }},
        {"main window, menus", [](TLayoutSession &s) { s.LookAtMenus("main window", s.window.get()); }},
        {"main window, preview",
         [](TLayoutSession &s) {
             s.Child<QTreeWidget>("lvSpots")->topLevelItem(0)->setSelected(true);
             s.Action("acPreview")->trigger();
             s.LookAtMainWindow("main window, preview");
             s.Action("acEdit")->trigger();
         }},
        {"main window, effect editor",
         [](TLayoutSession &s) {
             // Every look of the editor, with its sources and settings, in the first variant's
             // editor of one of the effects that have that look.
             const std::vector<TEffect> &effects = DM->Generator->Effects;
             QSet<QString> looks;
             for (size_t e = 0; e < effects.size(); ++e) {
                 if (effects[e].Id == eefManyLines || Contains(looks, EditorLook(effects[e])))
                     continue;
                 const QString name = QStringLiteral("effect editor, %1").arg(effects[e].Key);
                 ClickTile(s, CatalogueTileName(int(e), 0));
                 Settle();
                 s.LookAtMainWindow(name);
                 for (const char *source : {"rbImage", "rbSWF", "rbMovie"})
                     if (auto *button = s.Child<QRadioButton>(source);
                         button->isVisible() && !button->isChecked()) {
                         button->click();
                         s.LookAtMainWindow(name + " " + source);
                     }
                 s.Action("acInsertFramesCancel")->trigger();
                 Settle();
             }
         }},
        {"picture dialog",
         [](TLayoutSession &s) {
             // The picture of a two-picture effect, chosen by a click on its path.
             const std::vector<TEffect> &effects = DM->Generator->Effects;
             const auto twoPictures = std::find_if(effects.begin(), effects.end(), [](const TEffect &effect) {
                 return FirstSource(effect.ContentMask) == eckTwoPictures;
             });
             ASSERT_NE(twoPictures, effects.end());
             ClickTile(s, CatalogueTileName(int(twoPictures - effects.begin()), 0));
             Settle();
             QWidget *path = s.Child("tbTwoPictures1")->findChild<QWidget *>("lbPath");
             ASSERT_TRUE(path);
             s.Modal<QFileDialog>("picture dialog", [&] {
                 QTest::mouseClick(path, Qt::LeftButton, {}, path->rect().center());
             });
             s.Action("acInsertFramesCancel")->trigger();
         }},
        {"help",
         [](TLayoutSession &s) {
             // The main window's help opens the manual; the help window is opened by the dialogs.
             s.Modal<TfDisplayList>(
                 "display list, for its help", [&] { s.Action("acDisplays")->trigger(); },
                 [&](TfDisplayList &list) {
                     list.findChild<QAction *>("acHelp")->trigger();
                     LookAtHelp(s);
                 });
         }},
        {"main window, sending",
         [](TLayoutSession &s) {
             s.Action("acSend")->trigger();
             s.LookAtMainWindow("main window, sending");
             s.Action("acEdit")->trigger();
         }},
        {"main window, instant",
         [](TLayoutSession &s) {
             s.Action("acInstant")->trigger();
             s.LookAtMainWindow("main window, instant");
             s.Action("acEdit")->trigger();
         }},
    };
    return pages;
}

// How each other window of the program is opened, from the main window, as the operator opens
// it; each entry leaves the program as it found it.
const std::vector<TWindowEntry> &Dialogs()
{
    static const std::vector<TWindowEntry> windows = {
        {"about",
         [](TLayoutSession &s) { s.Modal<TFAbout>("about", [&] { s.Action("acAbout")->trigger(); }); }},
        {"composition settings",
         [](TLayoutSession &s) {
             // With frames in the composition the settings are asked for first.
             s.Modal<TfQuestion>(
                 "composition settings question", [&] { s.Action("acCompoSettings")->trigger(); },
                 [&](TfQuestion &question) {
                     s.When<TfCompoSetting>("composition settings",
                                            [](TfCompoSetting &settings) { settings.reject(); });
                     question.accept();
                 });
             s.Missed("composition settings");
         }},
        {"spot",
         [](TLayoutSession &s) {
             auto *spots = s.Child<QTreeWidget>("lvSpots");
             spots->setCurrentItem(spots->topLevelItem(0));
             // The spot's fields and the spot list differ by the composition's mode.
             for (const char *mode : {"acModeWeek", "acModeDay", "acModeAuto"}) {
                 s.Action(mode)->trigger();
                 const QPoint row = spots->visualItemRect(spots->topLevelItem(0)).center();
                 s.Modal<TfSpotEdit>(QStringLiteral("spot, %1").arg(mode), [&] {
                     QTest::mouseClick(spots->viewport(), Qt::LeftButton, {}, row);
                     QTest::mouseDClick(spots->viewport(), Qt::LeftButton, {}, row);
                     QTest::mouseRelease(spots->viewport(), Qt::LeftButton, {}, row);
                 });
                 s.Modal<TfSpotList>(QStringLiteral("spot list, %1").arg(mode),
                                     [&] { s.Action("acSpotList")->trigger(); });
             }
         }},
        {"frame time",
         [](TLayoutSession &s) {
             s.Action("acSelectAllFrames")->trigger();
             s.Modal<TfFrameTime>("frame time", [&] { s.Action("acSetFrameTime")->trigger(); });
         }},
        {"special frames",
         [](TLayoutSession &s) {
             for (const char *tile : {"FRMES01", "FRMES02", "FRMES03", "FRMES04"})
                 s.Modal<TfSpecialFrameSimple>(QStringLiteral("special frame %1").arg(tile),
                                               [&] { ClickTile(s, tile); });
             s.Modal<TfSpecialFrameAdvanced>("advanced special frame", [&] { ClickTile(s, "FRMES05"); });
         }},
        {"many lines",
         [](TLayoutSession &s) {
             const std::vector<TEffect> &effects = DM->Generator->Effects;
             for (size_t e = 0; e < effects.size(); ++e)
                 if (effects[e].Id == eefManyLines)
                     s.Modal<TfManyLines>("many lines", [&] { ClickTile(s, CatalogueTileName(int(e), 0)); });
         }},
        {"memory estimate",
         [](TLayoutSession &s) {
             // Without an address the card size is asked for; the estimate then shows its chart.
             DM->Displays[0].IP.clear();
             s.Modal<TfEstMemAmount>(
                 "memory estimate", [&] { s.Action("acEstMemAmount")->trigger(); },
                 [&](TfEstMemAmount &estimate) {
                     s.When<TfGetCardSize>("card size", [](TfGetCardSize &chooser) { chooser.accept(); });
                     auto *displays = estimate.findChild<QTreeWidget *>("lvDisplays");
                     displays->setCurrentItem(displays->topLevelItem(0));
                     estimate.findChild<QAction *>("acEstimate")->trigger();
                     SpinUntil([&] { return estimate.findChild<QAction *>("acEstimate")->isEnabled(); });
                     s.Missed("card size");
                     s.Look("memory estimate with its chart", &estimate);
                 });
             DM->Displays[0].IP = QStringLiteral("127.0.0.1");
         }},
        {"file dialogs",
         [](TLayoutSession &s) {
             s.Modal<QFileDialog>("open composition dialog", [&] { s.Action("acOpen")->trigger(); });
             s.Modal<QFileDialog>("save composition dialog", [&] { s.Action("acSaveAs")->trigger(); });
             s.Modal<QFileDialog>("frames export folder dialog", [&] { s.Action("acExport")->trigger(); });
         }},
        {"AVI export",
         [](TLayoutSession &s) {
             TRecordingFileDialogs files;
             files.Answer(s.home.Path() + "/show.avi");
             s.When<QInputDialog>("AVI frame rate", [&](QInputDialog &prompt) {
                 s.When<TfAviCodec>("AVI codec", [](TfAviCodec &codec) { codec.reject(); });
                 prompt.accept();
             });
             s.Action("acExportToAvi")->trigger();
             Settle();
             s.Missed("AVI frame rate");
             s.Missed("AVI codec");
         }},
        {"display list",
         [](TLayoutSession &s) {
             s.Modal<TfDisplayList>(
                 "display list", [&] { s.Action("acDisplays")->trigger(); },
                 [&](TfDisplayList &list) {
                     auto *rows = list.findChild<QTreeWidget *>("lvDisplays");
                     rows->setCurrentItem(rows->topLevelItem(0));
                     const auto action = [&list](const char *name) {
                         return list.findChild<QAction *>(name);
                     };
                     s.Modal<TfDisplayInfo>("display data", [&] { action("acDisplayData")->trigger(); });
                     s.Modal<TfDisplaysKindAndSize>("display kind and size",
                                                    [&] { action("acSize")->trigger(); });
                     s.Modal<TfDisplayAdresses>(
                         "addressing", [&] { action("acAddress")->trigger(); },
                         [&](TfDisplayAdresses &addressing) {
                             s.Modal<QFileDialog>("addresses import dialog", [&] {
                                 addressing.findChild<QAction *>("acImport")->trigger();
                             });
                         });
                     s.Modal<TfDisplayBrightness>(
                         "brightness", [&] { action("acBrightness")->trigger(); },
                         [&](TfDisplayBrightness &brightness) {
                             s.Modal<TfDisplayBrightnessSensor>("brightness sensor", [&] {
                                 brightness.findChild<QAction *>("acSetBrightnessSensor")->trigger();
                             });
                         });
                     s.Modal<TfDisplaysCreator>("new display wizard",
                                                [&] { action("acCreator")->trigger(); });
                     s.Modal<TfExpImpDisplays>("export displays", [&] { action("acExport")->trigger(); });
                     s.Modal<QFileDialog>("import displays dialog", [&] { action("acImport")->trigger(); });
                     s.LookAtMenus("display list", &list);
                     s.Modal<TfSetDateTime>("date and time", [&] { action("acSetDateTime")->trigger(); });
                     s.Modal<TfNetSettings>("network settings", [&] { action("acIPSet")->trigger(); });
                     list.SetSearchSetUp([](TDeviceSearch &search) {
                         search.QueryAddress = QStringLiteral("127.0.0.1");
                         search.QueryPort = 9;
                     });
                     s.Modal<TfAutoFillDisplays>("device search",
                                                 [&] { action("acFindDevices")->trigger(); });
                     s.Modal<TfSending>(
                         "sending window", [&] { action("acDownload")->trigger(); },
                         [&](TfSending &sending) {
                             FinishSending(sending);
                             s.Look("sending window, failed", &sending);
                         });
                     // The failure is told as an error, with its picture.
                     ASSERT_FALSE(s.MessageBoxes().empty());
                     EXPECT_EQ(s.MessageBoxes().back().second, LngMessages[73]);
                     EXPECT_EQ(s.MessageBoxes().back().first, QMessageBox::Critical);
                     action("acHelp")->trigger();
                     LookAtHelp(s);
                 });
         }},
    };
    return windows;
}

struct TLayoutCase
{
    const char *Language;
    // Started in this language, then switched; none: started in the language.
    const char *SwitchedFrom;
};

void PrintTo(const TLayoutCase &c, std::ostream *out)
{
    *out << c.Language;
    if (c.SwitchedFrom)
        *out << " after " << c.SwitchedFrom;
}

class LayoutTest : public testing::TestWithParam<TLayoutCase>
{
};

TEST_P(LayoutTest, EveryWindowFitsTheScreenAndShowsItsTextsWhole)
{
    const TLayoutCase c = GetParam();
    TLayoutSession session(QString::fromLatin1(c.SwitchedFrom ? c.SwitchedFrom : c.Language));
    ASSERT_EQ(session.window->screen()->geometry().size(), QSize(1024, 768));
    if (c.SwitchedFrom) {
        // The pages have been shown in the language switched from; what they show then is that
        // language's case.
        for (const TWindowEntry &entry : MainWindowPages())
            entry.Open(session);
        // Last the editor that the pass after the switch opens first, as an operator edits the
        // same effect before and after a switch: its hidden tabs get their new texts then.
        const std::vector<TEffect> &effects = DM->Generator->Effects;
        const auto first = std::find_if(effects.begin(), effects.end(),
                                        [](const TEffect &effect) { return effect.Id != eefManyLines; });
        ClickTile(session, CatalogueTileName(int(first - effects.begin()), 0));
        Settle();
        session.Action("acInsertFramesCancel")->trigger();
        session.ForgetFaults();
        session.SwitchLanguage(QString::fromLatin1(c.Language));
    }
    for (const auto *entries : {&MainWindowPages(), &Dialogs()})
        for (const TWindowEntry &entry : *entries) {
            SCOPED_TRACE(entry.Name);
            entry.Open(session);
        }
    session.ExpectNoFaults();
}

INSTANTIATE_TEST_SUITE_P(Languages, LayoutTest,
                         testing::Values(TLayoutCase{"EN", nullptr}, TLayoutCase{"PL", nullptr},
                                         TLayoutCase{"FR", nullptr}, TLayoutCase{"IT", nullptr},
                                         TLayoutCase{"EN", "IT"}, TLayoutCase{"PL", "EN"},
                                         TLayoutCase{"FR", "PL"}, TLayoutCase{"IT", "FR"}),
                         [](const testing::TestParamInfo<TLayoutCase> &info) {
                             const TLayoutCase &c = info.param;
                             return c.SwitchedFrom
                                        ? std::string("SwitchedTo") + c.Language + "From" + c.SwitchedFrom
                                        : std::string("StartedIn") + c.Language;
                         });

TEST(SmallScreenLayout, TheMainWindowFitsAScreenSmallerThanItsLeastSize)
{
    QScreen *small = nullptr;
    for (QScreen *screen : QGuiApplication::screens())
        if (screen->name() == QLatin1String("Small"))
            small = screen;
    if (!small)
        GTEST_SKIP() << "the offscreen platform of the test program has the small screen";
    // What a screen of 1000 pixels' height at 150 % is to the program.
    ASSERT_EQ(small->availableGeometry().size(), QSize(1024, 667));
    TLayoutSession session(QStringLiteral("EN"), small);
    ASSERT_EQ(session.window->screen(), small);
    for (const TWindowEntry &entry : MainWindowPages()) {
        SCOPED_TRACE(entry.Name);
        entry.Open(session);
    }
    session.ExpectNoFaults();
}

} // namespace

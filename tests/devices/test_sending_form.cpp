// The sending window against display simulators on 127.0.0.1.

#include "core/Ulngmessages.h"
#include "devices/forms/FR_Sending.h"
#include "tests/devices/SenderTestHelpers.h"
#include "tests/support/TEnglishDM.h"
#include "tests/support/TEventLoop.h"
#include "tests/support/TFormTestHelpers.h"
#include "tests/support/TRecordingPresenter.h"
#include "tests/support/TScreenshot.h"
#include "tests/support/TUploadFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProgressBar>
#include <QTest>
#include <QTimeZone>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>

namespace {

constexpr int Across = 2, Down = 1; // boards
// With two boards across and one down, each 16 by 8, a frame holds 2*16*1*8 = 256 pixels, the 32px
// x 8px grid that the display list shows in SendsOnlyToListedTickedDisplays.
constexpr int Pixels = Across * 16 * Down * 8;

// Unlike SpinUntil, this keeps the event loop running for the whole time whatever happens, so a
// test can show that something did not happen within that time.
void Spin(int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The highest value a bar has shown since the call.
std::shared_ptr<int> TrackPeak(QProgressBar *bar)
{
    auto peak = std::make_shared<int>(0);
    // The bar is the connection's context, so the lambda goes with the bar; the shared pointer
    // keeps the peak readable by the test after this returns. valueChanged fires only on a change,
    // so a bar that never moves leaves the peak at 0.
    QObject::connect(bar, &QProgressBar::valueChanged, bar, [peak](int v) { *peak = std::max(*peak, v); });
    return peak;
}

class SendingFormTest : public testing::Test
{
protected:
    // Every test starts with two spots, "first" and "second", of three frames each on the 2 x 1
    // grid: 2 spots x 3 frames = 6, the maximum the frames bar reaches for one display.
    SendingFormTest()
    {
        SizeComposition(DM->Composition, Across, Down);
        for (const QString &name : {QStringLiteral("first"), QStringLiteral("second")}) {
            DM->Composition.AddSpot();
            DM->Composition.Spots.back().Name = name;
            for (uint32_t i = 0; i < 3; ++i)
                DM->Composition.Spots.back().Frames.push_back(NoiseFrame(Pixels, i));
        }
    }

    TPX5Display Display(const TDisplaySimulator &sim, const QString &name)
    {
        // The display gets the composition's own board grid and the simulator's port, so it
        // matches the composition unless a test changes it.
        TPX5Display display = SimDisplay(sim.Port(), Across, Down);
        display.Name = name;
        return display;
    }

    std::unique_ptr<TfSending> Upload()
    {
        // The window is made for an upload of the composition with no parent; the seams must be
        // set before Start is triggered, and tests that need other seams set them again over
        // these.
        auto form = std::make_unique<TfSending>(nullptr, nullptr, dcComposition);
        form->SetSenderSeams(FastSeams(sleep));
        return form;
    }

    struct TTwoDisplays
    {
        // Members are destroyed in reverse order, so Form goes before both simulators and never
        // outlives the displays it talks to.
        std::unique_ptr<TDisplaySimulator> Faulty, Next;
        std::unique_ptr<TfSending> Form;
        QStringList Console;
    };
    // Uploads, in the language given, to a display with the faults and then to a sound one.
    TTwoDisplays UploadWithFaults(const char *language, const TSimFaults &faults, const QString &name)
    {
        // The language is set before the window is made, so every console line and the failure
        // line come out in it.
        DM->AppSettings.LanguageCode = language;
        EXPECT_TRUE(DM->SetLanguage());
        TSimOptions options;
        options.Faults = faults;
        TTwoDisplays run{
            std::make_unique<TDisplaySimulator>(options), std::make_unique<TDisplaySimulator>(), {}, {}};
        // The faulty display comes first in the list, so the sound one shows whether the upload
        // goes on after the fault.
        DM->Displays = {Display(*run.Faulty, name), Display(*run.Next, "next")};
        // The window lists the displays as it is made.
        run.Form = Upload();
        Child<QAction>(*run.Form, "acStart")->trigger();
        EXPECT_TRUE(SpinUntil([&] { return !run.Form->IsSending(); }));
        // The console is read only after sending has ended, so it holds every line of both
        // displays.
        run.Console = ConsoleTexts(*run.Form);
        return run;
    }

    // A display that takes the connection and then leaves the composition unanswered.
    static TSimOptions StallingOnTheComposition()
    {
        TSimOptions options;
        // With this fault the upload hangs at the composition, which keeps the window sending
        // until it is stopped or destroyed.
        options.Faults.StallCommand = dcComposition;
        return options;
    }
    static bool ReachesTheComposition(const TDisplaySimulator &stalled)
    {
        // The check returns a bool rather than asserting, so each caller decides whether to stop
        // the test with ASSERT_TRUE.
        return SpinUntil([&] {
            const auto events = stalled.State().Events;
            return std::find(events.begin(), events.end(), "7") != events.end();
        });
    }

    TEnglishDM dm;
    // Any message box the window raises is recorded here instead of shown; the first test expects
    // none.
    TRecordingPresenter presenter;
    TFakeSleep sleep;
};

} // namespace

TEST_F(SendingFormTest, UploadsToTwoTickedDisplaysAndFollowsEveryReport)
{
    TDisplaySimulator simA, simB;
    DM->Displays = {Display(simA, "A"), Display(simB, "B")};
    auto form = Upload();
    auto *start = Child<QAction>(*form, "acStart");
    auto *button = Child<QToolButton>(*form, "btnStart");
    // Before any upload the Start button is shown and the Close button is hidden.
    EXPECT_TRUE(button->isVisibleTo(form.get()));
    EXPECT_FALSE(Child<QToolButton>(*form, "btnClose")->isVisibleTo(form.get()));
    EXPECT_EQ(start->text(), "Start");
    // The bars are watched before Start because their values during the upload are gone by the
    // time it ends.
    auto displays = TrackPeak(Child<QProgressBar>(*form, "pbDisplays"));
    auto spots = TrackPeak(Child<QProgressBar>(*form, "pbSpots"));
    auto frames = TrackPeak(Child<QProgressBar>(*form, "pbFrames"));

    start->trigger();
    // Start sets the sending state at once and swaps the button's action to Stop before any event
    // is processed.
    EXPECT_TRUE(form->IsSending());
    EXPECT_EQ(button->defaultAction()->text(), "Stop");
    // ASSERT, since every check below needs the upload to have ended.
    ASSERT_TRUE(SpinUntil([&] { return !form->IsSending(); }));

    EXPECT_EQ(button->defaultAction(), start);
    EXPECT_EQ(button->actions().size(), 1) << "the Stop action would show as a menu";
    EXPECT_TRUE(start->isEnabled());
    EXPECT_EQ(simA.State().Spots.size(), 2u);
    EXPECT_EQ(simB.State().Spots.size(), 2u);
    // Maxima are per display: 2 displays, 2 spots each and 2 x 3 = 6 frames each; the peaks show
    // each bar reached its end.
    EXPECT_EQ(Child<QProgressBar>(*form, "pbDisplays")->maximum(), 2);
    EXPECT_EQ(Child<QProgressBar>(*form, "pbSpots")->maximum(), 2);
    EXPECT_EQ(Child<QProgressBar>(*form, "pbFrames")->maximum(), 6);
    EXPECT_EQ(*displays, 2);
    EXPECT_EQ(*spots, 2);
    EXPECT_EQ(*frames, 6);
    const QStringList console = ConsoleTexts(*form);
    const QString connect = QStringLiteral("Connecting to 127.0.0.1:%1").arg(simA.Port());
    EXPECT_TRUE(console.contains(connect)) << console.join('\n').toStdString();
    // Each spot line appears once per display, so twice for two displays, and one OK per display.
    EXPECT_EQ(console.count("Spot sent: first"), 2);
    EXPECT_EQ(console.count("Spot sent: second"), 2);
    EXPECT_EQ(console.count("OK"), 2);
    EXPECT_FALSE(console.contains("Sending failed"));
    // Start stored the ticks and saved them.
    EXPECT_TRUE(QFile::exists(DM->DisplaysFileName()));
    EXPECT_TRUE(presenter.Messages().empty());
}

TEST_F(SendingFormTest, ADisplayThatCannotBeSentToIsNamedWithTheReason)
{
    TDisplaySimulator simA, simB;
    TPX5Display broken = Display(simA, "A");
    // Boards are counted from zero and stored ports too: Boards[1] with Port 8 is reported as
    // module 2 on port 9, outside the controller's 1 to 8.
    broken.Boards[1].Port = 8;
    DM->Displays = {broken, Display(simB, "B")};
    auto form = Upload();
    Child<QAction>(*form, "acStart")->trigger();
    ASSERT_TRUE(SpinUntil([&] { return !form->IsSending(); }));

    const QStringList console = ConsoleTexts(*form);
    EXPECT_TRUE(console.contains(
        "Module 2 of the display's list is connected to port 9; the controller has ports 1 to 8"))
        << console.join('\n').toStdString();
    // The bad port is found before any connection is made, and B is still sent to, yet the last
    // line reports the failure.
    EXPECT_EQ(simA.State().Connections, 0);
    EXPECT_EQ(simB.State().Spots.size(), 2u);
    EXPECT_EQ(console.last(), "Sending failed");
    // Scrolled to the top so the screenshot shows the refusal line.
    Child<QTreeWidget>(*form, "lvConsole")->scrollToTop();
    SaveScreenshot(form.get(), "sending_refused_display");
}

TEST_F(SendingFormTest, SendsOnlyToListedTickedDisplays)
{
    TDisplaySimulator matching, otherModule, unsetKind, unticked;
    TPX5Display other = Display(otherModule, "other module");
    // Same boards and pixels, another module type: only the filter tells them apart.
    other.BoardType = ebtTVX25;
    TPX5Display noKind = Display(unsetKind, "no kind");
    noKind.DisplayType = edtNone;
    TPX5Display idle = Display(unticked, "idle");
    idle.Checked = false;
    DM->Displays = {Display(matching, "match"), other, noKind, idle};
    auto form = Upload();
    auto *list = Child<QTreeWidget>(*form, "lvDisplays");
    // Of four displays only three are listed; ticking cbShowMatched then hides the one whose
    // module type differs, leaving "match" and "idle".
    EXPECT_EQ(list->topLevelItemCount(), 3); // the display of no kind is never listed
    Child<QCheckBox>(*form, "cbShowMatched")->click();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "match");
    // Row 1 is the unticked "idle" display: 2 x 1 boards of 16 x 8 give 32px x 8px.
    EXPECT_EQ(list->topLevelItem(1)->text(4), "2 x 1 (32px x 8px)");
    EXPECT_EQ(list->topLevelItem(1)->text(5), "TVX30");

    Child<QAction>(*form, "acStart")->trigger();
    ASSERT_TRUE(SpinUntil([&] { return !form->IsSending(); }));

    EXPECT_EQ(matching.State().Spots.size(), 2u);
    EXPECT_EQ(otherModule.State().Connections, 0);
    EXPECT_EQ(unsetKind.State().Connections, 0);
    EXPECT_EQ(unticked.State().Connections, 0);
    // Only the ticked display that matches is counted and sent to; "idle" is listed but unticked,
    // so it gets no connection.
    EXPECT_EQ(Child<QProgressBar>(*form, "pbDisplays")->maximum(), 1);
    // Hidden displays keep their flags.
    EXPECT_TRUE(DM->Displays[1].Checked);
    EXPECT_TRUE(DM->Displays[2].Checked);
    EXPECT_FALSE(DM->Displays[3].Checked);
}

TEST_F(SendingFormTest, TicksTheOnlyListedDisplay)
{
    TDisplaySimulator sim;
    TPX5Display display = Display(sim, "only");
    display.Checked = false;
    DM->Displays = {display};
    auto form = Upload();
    auto *list = Child<QTreeWidget>(*form, "lvDisplays");
    ASSERT_EQ(list->topLevelItemCount(), 1);
    // A single listed display is ticked by the window even though its stored flag was false.
    EXPECT_EQ(list->topLevelItem(0)->checkState(0), Qt::Checked);
}

TEST_F(SendingFormTest, UploadToNoTickedDisplayLeavesTheBarsIdle)
{
    TDisplaySimulator sim;
    // Both entries point at the same simulator, so one connection count covers both.
    DM->Displays = {Display(sim, "one"), Display(sim, "two")};
    auto form = Upload();
    auto *list = Child<QTreeWidget>(*form, "lvDisplays");
    for (int r = 0; r < list->topLevelItemCount(); ++r)
        list->topLevelItem(r)->setCheckState(0, Qt::Unchecked);
    Child<QAction>(*form, "acStart")->trigger();
    ASSERT_TRUE(SpinUntil([&] { return !form->IsSending(); }));
    EXPECT_EQ(sim.State().Connections, 0);
    EXPECT_FALSE(DM->Displays[0].Checked);
    // A range of 0 to 0 would be drawn as a busy bar for ever.
    EXPECT_GT(Child<QProgressBar>(*form, "pbDisplays")->maximum(), 0);
}

TEST_F(SendingFormTest, SingleCommandClosesItselfAfterSuccessOnly)
{
    struct TCase
    {
        std::map<uint8_t, TSimPair> Replies;
        bool Succeeds;
        QString Line;
    };
    // Three cases: no forced replies succeeds; a reset answered with the no-composition pair fails
    // with its text; an unknown pair 170, 171 fails with both numbers shown.
    const TCase cases[] = {
        {{}, true, QString()},
        {{{dcReset, {drNoComposition, drNoComposition}}}, false, "No composition"},
        {{{dcReset, {170, 171}}}, false, "Error: 170, 171"},
    };
    for (const TCase &c : cases) {
        TSimOptions options;
        options.Faults.Replies = c.Replies;
        TDisplaySimulator sim(options);
        // A single command is given its host and port directly instead of taking them from the
        // display list.
        TfSending form(nullptr, nullptr, dcReset);
        form.SetSenderSeams(FastSeams(sleep));
        form.SetHostPort("127.0.0.1", sim.Port());
        EXPECT_FALSE(Child<QWidget>(form, "pClosing")->isVisibleTo(&form));
        QElapsedTimer clock;
        qint64 startedAfter = -1, closedAfter = -1;
        // Timer firing marks the command's start and ClosingTimer the window closing itself; the
        // clock starts just before open().
        QObject::connect(Child<QTimer>(form, "Timer"), &QTimer::timeout,
                         [&] { startedAfter = clock.elapsed(); });
        QObject::connect(Child<QTimer>(form, "ClosingTimer"), &QTimer::timeout,
                         [&] { closedAfter = clock.elapsed(); });
        clock.start();
        form.open();
        // The connection count is part of the condition because before Timer fires the window is
        // not yet sending, which alone would end the wait at once.
        ASSERT_TRUE(SpinUntil([&] { return sim.State().Connections > 0 && !form.IsSending(); }));
        // The command starts by itself at least 500 ms after the window opens, with no Start
        // pressed.
        EXPECT_GE(startedAfter, 500);
        EXPECT_EQ(form.Succeeded, c.Succeeds);
        const QStringList console = ConsoleTexts(form);
        EXPECT_FALSE(console.contains("OK")) << "OK is written for uploads only";
        if (c.Succeeds) {
            EXPECT_TRUE(form.isVisible());
            EXPECT_TRUE(SpinUntil([&] { return !form.isVisible(); }));
            // On success the window stays up at least a second after the start before closing
            // itself.
            EXPECT_GE(closedAfter - startedAfter, 1000);
        } else {
            EXPECT_TRUE(console.contains(c.Line)) << console.join('\n').toStdString();
            // After a failure the window is still open 1500 ms later, with the closing panel
            // shown, and goes only when acClose is triggered.
            Spin(1500);
            EXPECT_TRUE(form.isVisible());
            EXPECT_TRUE(Child<QWidget>(form, "pClosing")->isVisible());
            Child<QAction>(form, "acClose")->trigger();
            EXPECT_FALSE(form.isVisible());
        }
    }
}

TEST_F(SendingFormTest, ASingleCommandsWindowClosesASecondAfterTheAnswerWhileTheDisplayIsWatched)
{
    // From the start of the command to the window's close, against a display that closes at once;
    // the fastest of two each.
    qint64 closes = INT64_MAX, neverCloses = INT64_MAX;
    // Each kind of display runs twice and the faster run is kept, so one slow round on a busy
    // machine does not decide the check.
    for (int round = 0; round < 2; ++round)
        for (bool keepsOpen : {false, true}) {
            TSimOptions options;
            options.Faults.KeepsConnectionsOpen = keepsOpen;
            TDisplaySimulator sim(options);
            TfSending form(nullptr, nullptr, dcReset);
            form.SetSenderSeams(FastSeams(sleep));
            form.SetHostPort("127.0.0.1", sim.Port());
            QElapsedTimer clock;
            // The clock starts when Timer fires, so the time measured runs from the command's
            // start to the window's close.
            QObject::connect(Child<QTimer>(form, "Timer"), &QTimer::timeout, [&] { clock.start(); });
            form.open();
            ASSERT_TRUE(SpinUntil([&] { return !form.isVisible(); }, 5000));
            EXPECT_TRUE(form.Succeeded);
            qint64 &fastest = keepsOpen ? neverCloses : closes;
            fastest = std::min(fastest, clock.elapsed());
        }
    // The second the window waits is the one in which the display is watched, not one more.
    EXPECT_LT(neverCloses, closes + 500);
}

TEST_F(SendingFormTest, RefusesToCloseWhileSendingAndStopsOnRequest)
{
    TSimOptions options;
    options.Faults.StallCommand = dcComposition;
    TDisplaySimulator stalled(options), never;
    DM->Displays = {Display(stalled, "stalled"), Display(never, "never")};
    auto form = Upload();
    // These seams let the stall run past the test's waits, so only the Stop below can end the
    // upload.
    form->SetSenderSeams(FastSeams(sleep, 20000));
    // The window is shown so that close() and reject() act on a visible dialog.
    form->show();
    Child<QAction>(*form, "acStart")->trigger();
    ASSERT_TRUE(SpinUntil([&] {
        const auto events = stalled.State().Events;
        return std::find(events.begin(), events.end(), "7") != events.end();
    }));

    // While sending, close() returns false and reject() leaves the window open.
    EXPECT_FALSE(form->close());
    form->reject();
    EXPECT_TRUE(form->isVisible());

    auto *stop = Child<QAction>(*form, "acStop");
    stop->trigger();
    // Stop is disabled as soon as it is triggered and stays so until the sender has ended.
    EXPECT_FALSE(stop->isEnabled());
    ASSERT_TRUE(SpinUntil([&] { return !form->IsSending(); }, 5000));
    EXPECT_EQ(Child<QToolButton>(*form, "btnStart")->defaultAction(), Child<QAction>(*form, "acStart"));
    // The stopped upload never moves on to the second display.
    EXPECT_EQ(never.State().Connections, 0);
    EXPECT_TRUE(form->close());
}

// Stop pressed from the keyboard: its button is disabled until the sender has ended, then it is
// Start again and has the focus back, so the next key acts on it and not on the next button.
TEST_F(SendingFormTest, StopPressedByKeyHasItsButtonFocusedAgainWhenTheSendEnds)
{
    TDisplaySimulator stalled(StallingOnTheComposition());
    DM->Displays = {Display(stalled, "stalled")};
    auto form = Upload();
    form->SetSenderSeams(FastSeams(sleep, 20000));
    form->show();
    auto *button = Child<QToolButton>(*form, "btnStart");
    button->setFocus();
    // Space on the focused button triggers its current action: first Start, then Stop once the
    // upload waits at the stalled step.
    QTest::keyClick(button, Qt::Key_Space);
    ASSERT_TRUE(form->IsSending());
    ASSERT_TRUE(ReachesTheComposition(stalled));
    EXPECT_EQ(button->defaultAction(), Child<QAction>(*form, "acStop"));
    QTest::keyClick(button, Qt::Key_Space);
    // The whole button is disabled while the stop takes effect, not only the Stop action.
    EXPECT_FALSE(button->isEnabled());
    ASSERT_TRUE(SpinUntil([&] { return !form->IsSending(); }, 5000));
    EXPECT_EQ(button->defaultAction(), Child<QAction>(*form, "acStart"));
    // Focus is back on the button once it holds Start again.
    EXPECT_EQ(form->focusWidget(), button);
}

TEST_F(SendingFormTest, DestroyedWhileSendingEndsTheSenderFirst)
{
    TSimOptions options;
    options.Faults.StallCommand = dcComposition;
    TDisplaySimulator stalled(options);
    DM->Displays = {Display(stalled, "stalled")};
    auto form = Upload();
    // The stall outlasts the test: only a stop request ends the upload in time.
    TSenderSeams seams = FastSeams(sleep, 20000);
    // Shared and atomic because it is written inside the callback the transport calls and read by
    // the test afterwards.
    auto stopSeen = std::make_shared<std::atomic<bool>>(false);
    // Wraps the seams' transport maker so every stop check passes through, records any that
    // returned true, and hands the answer on unchanged.
    seams.MakeTransport = [make = seams.MakeTransport, stopSeen](std::function<bool()> stopRequested) {
        return make([stopRequested, stopSeen] {
            const bool stop = stopRequested();
            if (stop)
                *stopSeen = true;
            return stop;
        });
    };
    form->SetSenderSeams(seams);
    bool endReported = false;
    // SendingChanged(false) marks the sender's end; it must come before the window is gone.
    QObject::connect(form.get(), &TfSending::SendingChanged, [&](bool sending) { endReported = !sending; });
    Child<QAction>(*form, "acStart")->trigger();
    ASSERT_TRUE(SpinUntil([&] { return stalled.State().Connections > 0; }));
    // Destroying the window mid-upload must stop the sender and wait for it, all within reset().
    form.reset();
    EXPECT_TRUE(endReported) << "the sender's end reaches the window before the window goes";
    EXPECT_TRUE(*stopSeen) << "the window asks the sender to stop rather than waiting out the stall";
    // Ended from the program's side: an orderly close, or a reset when the close found bytes of
    // the display's still unread, as a busy machine's timing may have it.
    const auto endings = Endings(stalled);
    // The display saw exactly one ending of its single connection.
    ASSERT_EQ(endings.size(), 1u);
    EXPECT_TRUE(endings[0] == "closed" || endings[0] == "reset") << endings[0].toStdString();
    // Objects queued for deferred deletion during the teardown are deleted here, while the test is
    // still running.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(SendingFormTest, ConsoleRowsAndReplyCodes)
{
    // No display or simulator is needed: lines and codes are fed to the console directly.
    TfSending form(nullptr, nullptr, dcInfo);
    // A multi-line message becomes one row, its CRLF breaks joined with "; ".
    form.AddConsoleLine("one\r\ntwo\r\nthree", ckError);
    form.AddConsoleLine("plain", ckNormal);
    // An OK code sets Succeeded; a known code shows its text and an unknown one shows as "Error: "
    // with its number.
    form.ShowReplyCode(drOk);
    EXPECT_TRUE(form.Succeeded);
    form.ShowReplyCode(drNoFonts);
    form.ShowReplyCode(99);
    EXPECT_EQ(ConsoleTexts(form), QStringList({"one; two; three", "plain", "No fonts", "Error: 99"}));

    auto *console = Child<QTreeWidget>(form, "lvConsole");
    const QTreeWidgetItem *error = console->topLevelItem(0);
    // Only rows of a kind other than normal carry their kind in UserRole; an error row is also
    // drawn red and has an icon.
    EXPECT_EQ(error->data(0, Qt::UserRole).toInt(), int(ckError));
    EXPECT_EQ(error->foreground(1).color(), QColor(Qt::red));
    EXPECT_FALSE(console->topLevelItem(1)->data(0, Qt::UserRole).isValid());
    EXPECT_FALSE(error->icon(0).isNull());
    // The locale's long time format would add the time zone's name.
    const QString zone = QTimeZone::systemTimeZone().abbreviation(QDateTime::currentDateTime());
    if (!zone.isEmpty()) {
        EXPECT_FALSE(error->text(0).contains(zone)) << error->text(0).toStdString();
    }

    Child<QAction>(form, "acCopyToClipboard")->trigger();
    const QString copied = QGuiApplication::clipboard()->text();
    // Each of the four rows is followed by a blank line, and each row starts with its time column,
    // a space and the message.
    EXPECT_EQ(copied.count("\n\n"), 4);
    EXPECT_TRUE(copied.startsWith(error->text(0) + " one; two; three\n\n"));
}

TEST_F(SendingFormTest, ApplyLanguageRewritesTheDisplayRows)
{
    TDisplaySimulator sim;
    DM->Displays = {Display(sim, "one")};
    auto form = Upload();
    // The row item is kept across ApplyLanguage, which rewrites texts in the existing rows rather
    // than making new ones.
    auto *row = Child<QTreeWidget>(*form, "lvDisplays")->topLevelItem(0);
    const QString english = row->text(3);
    DM->AppSettings.LanguageCode = "PL";
    ASSERT_TRUE(DM->SetLanguage());
    form->ApplyLanguage();
    EXPECT_EQ(row->text(3), QString::fromUtf8("prostokąt - jednostronny"));
    EXPECT_NE(row->text(3), english);
    EXPECT_EQ(Child<QAction>(*form, "acCopyToClipboard")->text(), "Kopiuj do schowka");
    EXPECT_EQ(Child<QAction>(*form, "acStop")->text(), "Przerwij");
}

TEST_F(SendingFormTest, ADisplayThatSendsWhatItWasNotAskedForIsNamedInEveryLanguage)
{
    struct TCase
    {
        const char *Language;
        uint8_t After; // the reply the bytes come with; 0: the pair after a spot's frames
        QString Unasked;
        QString Failed; // empty: the upload goes on after a resumption
    };
    const TCase cases[] = {
        {"EN", dcComposition, "The display sent data it was not asked for", "Sending failed"},
        {"PL", dcComposition, QString::fromUtf8("Wyświetlacz wysłał dane, o które go nie proszono"),
         QString::fromUtf8("Wysyłanie nie powiodło się")},
        {"FR", dcComposition,
         QString::fromUtf8("L'écran a envoyé des données qui ne lui ont pas été demandées"),
         QString::fromUtf8("Échec de l'envoi")},
        {"IT", dcComposition, "Il display ha inviato dati che non gli erano stati richiesti",
         "Invio non riuscito"},
        {"EN", 0, "The display sent data it was not asked for", {}},
    };
    for (const TCase &c : cases) {
        // The trace shows language and After, so a failing case can be told apart from the other
        // English one.
        SCOPED_TRACE(c.Language + std::to_string(c.After));
        TSimFaults faults;
        // Forty extra bytes are sent with the reply named by After, bytes the upload never asked
        // for.
        faults.Extras = {{c.After, 0, QByteArray(40, char(drOk))}};
        const TTwoDisplays run = UploadWithFaults(c.Language, faults, "talkative");

        const QStringList &console = run.Console;
        EXPECT_EQ(console.count(c.Unasked), 1) << console.join('\n').toStdString();
        EXPECT_EQ(run.Next->State().Spots.size(), 2u);
        if (c.Failed.isEmpty()) {
            EXPECT_EQ(console.filter(QRegularExpression("^Spot sent: ")).size(), 4);
            // With After 0 the upload resumes: the faulty display takes 3 connections and both
            // displays get both spots, 4 spot lines in all.
            EXPECT_EQ(run.Faulty->State().Connections, 3);
            EXPECT_FALSE(console.contains("Sending failed"));
        } else {
            // Nothing more is sent to a display whose replies can no longer be told apart.
            EXPECT_EQ(run.Faulty->State().Events, (std::vector<QString>{"hello", "7"}));
            EXPECT_EQ(console.last(), c.Failed);
        }
    }
}

TEST_F(SendingFormTest, ADisplayThatDoesNotConfirmTheUploadIsNamedInEveryLanguage)
{
    struct TCase
    {
        const char *Language;
        QString Unconfirmed;
    };
    const TCase cases[] = {
        {"EN", "The display did not confirm the upload: it reports it as only partly uploaded (0 frames of "
               "spot 2)"},
        {"PL",
         QString::fromUtf8("Wyświetlacz nie potwierdził wysłania: zgłasza kompozycję wysłaną tylko częściowo "
                           "(0 klatek spotu 2)")},
        {"FR",
         QString::fromUtf8("L'écran n'a pas confirmé l'envoi : il indique une composition envoyée en partie "
                           "seulement (0 images du spot 2)")},
        {"IT", "Il display non ha confermato l'invio: riferisce una composizione inviata solo in parte (0 "
               "fotogrammi dello spot 2)"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Language);
        // The second spot's header is answered twice, the second time late, and the connection is
        // reset before any of its frames arrived whole: the late answer passed for the pair after
        // the frames.
        TSimFaults faults;
        // The first field names the reply the extra pair follows; the reset entry cuts the
        // connection as the comment above describes.
        faults.Extras = {{dcSpot, 1, QByteArray(2, char(drOk)), 100}};
        faults.Resets = {{1, 0, 100, 400}};
        const TTwoDisplays run = UploadWithFaults(c.Language, faults, "partial");

        EXPECT_EQ(run.Console.count(c.Unconfirmed), 1) << run.Console.join('\n').toStdString();
        EXPECT_EQ(run.Next->State().Spots.size(), 2u);
        // The last line is compared with a message-table entry, so the check holds in each
        // language.
        EXPECT_EQ(run.Console.last(), LngMessages[274]);
        auto *lines = Child<QTreeWidget>(*run.Form, "lvConsole");
        // The unconfirmed line is scrolled to the top so each language's screenshot shows it.
        for (QTreeWidgetItem *line : lines->findItems(c.Unconfirmed, Qt::MatchExactly, 1))
            lines->scrollToItem(line, QAbstractItemView::PositionAtTop);
        SaveScreenshot(run.Form.get(), QStringLiteral("sending_unconfirmed_%1").arg(c.Language));
    }
}

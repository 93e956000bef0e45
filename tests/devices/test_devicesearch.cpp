// The device search against display simulators on 127.0.0.1: the query, the check of each
// answer, the downloads through the sending window and the list of finds.

#include "core/Uglobaldefs.h"
#include "devices/forms/FR_AutoFillDisplays.h"
#include "devices/forms/FR_Sending.h"
#include "tests/devices/SenderTestHelpers.h"
#include "tests/support/TEnglishDM.h"
#include "tests/support/TEventLoop.h"
#include "tests/support/TFormTestHelpers.h"
#include "tests/support/TModalWatcher.h"
#include "tests/support/TRecordingPresenter.h"
#include "tests/support/TScreenshot.h"
#include "tests/support/TUploadFixture.h"

#include <QAction>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// The test display is two boards across and one down. Its rows later report 32px by 8px, so each
// board here is 16 by 8 pixels.
constexpr int Across = 2, Down = 1;

// A small composition uploaded whole, so that the display reports a complete upload.
void UploadComposition(const TDisplaySimulator &sim)
{
    TComposition composition;
    SizeComposition(composition, Across, Down);
    composition.AddSpot();
    // One frame of Across × 16 × Down × 8 = 256 pixels, one for each pixel of the 32 × 8 display.
    composition.Spots[0].Frames.push_back(FlatFrame(Across * 16 * Down * 8, 1, 2, 3));
    const std::vector<TPX5Display> displays = {SimDisplay(sim.Port(), Across, Down)};
    TRecordingSenderReport report;
    TFakeSleep sleep;
    std::vector<uint8_t> buffer;
    // The sender works through the composition for the single simulated display while
    // RunUntilFinished processes events; the fake sleep reaches it through FastSeams.
    new TDataSender(&report, &composition, nullptr, &buffer, 0, QString(), dcComposition, &displays,
                    FastSeams(sleep));
    ASSERT_TRUE(report.RunUntilFinished());
    EXPECT_EQ(report.Count("Status 11 1"), 0) << "the upload failed";
}

std::vector<uint8_t> ConfigOf(const TPX5Display &display)
{
    std::vector<uint8_t> block;
    // Fails the calling test if the display cannot build its block; SetConfig then gives this
    // block to the simulator to answer with.
    EXPECT_EQ(display.BuildConfigBlock(block), ercSuccess);
    return block;
}

class DeviceSearchTest : public testing::Test
{
protected:
    // Opening the form sends the query to the simulator's UDP port on loopback at once, as the
    // unsendable-query test shows.
    std::unique_ptr<TfAutoFillDisplays> Search(const TDisplaySimulator &sim, int readMs = 8000)
    {
        auto form = std::make_unique<TfAutoFillDisplays>(nullptr);
        // readMs goes to the sender seams; the stalled-download case passes 300 here so that its
        // download gives up in time.
        form->SetSenderSeams(FastSeams(sleep, readMs));
        TDeviceSearch &search = form->DeviceSearch();
        search.QueryAddress = QStringLiteral("127.0.0.1");
        search.QueryPort = sim.Udp().Port();
        // A loaded machine must not fail a check.
        search.ProbeTimeouts = {5000, 5000, 5000};
        form->resize(900, 300);
        form->open();
        return form;
    }

    static QTreeWidget *List(TfAutoFillDisplays &form) { return Child<QTreeWidget>(form, "lvDisplays"); }
    static QAction *Find(TfAutoFillDisplays &form) { return Child<QAction>(form, "acStart"); }
    // Until every answer has been handled: Find is offered again and no check is in hand.
    static bool FoundRows(TfAutoFillDisplays &form, int rows)
    {
        return SpinUntil([&] { return List(form)->topLevelItemCount() == rows && Find(form)->isEnabled(); });
    }

    TEnglishDM dm;
    TRecordingPresenter presenter;
    TFakeSleep sleep;
    // Sending windows start at once and close at once after a success; one that failed is
    // closed as the operator would close it.
    TModalWatcher<TfSending> sending{[](TfSending &window) {
        // Restarting an active timer with 0 ms makes it fire on the next pass of the event loop
        // instead of after its delay.
        for (const char *name : {"Timer", "ClosingTimer"})
            if (auto *timer = Child<QTimer>(window, name); timer->isActive())
                timer->start(0);
        // A window that is still sending, or whose closing panel is not shown, is left for a later
        // look. The lambda returns true only after it has closed a finished window.
        if (window.IsSending() || !Child<QWidget>(window, "pClosing")->isVisible())
            return false;
        window.close();
        return true;
    }};
};

} // namespace

TEST_F(DeviceSearchTest, EachAnswerBecomesARowWithWhatItsDisplayHolds)
{
    struct TCase
    {
        const char *Name;
        bool ValidConfig;
        bool Uploaded;
        bool StallDownload;
        QString Status;
        QColor Color;
    };
    // Each case sets how the simulator is prepared and what status text and colour its row must
    // show. A missing composition shows dark red. A missing configuration shows red, whether the
    // block does not read or its download goes unanswered.
    const TCase cases[] = {
        {"configuration and composition", true, true, false, "OK", Qt::black},
        {"nothing uploaded", true, false, false, "No composition", QColor(128, 0, 0)},
        {"a block that does not read", false, false, false, "No configuration", Qt::red},
        {"download not answered", true, false, true, "No configuration", Qt::red},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TSimOptions options;
        // The simulator never answers the configuration download, and Search passes 300 so that
        // the wait ends quickly.
        if (c.StallDownload)
            options.Faults.StallCommand = dcDownloadConfig;
        TDisplaySimulator sim(options);
        const TPX5Display original = SimDisplay(sim.Port(), Across, Down);
        if (c.ValidConfig)
            sim.SetConfig(ConfigOf(original));
        if (c.Uploaded)
            UploadComposition(sim);
        // Events logged by the upload are left out, so the count below sees only those the search
        // caused.
        const size_t eventsBefore = sim.State().Events.size();

        auto form = Search(sim, c.StallDownload ? 300 : 8000);
        ASSERT_TRUE(FoundRows(*form, 1));
        const QTreeWidgetItem *row = List(*form)->topLevelItem(0);
        EXPECT_EQ(row->text(0), "Display");
        EXPECT_EQ(row->checkState(0), Qt::Checked);
        EXPECT_EQ(row->text(1), "127.0.0.1");
        EXPECT_EQ(row->text(2), QString::number(sim.Port()));
        EXPECT_EQ(row->text(3), c.Status);
        EXPECT_EQ(row->foreground(3).color(), c.Color);
        const std::vector<TPX5Display> found = form->TickedDisplays();
        ASSERT_EQ(found.size(), 1u) << "a display without configuration is added as well";
        EXPECT_EQ(found[0].IP, "127.0.0.1");
        EXPECT_EQ(found[0].Port, sim.Port());
        // Without a readable configuration the display keeps defaults: no type, a width of 1 and
        // an empty type column.
        if (c.Status == "No configuration") {
            EXPECT_EQ(row->text(4), "");
            EXPECT_EQ(found[0].DisplayType, edtNone);
            EXPECT_EQ(found[0].Width, 1);
        } else {
            EXPECT_EQ(row->text(4), DisplayTypeName(edtRectangle));
            EXPECT_EQ(row->text(5), "2 x 1 (32px x 8px)");
            EXPECT_EQ(row->text(6), "TVX30");
            EXPECT_EQ(found[0].Boards, original.Boards);
            const auto events = sim.State().Events;
            EXPECT_EQ(std::count(events.begin() + long(eventsBefore), events.end(), "13"), 1)
                << "the state is asked";
        }
        // No case, not even a failed download, shows a message box; a failure shows only in the
        // row.
        EXPECT_TRUE(presenter.Messages().empty());
    }
}

TEST_F(DeviceSearchTest, RejectedAnswersAddNoRowAndOfferFindAgain)
{
    struct TCase
    {
        const char *Name;
        QByteArray Hello;
        QByteArray Identity;
        std::vector<QByteArray> Answers; // empty: the simulator's own answer
        bool Checked;                    // whether the display was reached over TCP
    };
    const QByteArray card = SimRecord(ditCardSize, 1024, 4);
    // The first three cases pass the UDP answer and then fail on the TCP greeting or identity, so
    // the display is reached. The last two are turned away by the answer's port records alone,
    // before any connection is made.
    const TCase cases[] = {
        {"wrong identity", QByteArray("Ok\x02", 3), QByteArray("Xq3W") + QByteArray(19, 'x'), {}, true},
        {"protocol version 1", QByteArray("Ok\x01", 3), QByteArray("Dq3W") + QByteArray(17, 'x'), {}, true},
        {"no greeting", QByteArray("No\x02", 3), QByteArray(), {}, true},
        {"no port record", QByteArray("Ok\x02", 3), QByteArray(), {card + card}, false},
        {"port record runs past the end",
         QByteArray("Ok\x02", 3),
         QByteArray(),
         {card + QByteArray("\x04\xC8\x08\x35", 4)},
         false},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TSimOptions options;
        options.Faults.Hello = c.Hello;
        if (!c.Identity.isEmpty())
            options.Faults.Identity = c.Identity;
        TDisplaySimulator sim(options);
        if (!c.Answers.empty())
            sim.Udp().SetAnswers(c.Answers);
        auto form = Search(sim);
        // Only the answer may offer Find again, not the timer after the query.
        Child<QTimer>(*form, "FindTimer")->stop();
        EXPECT_FALSE(Find(*form)->isEnabled());
        ASSERT_TRUE(FoundRows(*form, 0));
        // One query and no rows: the rejected answer is neither retried nor listed, and no sending
        // window is opened for it.
        EXPECT_EQ(sim.Udp().Queries(), 1);
        EXPECT_EQ(sim.State().Connections > 0, c.Checked);
        EXPECT_EQ(sending.Handled(), 0);
        EXPECT_TRUE(form->TickedDisplays().empty());
    }
}

TEST_F(DeviceSearchTest, TwoAnswersGiveTwoRowsToRenameAndTick)
{
    TDisplaySimulator sim;
    sim.SetConfig(ConfigOf(SimDisplay(sim.Port(), Across, Down)));
    // The port record second in both answers.
    const QByteArray answer = SimRecord(ditCardSize, 2048, 4) + SimRecord(ditTcpPort, sim.Port(), 2);
    // Two answers from one simulator give two rows for the same display, so both share its boards.
    sim.Udp().SetAnswers({answer, answer});
    auto form = Search(sim);
    ASSERT_TRUE(FoundRows(*form, 2));
    QTreeWidget *list = List(*form);
    // Nothing was uploaded to this simulator, so a row that has a configuration still reports no
    // composition.
    EXPECT_EQ(list->topLevelItem(1)->text(3), "No composition");
    SaveScreenshot(form.get(), "search_two_finds");

    // Editing the first column renames the display that TickedDisplays returns for that row.
    list->topLevelItem(1)->setText(0, "Hall");
    std::vector<TPX5Display> found = form->TickedDisplays();
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].Name, "Display");
    EXPECT_EQ(found[1].Name, "Hall");
    EXPECT_EQ(found[0].Boards, found[1].Boards);

    Child<QAction>(*form, "acUnselectAll")->trigger();
    EXPECT_TRUE(form->TickedDisplays().empty());
    // With only row 1 ticked, inverting leaves only row 0 ticked, the one still named Display.
    list->topLevelItem(1)->setCheckState(0, Qt::Checked);
    Child<QAction>(*form, "acInvertSelection")->trigger();
    ASSERT_EQ(form->TickedDisplays().size(), 1u);
    EXPECT_EQ(form->TickedDisplays()[0].Name, "Display");
    Child<QAction>(*form, "acSelectAll")->trigger();
    EXPECT_EQ(form->TickedDisplays().size(), 2u);

    // Find again starts from an empty list.
    Find(*form)->trigger();
    EXPECT_EQ(list->topLevelItemCount(), 0);
    ASSERT_TRUE(FoundRows(*form, 2));
    EXPECT_EQ(sim.Udp().Queries(), 2);
}

TEST_F(DeviceSearchTest, SilenceLeavesTheListEmptyAndFindIsOfferedAgain)
{
    TDisplaySimulator sim;
    // An empty answer list keeps the simulator silent. Only the 3000 ms FindTimer ends the search,
    // and no TCP connection is ever made.
    sim.Udp().SetAnswers({});
    auto form = Search(sim);
    EXPECT_FALSE(Find(*form)->isEnabled());
    EXPECT_EQ(Child<QTimer>(*form, "FindTimer")->interval(), 3000);
    ASSERT_TRUE(SpinUntil([&] { return Find(*form)->isEnabled(); }));
    EXPECT_EQ(sim.Udp().Queries(), 1);
    EXPECT_EQ(List(*form)->topLevelItemCount(), 0);
    EXPECT_EQ(sim.State().Connections, 0);
}

// Find pressed again from the keyboard: disabled while the search runs, it has the focus back
// when the search ends, so the next Enter searches again and does not confirm the window.
TEST_F(DeviceSearchTest, FindPressedByKeyHasTheFocusAgainWhenTheSearchEnds)
{
    TDisplaySimulator sim;
    sim.Udp().SetAnswers({});
    auto form = Search(sim);
    ASSERT_TRUE(SpinUntil([&] { return Find(*form)->isEnabled(); }));
    auto *button = Child<QPushButton>(*form, "btnStart");
    button->setFocus();
    // Space on the focused button triggers Find, which stays disabled while the second query runs.
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_FALSE(Find(*form)->isEnabled());
    ASSERT_TRUE(SpinUntil([&] { return Find(*form)->isEnabled(); }));
    EXPECT_EQ(sim.Udp().Queries(), 2);
    EXPECT_EQ(form->focusWidget(), button);
}

TEST_F(DeviceSearchTest, AQueryThatCannotBeSentIsReported)
{
    TDisplaySimulator sim;
    TfAutoFillDisplays form(nullptr);
    // With an address the query cannot be sent to, the failure happens inside open. The error
    // message is already there when open returns, and Find is enabled again.
    form.DeviceSearch().QueryAddress = QStringLiteral("no.such.address");
    form.open();
    ASSERT_EQ(presenter.Messages().size(), 1u);
    EXPECT_EQ(presenter.Messages()[0].Kind, eMessageKind::Error);
    EXPECT_TRUE(presenter.Messages()[0].Text.startsWith("The device search query could not be sent"));
    EXPECT_TRUE(Find(form)->isEnabled());
    EXPECT_EQ(sim.Udp().Queries(), 0);
}

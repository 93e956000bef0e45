// Single device commands against the display simulator on 127.0.0.1.

#include "devices/Udevicepayloads.h"
#include "devices/uTConnectionCheck.h"
#include "devices/uTDataSender.h"
#include "tests/devices/SenderTestHelpers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <gtest/gtest.h>

namespace {

struct TCommandRun
{
    TRecordingSenderReport Report;
    std::vector<uint8_t> Send;
    // Buffer for raw answers; its preset size is how many bytes the sender reads, and cases that
    // expect only a reply pair leave it empty.
    std::vector<uint8_t> Receive;
};

// Runs one command to its end against the given port of 127.0.0.1.
void RunCommand(TCommandRun &run, uint16_t port, uint8_t command, int readMs = 8000)
{
    // The fake sleep keeps waits from slowing the test; readMs becomes the sender's read time-out
    // through FastSeams.
    TFakeSleep sleep;
    // The sender is not kept; AStopRequestEndsAWaitForAReply shows it is gone once it has
    // finished, so no owner is needed here.
    new TDataSender(&run.Report, nullptr, &run.Receive, &run.Send, port, "127.0.0.1", command, nullptr,
                    FastSeams(sleep, readMs));
    // An ASSERT in a void helper only returns from the helper, so the calling test goes on and its
    // later checks report what is missing.
    ASSERT_TRUE(run.Report.RunUntilFinished());
}

// Consecutive values wrapping at 256, e.g. Bytes(3, 254) gives 254, 255, 0, so a byte sent to the
// wrong place or in the wrong order changes the comparison.
std::vector<uint8_t> Bytes(size_t count, uint8_t first)
{
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = uint8_t(first + i);
    return bytes;
}

struct TSingleCase
{
    const char *Name;
    uint8_t Command;
    std::vector<uint8_t> Payload;
};

} // namespace

TEST(SenderCommands, EachCommandDeliversItsPayloadAndSucceeds)
{
    std::vector<uint8_t> dateTime;
    // The expected layout is pinned here so that the clock case below sends a payload whose bytes
    // are known.
    ASSERT_TRUE(DateTimePayload(QDateTime(QDate(2016, 3, 9), QTime(13, 45, 30)), dateTime));
    EXPECT_EQ(dateTime, (std::vector<uint8_t>{13, 45, 30, 2, 16, 3, 9}));
    const std::vector<TSingleCase> cases = {
        {"clock", dcSetDateTime, dateTime},
        {"erase", dcErase, ErasePayload()},
        {"addresses of port 3", dcShowAddresses, {3}},
        {"addresses of every port", dcShowAddresses, {ShowAddressesAllPorts}},
        {"reset", dcReset, {}},
        {"network", dcNetSettings,
         NetSettingsPayload({10, 0, 0, 7}, {255, 255, 255, 0}, {10, 0, 0, 1}, 2101)},
    };
    // Each case gets its own simulator so that events and payloads of one command never carry into
    // the next.
    for (const TSingleCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TDisplaySimulator simulator;
        TCommandRun run;
        run.Send = c.Payload;
        RunCommand(run, simulator.Port(), c.Command);
        EXPECT_TRUE(run.Report.Succeeded);
        // filter matches "Reply" anywhere in a line, so this demands exactly one reply line for
        // the whole command.
        EXPECT_EQ(run.Report.Lines.filter("Reply").join(','), "Reply 170");
        EXPECT_EQ(run.Report.Count("Failed 0"), 1);
        const TSimState state = simulator.State();
        // The simulator records the handshake as "hello", then the command by its number.
        EXPECT_EQ(state.Events, (std::vector<QString>{"hello", QString::number(c.Command)}));
        // Reset sends no payload, and at() would throw for a command the simulator stored nothing
        // for.
        if (!c.Payload.empty()) {
            EXPECT_EQ(state.Payloads.at(c.Command), c.Payload);
        }
    }
}

TEST(SenderCommands, RawAnswersAreReadWholeWithoutAReplyPair)
{
    TDisplaySimulator simulator;
    const std::vector<uint8_t> config = Bytes(709, 7);
    simulator.SetConfig(config);
    TCommandRun download;
    // The preset size of 709 is what makes the sender read the whole configuration as raw bytes.
    download.Receive.resize(709);
    RunCommand(download, simulator.Port(), dcDownloadConfig);
    EXPECT_TRUE(download.Report.Succeeded);
    EXPECT_EQ(download.Receive, config);
    EXPECT_EQ(download.Report.Lines.filter("Reply").join(','), "Reply 170");

    TCommandRun info; // no buffer size given: the state answer sizes it
    RunCommand(info, simulator.Port(), dcInfo);
    EXPECT_TRUE(info.Report.Succeeded);
    EXPECT_EQ(info.Receive.size(), 13u);
}

TEST(SenderCommands, ConfigurationIsFollowedByTheFontBlock)
{
    TDisplaySimulator simulator;
    TCommandRun run;
    // 709 configuration bytes followed by 76842 font bytes, 77551 in all, which the sender splits
    // between commands 1 and 3.
    run.Send = Bytes(709 + 76842, 1);
    RunCommand(run, simulator.Port(), dcUploadConfig);
    EXPECT_TRUE(run.Report.Succeeded);
    const TSimState state = simulator.State();
    EXPECT_EQ(state.Events, (std::vector<QString>{"hello", "1", "3"}));
    EXPECT_EQ(state.Payloads.at(1), std::vector<uint8_t>(run.Send.begin(), run.Send.begin() + 709));
    EXPECT_EQ(state.Payloads.at(3), std::vector<uint8_t>(run.Send.begin() + 709, run.Send.end()));
    // The anchored pattern keeps only the two status lines and the replies, proving that each part
    // is announced before its reply.
    EXPECT_EQ(run.Report.Lines.filter(QRegularExpression("^(Status [12]|Reply)")).join(','),
              "Status 1 0,Reply 170,Status 2 0,Reply 170");
}

TEST(SenderCommands, FailureRepliesAreShownAndFailTheCommand)
{
    struct TCase
    {
        const char *Name;
        uint8_t Command;
        uint8_t Replied;
        TSimPair Pair;
        QString Shown;
        std::vector<QString> Events;
    };
    const std::vector<TCase> cases = {
        {"device error", dcReset, dcReset, {209, 209}, "Reply 209", {"hello", "18"}},
        {"unequal pair", dcReset, dcReset, {170, 171}, "ErrorPair 170 171", {"hello", "18"}},
        {"configuration refused: no fonts sent", dcUploadConfig, 1, {207, 207}, "Reply 207", {"hello", "1"}},
        {"fonts refused", dcUploadConfig, 3, {215, 215}, "Reply 215", {"hello", "1", "3"}},
        {"fonts answered unequal", dcUploadConfig, 3, {170, 0}, "ErrorPair 170 0", {"hello", "1", "3"}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TSimOptions options;
        // The simulator answers command c.Replied with c.Pair instead of its usual pair.
        options.Faults.Replies[c.Replied] = c.Pair;
        TDisplaySimulator simulator(options);
        TCommandRun run;
        // Upload cases need a full-size payload so that the run reaches the faulted reply rather
        // than stopping earlier.
        if (c.Command == dcUploadConfig)
            run.Send.assign(709 + 76842, 0);
        RunCommand(run, simulator.Port(), c.Command);
        EXPECT_FALSE(run.Report.Succeeded);
        EXPECT_EQ(run.Report.Count(c.Shown), 1) << run.Report.Lines.join('\n').toStdString();
        EXPECT_EQ(run.Report.Count("Failed 1"), 1);
        EXPECT_EQ(simulator.State().Events, c.Events);
    }
}

TEST(SenderCommands, APeerThatIsNoControllerGetsNoCommand)
{
    struct TCase
    {
        const char *Name;
        QByteArray Hello;
        QByteArray Identity;
        bool Accepted;
    };
    // The identity's length follows the version in the hello's last byte: 4 + 19 = 23 bytes for
    // version 2 and 4 + 17 = 21 for version 1, which is accepted.
    const std::vector<TCase> cases = {
        {"wrong hello", QByteArray("No\x02", 3), QByteArray("Dq3W") + QByteArray(19, 0), false},
        {"wrong identity", QByteArray("Ok\x02", 3), QByteArray("Dq3X") + QByteArray(19, 0), false},
        {"version 1 sends a shorter identity", QByteArray("Ok\x01", 3),
         QByteArray("Dq3W") + QByteArray(17, 0), true},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TSimOptions options;
        options.Faults.Hello = c.Hello;
        options.Faults.Identity = c.Identity;
        TDisplaySimulator simulator(options);
        TCommandRun run;
        RunCommand(run, simulator.Port(), dcReset);
        EXPECT_EQ(run.Report.Succeeded, c.Accepted);
        // A rejected peer gets one "Status 4 0" line.
        EXPECT_EQ(run.Report.Count("Status 4 0"), c.Accepted ? 0 : 1);
        // A rejected peer records only "hello", since no command follows.
        EXPECT_EQ(simulator.State().Events.size(), c.Accepted ? 2u : 1u);
    }
}

TEST(SenderCommands, EndingThePresentationIsAnnouncedBeforeItIsSent)
{
    TDisplaySimulator simulator;
    TCommandRun run;
    run.Send = {ShowAddressesOff};
    RunCommand(run, simulator.Port(), dcShowAddresses);
    // The announcement must appear and must come before the reply to the command that ends the
    // presentation.
    const qsizetype announced = run.Report.Lines.indexOf("Status 3 2");
    ASSERT_GE(announced, 0);
    EXPECT_LT(announced, run.Report.Lines.indexOf("Reply 170"));
}

TEST(SenderCommands, ConnectionStepsAreReportedWithTheAddress)
{
    TDisplaySimulator simulator;
    TCommandRun byAddress;
    RunCommand(byAddress, simulator.Port(), dcReset);
    // The address is reported as one unsigned number: 0x7F000001 prints as 2130706433, followed by
    // the port.
    const QString address = QStringLiteral(" %1 %2").arg(0x7F000001u).arg(simulator.Port());
    EXPECT_EQ(
        byAddress.Report.Lines.filter(QRegularExpression("^(Connecting|Checking|Status [678])")).join(','),
        "Connecting" + address + ",Status 6 0,Checking" + address + ",Status 7 0,Status 8 0");
}

TEST(SenderCommands, AnUnreachableControllerEndsTheCommandWithItsError)
{
    uint16_t closedPort;
    {
        // The server is destroyed at the end of this block, so the port it took has no listener
        // when the sender connects.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        closedPort = probe.serverPort();
    }
    TCommandRun run;
    RunCommand(run, closedPort, dcReset);
    EXPECT_FALSE(run.Report.Succeeded);
    EXPECT_EQ(run.Report.CountStarting("Exception "), 1);
    // The error is reported first; the run must end with these three lines in this order.
    EXPECT_EQ(run.Report.Lines.mid(run.Report.Lines.size() - 3).join(','),
              "Failed 1,ProgressPos 4 0,Finished 0");
}

TEST(SenderCommands, AnAnswerThatDoesNotArriveWholeEndsTheCommandAtTheReadTimeOut)
{
    struct TCase
    {
        const char *Name;
        uint8_t Command;
        size_t RawAnswer;
        TSimFaults Faults;
    };
    TSimFaults silent, trickling;
    // The simulator never answers reset, so the read time-out is the only way out.
    silent.StallCommand = dcReset;
    // 709 bytes at one every 20 ms: each byte comes well within the time-out, the whole never.
    trickling.TrickleCommand = dcDownloadConfig;
    const std::vector<TCase> cases = {
        {"silent controller", dcReset, 0, silent},
        {"trickled answer", dcDownloadConfig, 709, trickling},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TSimOptions options;
        options.Faults = c.Faults;
        TDisplaySimulator simulator(options);
        TCommandRun run;
        run.Receive.resize(c.RawAnswer);
        // With a 1000 ms read time-out, 709 bytes at 20 ms each take about 14 s, so the time-out
        // must bound the whole answer and not each byte.
        RunCommand(run, simulator.Port(), c.Command, 1000);
        EXPECT_FALSE(run.Report.Succeeded);
        EXPECT_EQ(run.Report.Count("Exception Read timed out"), 1);
        EXPECT_EQ(run.Report.Count("Failed 1"), 1);
    }
}

TEST(SenderCommands, AStopRequestEndsAWaitForAReply)
{
    TSimOptions options;
    options.Faults.StallCommand = dcReset;
    TDisplaySimulator simulator(options);
    TRecordingSenderReport report;
    TFakeSleep sleep;
    std::vector<uint8_t> send, receive;
    // The QPointer turns null when the sender deletes itself, and the 60000 ms read time-out
    // leaves the stop request as the only end within the test.
    QPointer<TDataSender> sender = new TDataSender(&report, nullptr, &receive, &send, simulator.Port(),
                                                   "127.0.0.1", dcReset, nullptr, FastSeams(sleep, 60000));
    QElapsedTimer clock;
    clock.start();
    // Pump events until the simulator has seen the hello and the command, i.e. the sender is
    // waiting for the reply, giving up after 10 s.
    while (simulator.State().Events.size() < 2 && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(sender);
    sender->requestInterruption();
    ASSERT_TRUE(report.RunUntilFinished(10000));
    // The end of the wait is the operator's doing, not an error of the connection.
    EXPECT_EQ(report.CountStarting("Exception"), 0);
    EXPECT_EQ(report.Count("Status 13 3"), 1);
    EXPECT_EQ(report.Count("Failed 1"), 1);
    // After finishing, the sender has deleted itself.
    EXPECT_FALSE(sender);
}

TEST(SenderCommands, AnAddressThatIsNoAddressIsNeverConnected)
{
    // The connection check of the display data form as well as the sender.
    TDisplaySimulator simulator;
    // The short form "127.1" is not taken as an address, so no connection is tried.
    TConnectionCheck check(QStringLiteral("127.1"), simulator.Port());
    QSignalSpy checked(&check, &TConnectionCheck::Checked);
    check.start();
    // Without a connection to make, the answer may come before the wait begins.
    ASSERT_TRUE(!checked.isEmpty() || checked.wait(20000));
    // The first argument of the first Checked signal carries the outcome.
    EXPECT_EQ(checked.at(0).at(0).value<eConnectionCheck>(), eConnectionCheck::Failed);
    EXPECT_EQ(simulator.State().Connections, 0);

    TCommandRun run;
    TFakeSleep sleep;
    // Port 2101 is never used, since the address is refused before any connecting.
    new TDataSender(&run.Report, nullptr, &run.Receive, &run.Send, 2101, "127.1", dcReset, nullptr,
                    FastSeams(sleep));
    ASSERT_TRUE(run.Report.RunUntilFinished());
    EXPECT_EQ(run.Report.CountStarting("Connecting"), 0);
    // The refusal names the address as typed.
    EXPECT_EQ(run.Report.Count("Problem 314 127.1"), 1);
    EXPECT_EQ(run.Report.Count("Failed 1"), 1);
    EXPECT_FALSE(run.Report.Succeeded);
}

TEST(SenderCommands, BytesTheDisplayWasNotAskedForNeverPassForItsAnswer)
{
    struct TCase
    {
        const char *Name;
        uint8_t Command;
        TSimFaults Faults;
        std::vector<QString> Events;
        QString Shown; // the replies and the outcome as reported
    };
    const QByteArray okPairs(40, char(drOk)); // twenty pairs that read as acceptances
    // Builds faults that send the twenty accepting pairs after the reply to the given command.
    const auto after = [&](uint8_t reply) {
        TSimFaults faults;
        faults.Extras = {{reply, -1, okPairs}};
        return faults;
    };
    TSimFaults longIdentity;
    // The extra pairs follow the identity, before any command was sent.
    longIdentity.Identity += okPairs;
    const std::vector<QString> config = {"hello", "1", "3"}, erase = {"hello", "5"}, info = {"hello", "13"};
    // Unasked bytes end a run with this problem line followed by "Failed 1".
    const QString unasked = "Problem 318 ,Failed 1";
    const std::vector<TCase> cases = {
        {"configuration, no more than asked", dcUploadConfig, {}, config, "Reply 170,Reply 170,Failed 0"},
        {"after the configuration's reply", dcUploadConfig, after(dcUploadConfig), {"hello", "1"}, unasked},
        {"after the fonts' reply", dcUploadConfig, after(dcUploadFonts), config, "Reply 170," + unasked},
        {"erase, no more than asked", dcErase, {}, erase, "Reply 170,Failed 0"},
        {"after the erase's reply", dcErase, after(dcErase), erase, unasked},
        {"information, no more than asked", dcInfo, {}, info, "Reply 170"},
        {"after the state answer", dcInfo, after(dcInfo), info, unasked},
        {"after the identity: no command", dcErase, longIdentity, {"hello"}, unasked},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TSimOptions options;
        options.Faults = c.Faults;
        TDisplaySimulator simulator(options);
        TCommandRun run;
        if (c.Command == dcUploadConfig)
            run.Send = Bytes(709 + 76842, 1);
        if (c.Command == dcErase)
            run.Send = ErasePayload();
        RunCommand(run, simulator.Port(), c.Command);

        const TRecordingSenderReport &report = run.Report;
        EXPECT_EQ(report.Lines.filter(QRegularExpression("^(Reply|Failed|Problem) ")).join(',').toStdString(),
                  c.Shown.toStdString())
            << report.Lines.join('\n').toStdString();
        // Only the rows ending in the unasked problem fail; every other row succeeds.
        EXPECT_EQ(report.Succeeded, !c.Shown.endsWith(unasked));
        EXPECT_EQ(simulator.State().Events, c.Events);
        // The answer that was due is read before the close, whatever came with it.
        EXPECT_EQ(Endings(simulator), std::vector<QString>{"closed"});
    }
}

TEST(SenderCommands, AnAnswerCountsOnlyWhenNothingFollowsItBeforeTheDisplayCloses)
{
    struct TCase
    {
        const char *Name;
        uint8_t Command;
        std::vector<uint8_t> Payload;
        uint8_t Answered; // the command whose answer comes late
        uint8_t Error;
    };
    std::vector<uint8_t> dateTime;
    ASSERT_TRUE(DateTimePayload(QDateTime(QDate(2016, 3, 9), QTime(13, 45, 30)), dateTime));
    const std::vector<TCase> cases = {
        {"erase", dcErase, ErasePayload(), dcErase, drMemoryDriverError},
        {"reset", dcReset, {}, dcReset, drUnknownCommand},
        {"clock", dcSetDateTime, dateTime, dcSetDateTime, drClockDriverError},
        {"network settings", dcNetSettings,
         NetSettingsPayload({10, 0, 0, 7}, {255, 255, 255, 0}, {10, 0, 0, 1}, 2101), dcNetSettings,
         drValueOutOfRange},
        {"show addresses", dcShowAddresses, {3}, dcShowAddresses, drValueOutOfRange},
        {"fonts", dcUploadConfig, Bytes(709 + 76842, 1), dcUploadFonts, drNoFonts},
    };
    // The four display behaviours each case is run against.
    enum eDisplay
    {
        Clean,     // answers at once with 170, 170
        Erring,    // answers late with its error
        Twice,     // 170, 170 once more 100 ms after its identity, then its error late
        KeepsOpen, // answers 170, 170 and never closes its side
    };
    for (const TCase &c : cases)
        for (eDisplay display : {Clean, Erring, Twice, KeepsOpen}) {
            // The display is appended as its number, e.g. "erase2" for Twice.
            SCOPED_TRACE(c.Name + std::to_string(display));
            TSimOptions options;
            if (display == Erring || display == Twice) {
                // Both bytes of the pair carry the command's own error.
                options.Faults.Replies[c.Answered] = {c.Error, c.Error};
                // The configuration is answered late as well, so that nothing gives the stray away
                // before the last answer.
                options.Faults.AnswerDelayMs = {{c.Answered, 400}, {dcUploadConfig, 300}};
            }
            if (display == Twice)
                options.Faults.Extras = {{TSimFaults::AfterIdentity, -1, QByteArray(2, char(drOk)), 100}};
            // KeepsOpen shows that success needs only that nothing follows the answer, not that
            // the display closes.
            options.Faults.KeepsConnectionsOpen = display == KeepsOpen;
            TDisplaySimulator simulator(options);
            TCommandRun run;
            run.Send = c.Payload;
            RunCommand(run, simulator.Port(), c.Command);

            const TRecordingSenderReport &report = run.Report;
            // Only the displays that answer with the accepting pair succeed; Erring and Twice must
            // each fail with exactly one "Failed 1".
            const bool succeeds = display == Clean || display == KeepsOpen;
            EXPECT_EQ(report.Succeeded, succeeds) << report.Lines.join('\n').toStdString();
            EXPECT_EQ(report.Count("Failed 0"), succeeds ? 1 : 0);
            EXPECT_EQ(report.Count("Failed 1"), succeeds ? 0 : 1);
            if (display == Erring) {
                EXPECT_EQ(report.Count(QStringLiteral("Reply %1").arg(c.Error)), 1);
            }
            if (display == Twice) {
                EXPECT_EQ(report.Count("Problem 318 "), 1) << report.Lines.join('\n').toStdString();
            }
        }
}

// The composition upload against display simulators on 127.0.0.1.

#include "devices/uTDataSender.h"
#include "tests/devices/SenderTestHelpers.h"
#include "tests/support/TUploadFixture.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <atomic>
#include <gtest/gtest.h>

namespace {

// With four boards across and two down this gives Pixels = 4*16*2*8 = 1024, the pixel count every
// frame of the default composition is built with; one board contributes 16*8 = 128 pixels, as the
// one-board helpers below use.
constexpr int Across = 4, Down = 2; // boards
constexpr int Pixels = Across * 16 * Down * 8;

// Holds everything one upload run needs: the composition to send, the displays to send it to, the
// buffer, the recording report and the fake sleep. The sender reads these through pointers, so a
// TUpload must stay in place until Run returns.
struct TUpload
{
    TComposition Composition;
    std::vector<TPX5Display> Displays;
    std::vector<uint8_t> Buffer;
    TRecordingSenderReport Report;
    TFakeSleep Sleep;
    // Stays null until Run has built the sender. It is atomic because RequestStop reads it on the
    // sender's own thread while Run stores it on the test thread.
    std::atomic<TDataSender *> Sender{nullptr};

    // The composition is sized before any spot is added, so spots built through AddSpot take the
    // default Across by Down boards unless a helper resizes it again.
    TUpload() { SizeComposition(Composition, Across, Down); }

    // Appends a spot through the composition's own AddSpot, names the newest spot, and returns
    // that spot so frames can be pushed straight onto it.
    TSpot &AddSpot(const QString &name)
    {
        Composition.AddSpot();
        Composition.Spots.back().Name = name;
        return Composition.Spots.back();
    }

    // Every upload is a dcComposition command over the whole display list. readMs, 8000 by
    // default, is handed to FastSeams together with the fake sleep; the controller-refusal cases
    // pass 300. When RunUntilFinished is false the ASSERT fails the test and returns from Run, so
    // the checks after a Run do not run against a half-finished upload.
    void Run(int readMs = 8000)
    {
        Sender = new TDataSender(&Report, &Composition, nullptr, &Buffer, 0, QString(), dcComposition,
                                 &Displays, FastSeams(Sleep, readMs));
        ASSERT_TRUE(Report.RunUntilFinished());
    }

    // Asks the running thread to stop; called on the thread itself, from its sleep.
    void RequestStop()
    {
        // Spins until Run has stored the pointer, because a sleep the sender reaches before the
        // store completes would otherwise find it null.
        while (!Sender.load())
            QThread::yieldCurrentThread();
        // This only sets Qt's interruption flag; the tests then check which displays were
        // contacted after it.
        Sender.load()->requestInterruption();
    }
};

// Builds simulator options whose Wiring is taken from the display, so the simulator expects the
// same board layout the sender sends. Simulators made with default options skip this.
TSimOptions Wired(const TPX5Display &display)
{
    TSimOptions options;
    options.Wiring = Wiring(display);
    return options;
}

// Far more bytes after frame 5 than the loopback buffers hold, so that a break there is seen
// while frames are still written.
constexpr int LongAcross = 8, LongDown = 8;
// 8*16*8*8 = 8192 pixels per frame, eight times the default.
constexpr int LongPixels = LongAcross * 16 * LongDown * 8;
// Resizes the composition to 8 by 8 boards, so every display given to such an upload must be a
// SimDisplay of LongAcross by LongDown, or it is of another size and is not sent to.
void AddLongSpot(TUpload &upload)
{
    SizeComposition(upload.Composition, LongAcross, LongDown);
    TSpot &spot = upload.AddSpot("long");
    // Six hundred noise frames seeded 0 to 599, so no two frames are alike.
    for (uint32_t i = 0; i < 600; ++i)
        spot.Frames.push_back(NoiseFrame(LongPixels, i));
}

// Listens on a free loopback port just to learn its number; the server closes when probe leaves
// scope, so nothing listens there afterwards and a connection to it is refused.
uint16_t ClosedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

// Checks one spot as the simulator took it apart against the spot that was sent: the wire header
// built by the spot itself, then the frame count, then each frame in turn.
void ExpectSpotArrived(const TSimSpot &arrived, const TSpot &sent)
{
    std::vector<uint8_t> header;
    sent.BuildWireHeader(header);
    EXPECT_EQ(arrived.Header, header);
    ASSERT_EQ(arrived.Frames.size(), sent.Frames.size());
    for (size_t i = 0; i < sent.Frames.size(); ++i) {
        // Tags each failure with the frame index, since one spot can hold hundreds of frames.
        SCOPED_TRACE(i);
        const TSimFrame &frame = arrived.Frames[i];
        ASSERT_TRUE(frame.Received);
        // Index equal to the position means frames arrived in order, with none skipped or
        // repeated.
        EXPECT_EQ(frame.Index, i);
        // The sent time is cut to 16 bits before comparing; a time of 70000 arrives as 70000 -
        // 65536 = 4464.
        EXPECT_EQ(frame.Time, uint16_t(sent.Frames[i].Time));
        EXPECT_EQ(frame.Special, sent.Frames[i].Special);
        EXPECT_TRUE(frame.Pixels == sent.Frames[i].Pixels);
    }
}

} // namespace

// Uploads three spots to one display: three noise frames, a spot mixing a flat frame with a
// special frame, and a spot with no frames. It then checks the schedule, every frame, which frames
// went compressed, the special record, and the order of the progress lines.
TEST(SenderUpload, EveryFrameArrivesByteForByte)
{
    TUpload upload;
    TSpot &raw = upload.AddSpot("noise");
    for (uint32_t i = 0; i < 3; ++i)
        raw.Frames.push_back(NoiseFrame(Pixels, i));
    // A name with non-ASCII letters, checked both in the spot header the simulator received and in
    // the SpotSent line of the report.
    const QString mixedName = QString::fromUtf8("flat and special żółw");
    TSpot &mixed = upload.AddSpot(mixedName);
    // A time of 70000 does not fit in 16 bits, which ExpectSpotArrived allows for by truncating.
    mixed.Frames.push_back(FlatFrame(Pixels, 1, 2, 3, 70000));
    TFrm special = NoiseFrame(Pixels, 9);
    // The special frame carries a negative TimeX, so the signed value must survive its trip into
    // the byte record checked below.
    special.SetSpecial(true);
    special.SpecialFrame->TimeShown = 1;
    special.SpecialFrame->TimeX = -2;
    mixed.Frames.push_back(special);
    upload.AddSpot("empty");

    // Port 0 is used only to build the wiring; the display the sender connects to takes the
    // simulator's real port.
    TDisplaySimulator simulator(Wired(SimDisplay(0, Across, Down)));
    upload.Displays = {SimDisplay(simulator.Port(), Across, Down)};
    upload.Run();

    const TSimState state = simulator.State();
    std::vector<uint8_t> schedule;
    // The expected schedule is built by the same composition the sender used, so the two must
    // match byte for byte.
    ASSERT_EQ(upload.Composition.BuildScheduleBlock(schedule), ercSuccess);
    EXPECT_EQ(state.Schedule, schedule);
    ASSERT_EQ(state.Spots.size(), 3u);
    for (size_t s = 0; s < 3; ++s)
        ExpectSpotArrived(state.Spots[s], upload.Composition.Spots[s]);
    // The simulator marks the noise frame as not compressed and the flat frame as compressed.
    EXPECT_FALSE(state.Spots[0].Frames[0].Compressed);
    EXPECT_TRUE(state.Spots[1].Frames[0].Compressed);
    ASSERT_EQ(state.Spots[1].Frames[1].SpecialRecord.size(), 66u);
    EXPECT_EQ(state.Spots[1].Frames[1].SpecialRecord[4], 0xFE);

    const TRecordingSenderReport &report = upload.Report;
    EXPECT_EQ(report.Lines.filter("SpotSent").join(','),
              "SpotSent noise,SpotSent " + mixedName + ",SpotSent empty");
    // One "ProgressStep 2" line per frame: 3 + 2 + 0 = 5.
    EXPECT_EQ(report.Count("ProgressStep 2"), 5);
    // Steps handed over late still come before the spot they belong to is reported sent.
    const auto stepsBefore = [&](const QString &line) {
        // Counts the step lines that come before the given line in the report.
        return int(report.Lines.mid(0, report.Lines.indexOf(line)).count("ProgressStep 2"));
    };
    // All three frames of "noise" are stepped before that spot is reported sent, and five in total
    // before the mixed spot is.
    EXPECT_EQ(stepsBefore("SpotSent noise"), 3);
    EXPECT_EQ(stepsBefore("SpotSent " + mixedName), 5);
    // The tests take a report without "Status 11 1" as a display uploaded without failure.
    EXPECT_EQ(report.Count("Status 11 1"), 0);
    // The upload never counts as a successful single command.
    EXPECT_FALSE(report.Succeeded);
    // After each spot and after the display.
    EXPECT_EQ(upload.Sleep.Sleeps(), (std::vector<int>{200, 200, 200, 200}));
}

// A long spot is reset after 1000 bytes of frame 5 and a short spot follows; both must arrive
// whole over three connections.
TEST(SenderUpload, AResetInTheMiddleOfAFrameResumesAndDeliversEveryFrame)
{
    TUpload upload;
    AddLongSpot(upload);
    upload.AddSpot("after").Frames.push_back(NoiseFrame(LongPixels, 999));
    TSimOptions options = Wired(SimDisplay(0, LongAcross, LongDown));
    // Spot 0, frame 5, after 1000 bytes of that frame's packet.
    options.Faults.Resets = {{0, 5, 1000}};
    TDisplaySimulator simulator(options);
    upload.Displays = {SimDisplay(simulator.Port(), LongAcross, LongDown)};
    upload.Run();

    const TSimState state = simulator.State();
    ASSERT_EQ(state.Spots.size(), 2u);
    for (size_t s = 0; s < 2; ++s)
        ExpectSpotArrived(state.Spots[s], upload.Composition.Spots[s]);
    // The first connection, the one that resumes, and the one that only asks about the upload's
    // state.
    EXPECT_EQ(state.Connections, 3);
    // The second connection asks where to go on, without a hello; the third whether the display
    // holds it all.
    const std::vector<QString> expected = {"hello", "7", "11", "reset", "13", "16", "11", "13"};
    EXPECT_EQ(state.Events, expected);
    const TRecordingSenderReport &report = upload.Report;
    // The countdown goes 8 to 1 once. Its first number is the count of resumptions so far, as the
    // broken-spot cases check with "Retry N 1".
    EXPECT_EQ(report.Lines.filter("Retry").join(','),
              "Retry 1 8,Retry 1 7,Retry 1 6,Retry 1 5,Retry 1 4,Retry 1 3,Retry 1 2,Retry 1 1");
    // One "Status 10 0" line per resumption, as the broken-spot cases check too.
    EXPECT_EQ(report.Count("Status 10 0"), 1);
    EXPECT_EQ(report.Count("Status 11 1"), 0);
}

// A display that resets and then refuses every reconnect; the sender must give it up after five
// countdowns of eight lines each and still upload to the next display.
TEST(SenderUpload, RefusedReconnectsEndTheDisplayAfterTheFifthCountdown)
{
    TUpload upload;
    AddLongSpot(upload);
    TSimOptions options;
    options.Faults.Resets = {{0, 5, 1000}};
    options.Faults.RefuseReconnect = true;
    // Not wired, so this simulator keeps its default layout.
    TDisplaySimulator refusing(options);
    TDisplaySimulator next;
    upload.Displays = {SimDisplay(refusing.Port(), LongAcross, LongDown),
                       SimDisplay(next.Port(), LongAcross, LongDown)};
    upload.Run();

    const TRecordingSenderReport &report = upload.Report;
    // Eight countdown lines for the fifth attempt and none for a sixth show where the sender gives
    // up.
    EXPECT_EQ(report.CountStarting("Retry 5 "), 8);
    EXPECT_EQ(report.CountStarting("Retry 6 "), 0);
    EXPECT_EQ(report.Count("Status 10 0"), 4);
    // Refused reconnects never reach the simulator, so it counts only the first connection.
    EXPECT_EQ(refusing.State().Connections, 1);
    EXPECT_EQ(report.Lines.filter("SpotSent").join(','), "SpotSent long");
    EXPECT_EQ(next.State().Spots.size(), 1u);
    // The last lines report a failed display and then the end of the run.
    EXPECT_EQ(report.Lines.last(2).join(','), "Status 11 1,Finished 0");
}

// Three displays: one whose port refuses connections, one unticked, and one that works.
TEST(SenderUpload, AnUnreachableDisplayFailsAndTheNextIsUploaded)
{
    TUpload upload;
    upload.AddSpot("one").Frames.push_back(NoiseFrame(Pixels, 1));
    TDisplaySimulator reachable;
    TPX5Display unticked = SimDisplay(ClosedPort(), Across, Down);
    unticked.Checked = false;
    upload.Displays = {SimDisplay(ClosedPort(), Across, Down), unticked,
                       SimDisplay(reachable.Port(), Across, Down)};
    upload.Run();

    const TRecordingSenderReport &report = upload.Report;
    EXPECT_EQ(report.CountStarting("Exception "), 1);
    EXPECT_EQ(report.Count("Failed 1"), 1);
    // Two "Status 9 3" lines come from the two displays that are not uploaded to.
    EXPECT_EQ(report.Count("Status 9 3"), 2);
    EXPECT_EQ(report.Lines.filter("SpotSent").join(','), "SpotSent one");
    EXPECT_EQ(reachable.State().Spots.size(), 1u);
    // The run still ends with a failure line and Finished 0 because one display failed.
    EXPECT_EQ(report.Lines.last(3).join(','), "ProgressPos 4 0,Status 11 1,Finished 0");
}

// A stop requested in the first pause ends the run: the first display is never asked about the
// upload's state, and the other two are never connected to.
TEST(SenderUpload, AStopRequestContactsNoFurtherDisplay)
{
    TUpload upload;
    upload.AddSpot("first").Frames.push_back(NoiseFrame(Pixels, 1));
    upload.AddSpot("second").Frames.push_back(NoiseFrame(Pixels, 2));
    TDisplaySimulator first, second, third;
    upload.Displays = {SimDisplay(first.Port(), Across, Down), SimDisplay(second.Port(), Across, Down),
                       SimDisplay(third.Port(), Across, Down)};
    // The wait after the first spot.
    upload.Sleep.OnSleep = [&](int) { upload.RequestStop(); };
    upload.Run();

    const TSimState state = first.State();
    // The first display saw hello, 7 and 11, and no 13 afterwards.
    EXPECT_EQ(state.Events, (std::vector<QString>{"hello", "7", "11"}));
    EXPECT_EQ(second.State().Connections, 0);
    EXPECT_EQ(third.State().Connections, 0);
    EXPECT_EQ(upload.Report.Lines.filter("SpotSent").join(','), "SpotSent first");
}

TEST(SenderUpload, RefusalsOfTheControllerFailTheDisplayAndTheNextFollows)
{
    // Each case sets faults on the first display; SpotsSent counts how many of the two spots the
    // report names as sent to it.
    struct TCase
    {
        const char *Name;
        TSimFaults Faults;
        QString Shown;
        size_t SpotsSent; // of two
    };
    TSimFaults unequalHeader, deviceError, silent, wrongHello;
    // The simulator answers the spot header with two unequal bytes, which the report shows back as
    // an error pair.
    unequalHeader.Replies[dcSpot] = {170, 171};
    deviceError.Replies[dcComposition] = {209, 209};
    // The simulator stays silent after a spot command; with Run(300) the read gives up with a
    // timeout.
    silent.StallCommand = dcSpot;
    // A hello that is not the one the sender expects, three bytes long.
    wrongHello.Hello = QByteArray("No\x02", 3);
    const std::vector<TCase> cases = {
        {"unequal spot header reply", unequalHeader, "ErrorPair 170 171", 0},
        {"composition refused", deviceError, "Reply 209", 0},
        {"silent controller", silent, "Exception Read timed out", 0},
        {"not a controller", wrongHello, "Status 4 1", 0},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TUpload upload;
        upload.AddSpot("a").Frames.push_back(NoiseFrame(Pixels, 1));
        upload.AddSpot("b").Frames.push_back(FlatFrame(Pixels, 0, 0, 0));
        TSimOptions options;
        options.Faults = c.Faults;
        TDisplaySimulator failing(options);
        TDisplaySimulator next;
        upload.Displays = {SimDisplay(failing.Port(), Across, Down), SimDisplay(next.Port(), Across, Down)};
        // The shorter readMs keeps the silent-controller case from waiting out the default 8000.
        upload.Run(300);

        const TRecordingSenderReport &report = upload.Report;
        // At least once; the whole report is printed when it is missing.
        EXPECT_GE(report.Count(c.Shown), 1) << report.Lines.join('\n').toStdString();
        // The failing display's count plus the two spots the next display takes.
        EXPECT_EQ(report.CountStarting("SpotSent "), int(c.SpotsSent) + 2);
        // The next display, on default options, receives both spots.
        EXPECT_EQ(next.State().Spots.size(), 2u);
        EXPECT_EQ(report.Lines.last(2).join(','), "Status 11 1,Finished 0");
    }
}

// A display one board wider than the composition is skipped before any connection.
TEST(SenderUpload, ADisplayOfAnotherSizeIsNotSentTo)
{
    TUpload upload;
    upload.AddSpot("a").Frames.push_back(NoiseFrame(Pixels, 1));
    TDisplaySimulator wrongSize, rightSize;
    upload.Displays = {SimDisplay(wrongSize.Port(), Across + 1, Down),
                       SimDisplay(rightSize.Port(), Across, Down)};
    upload.Run();

    EXPECT_EQ(wrongSize.State().Connections, 0);
    EXPECT_EQ(rightSize.State().Spots.size(), 1u);
    // The size mismatch is reported once as "Status 12 1", the same line a frame of another size
    // gives further down.
    EXPECT_EQ(upload.Report.Count("Status 12 1"), 1);
    EXPECT_EQ(upload.Report.Lines.last(2).join(','), "Status 11 1,Finished 0");
}

// The simulator ends each spot with two bytes 212; the sender must neither report them nor fail
// over them.
TEST(SenderUpload, TheTwoBytesAfterASpotAreNotChecked)
{
    TUpload upload;
    upload.AddSpot("a").Frames.push_back(NoiseFrame(Pixels, 1));
    upload.AddSpot("b").Frames.push_back(NoiseFrame(Pixels, 2));
    TSimOptions options;
    options.Faults.SpotClosing = {212, 212};
    TDisplaySimulator simulator(options);
    upload.Displays = {SimDisplay(simulator.Port(), Across, Down)};
    upload.Run();
    EXPECT_EQ(upload.Report.Lines.filter("SpotSent").join(','), "SpotSent a,SpotSent b");
    EXPECT_EQ(upload.Report.Count("Reply 212"), 0);
    EXPECT_EQ(upload.Report.Count("Status 11 1"), 0);
}

namespace {
// A spot of many small frames that the socket buffers hold whole, so that a break is seen at a
// later write or at the closing read far more often than at the frame that met it.
constexpr int SmallFrames = 200;
// Resizes to a single board: frames of 16*8 = 128 pixels, 200 in "small" seeded 0 to 199 and 20 in
// "next" seeded 1000 to 1019. At 392 bytes a packet, "small" is 200 * 392 = 78400 bytes.
void AddSmallSpots(TUpload &upload)
{
    SizeComposition(upload.Composition, 1, 1);
    TSpot &small = upload.AddSpot("small");
    for (uint32_t i = 0; i < SmallFrames; ++i)
        small.Frames.push_back(NoiseFrame(16 * 8, i));
    TSpot &next = upload.AddSpot("next");
    for (uint32_t i = 0; i < 20; ++i)
        next.Frames.push_back(NoiseFrame(16 * 8, 1000 + i));
}

// Uploads to a simulator of a display of one board that has the faults.
std::unique_ptr<TDisplaySimulator> RunOnOneBoard(TUpload &upload, const TSimFaults &faults)
{
    // The simulator is returned to the caller so it outlives the upload and its state can be read
    // afterwards.
    TSimOptions options = Wired(SimDisplay(0, 1, 1));
    options.Faults = faults;
    auto simulator = std::make_unique<TDisplaySimulator>(options);
    upload.Displays = {SimDisplay(simulator->Port(), 1, 1)};
    upload.Run();
    return simulator;
}

// The same checks as ExpectSpotArrived over every spot, plus no failure line; the report is
// printed if one is found.
void ExpectEverythingArrived(const TUpload &upload, const TDisplaySimulator &simulator)
{
    const TSimState state = simulator.State();
    ASSERT_EQ(state.Spots.size(), upload.Composition.Spots.size());
    for (size_t s = 0; s < state.Spots.size(); ++s)
        ExpectSpotArrived(state.Spots[s], upload.Composition.Spots[s]);
    EXPECT_EQ(upload.Report.Count("Status 11 1"), 0) << upload.Report.Lines.join('\n').toStdString();
}
} // namespace

// Resets at the start, middle and end of packets in both spots, and one case where reconnects also
// break; every frame must arrive and the reconnect count must match.
TEST(SenderUpload, BreaksAnywhereInASpotResumeAndDeliverEveryFrame)
{
    struct TCase
    {
        // Each reset names a spot, a frame of it, and the bytes of that frame read before the
        // break.
        std::vector<TSimFaults::TReset> Resets;
        int BrokenReconnects; // after each reset
        int Reconnects;
    };
    // Frame of the spot and bytes of its 392-byte packet read before the reset; one past the
    // last frame resets before the closing pair.
    std::vector<TCase> cases;
    // Each single reset is expected to cost exactly one resumption.
    for (const TSimFaults::TReset &at : std::vector<TSimFaults::TReset>{{0, 0, 0},
                                                                        {0, 0, 5},
                                                                        {0, 1, 391},
                                                                        {0, 57, 8},
                                                                        {0, 57, 200},
                                                                        {0, 120, 0},
                                                                        {0, 199, 391},
                                                                        {0, SmallFrames, 0},
                                                                        {1, 0, 3},
                                                                        {1, 19, 100},
                                                                        {1, 20, 0}})
        cases.push_back({{at}, 0, 1});
    // Each reconnect that breaks is the next break: four resumptions in all.
    cases.push_back({{{0, 30, 10}, {0, 150, 0}}, 1, 4});
    for (const TCase &c : cases) {
        // Only the first reset names the case in the trace.
        const TSimFaults::TReset &first = c.Resets.front();
        SCOPED_TRACE(QStringLiteral("spot %1 frame %2 after %3 bytes, %4 resets")
                         .arg(first.Spot)
                         .arg(first.Frame)
                         .arg(first.AfterBytes)
                         .arg(c.Resets.size())
                         .toStdString());
        TUpload upload;
        AddSmallSpots(upload);
        TSimOptions options = Wired(SimDisplay(0, 1, 1));
        options.Faults.Resets = c.Resets;
        options.Faults.BreakReconnects = c.BrokenReconnects;
        TDisplaySimulator simulator(options);
        upload.Displays = {SimDisplay(simulator.Port(), 1, 1)};
        upload.Run();

        ExpectEverythingArrived(upload, simulator);
        // The first connection, one per resumption, and the final state query: 2 + 1 = 3 for a
        // single reset.
        EXPECT_EQ(simulator.State().Connections, 2 + c.Reconnects);
        EXPECT_EQ(upload.Report.Count("Status 10 0"), c.Reconnects);
        // The countdown that reaches 1 carries the number of the last resumption, and only once.
        EXPECT_EQ(upload.Report.Count(QStringLiteral("Retry %1 1").arg(c.Reconnects)), 1);
        EXPECT_EQ(upload.Report.Lines.filter("SpotSent").join(','), "SpotSent small,SpotSent next");
    }
}

// Five resets in one spot: the fifth break ends the display, which is reported by the spot's name
// while the next display still receives both spots.
TEST(SenderUpload, FramesThatCannotBeDeliveredFailTheDisplayByName)
{
    TUpload upload;
    AddSmallSpots(upload);
    TSimOptions options = Wired(SimDisplay(0, 1, 1));
    // Breaks at frames 10, 20, 30, 40 and 50, some at the start of a packet and some inside it.
    options.Faults.Resets = {{0, 10, 0}, {0, 20, 7}, {0, 30, 0}, {0, 40, 100}, {0, 50, 0}};
    TDisplaySimulator failing(options);
    TDisplaySimulator next;
    upload.Displays = {SimDisplay(failing.Port(), 1, 1), SimDisplay(next.Port(), 1, 1)};
    upload.Run();

    const TRecordingSenderReport &report = upload.Report;
    // The fourth resumption went on at frame 40; what the display did not confirm since is lost.
    EXPECT_EQ(report.Count("Problem 308 41,200,small"), 1) << report.Lines.join('\n').toStdString();
    EXPECT_EQ(report.Count("Status 10 0"), 4);
    // Eight lines of the fifth countdown, as with the refusing display.
    EXPECT_EQ(report.CountStarting("Retry 5 "), 8);
    // The first connection and four resumptions; the fifth attempt never connects.
    EXPECT_EQ(failing.State().Connections, 5);
    EXPECT_EQ(next.State().Spots.size(), 2u);
    EXPECT_EQ(report.Lines.filter("SpotSent").join(','), "SpotSent small,SpotSent next");
    EXPECT_EQ(report.Lines.last(2).join(','), "Status 11 1,Finished 0");
}

// Each case damages the display or the composition so that the upload cannot fit; the sender must
// report why and never connect.
TEST(SenderUpload, ADisplayThatCannotTakeTheCompositionSaysWhy)
{
    struct TCase
    {
        const char *Name;
        std::function<void(TUpload &, TPX5Display &)> Damage;
        QString Shown;
    };
    const std::vector<TCase> cases = {
        {"a board on port 9", [](TUpload &, TPX5Display &d) { d.Boards[2].Port = 8; }, "Problem 309 3,9"},
        {"a board outside the grid", [](TUpload &, TPX5Display &d) { d.Boards[3].y = 5; },
         "Problem 312 4,4,6"},
        {"frames of 64 KiB and more",
         [](TUpload &u, TPX5Display &d) {
             // Composition and display are resized together to 171 boards, so only the frame size
             // is out of range, not the display's size.
             SizeComposition(u.Composition, 171, 1);
             u.Composition.Spots[0].Frames = {NoiseFrame(171 * 16 * 8, 1)};
             d = SimDisplay(d.Port, 171, 1);
         },
         "Problem 310 65664"},
        {"more than 512 spots",
         [](TUpload &u, TPX5Display &) {
             // Fills the composition up to 513 spots with empty ones.
             while (u.Composition.Spots.size() < 513)
                 u.AddSpot("empty");
         },
         "Problem 311 513"},
        {"no address", [](TUpload &, TPX5Display &d) { d.IP = "2130706433"; }, "Problem 314 2130706433"},
        {"frames of another size",
         [](TUpload &u, TPX5Display &) { u.Composition.Spots[0].Frames[0].Pixels.pop_back(); },
         "Status 12 1"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TUpload upload;
        upload.AddSpot("a").Frames.push_back(NoiseFrame(Pixels, 1));
        TDisplaySimulator refused;
        TPX5Display display = SimDisplay(refused.Port(), Across, Down);
        c.Damage(upload, display);
        upload.Displays = {display};
        upload.Run();

        EXPECT_EQ(upload.Report.Count(c.Shown), 1) << upload.Report.Lines.join('\n').toStdString();
        EXPECT_EQ(upload.Report.Count("Failed 1"), 1);
        // None of these damages lets the sender open a connection.
        EXPECT_EQ(refused.State().Connections, 0);
        EXPECT_EQ(upload.Report.Lines.last(2).join(','), "Status 11 1,Finished 0");
    }
}

namespace {
// Frames of 24 KiB, which the simulator takes apart far slower than they are written: a
// connection closed before it has read them all loses frames.
constexpr int WideAcross = 8, WideDown = 8;
// Resizes to 8 by 8 boards, 8192 pixels a frame: three frames in "first" and thirty in "second",
// seeded apart.
void AddWideSpots(TUpload &upload)
{
    constexpr int pixels = WideAcross * 16 * WideDown * 8;
    SizeComposition(upload.Composition, WideAcross, WideDown);
    TSpot &first = upload.AddSpot("first");
    for (uint32_t i = 0; i < 3; ++i)
        first.Frames.push_back(NoiseFrame(pixels, i));
    TSpot &second = upload.AddSpot("second");
    for (uint32_t i = 0; i < 30; ++i)
        second.Frames.push_back(NoiseFrame(pixels, 100 + i));
}

// A plain yes or no, without gtest failures, so it can sit inside an EXPECT; it checks reception,
// order and pixels only.
bool EveryFrameArrived(const TSimState &state, const TComposition &composition)
{
    if (state.Spots.size() != composition.Spots.size())
        return false;
    for (size_t s = 0; s < state.Spots.size(); ++s) {
        const std::vector<TFrm> &sent = composition.Spots[s].Frames;
        const std::vector<TSimFrame> &arrived = state.Spots[s].Frames;
        if (arrived.size() != sent.size())
            return false;
        for (size_t i = 0; i < sent.size(); ++i)
            if (!arrived[i].Received || arrived[i].Index != i || arrived[i].Pixels != sent[i].Pixels)
                return false;
    }
    return true;
}
} // namespace

// The simulator sends unasked bytes that look like acceptances at various points; whatever the
// sender does, a success must mean every frame arrived, and a failure must say why.
TEST(SenderUpload, BytesTheDisplayWasNotAskedForNeverPassForItsReplies)
{
    struct TCase
    {
        const char *Name;
        TSimFaults Faults;
        // Only the case without faults must succeed and end both connections with a close.
        bool Behaves = false;
    };
    const QByteArray okPairs(40, char(drOk)); // twenty pairs that read as acceptances
    // Builds faults with one extra entry: after the given reply for the given spot. From the case
    // names, reply 0 means after a spot's frames and spot -1 means a reply not tied to a spot.
    const auto after = [](uint8_t reply, int spot, const QByteArray &bytes) {
        TSimFaults faults;
        faults.Extras = {{reply, spot, bytes}};
        return faults;
    };
    // A resumption, so that its two answers are asked for.
    const auto resumedWith = [&](uint8_t reply) {
        TSimFaults faults = after(reply, -1, okPairs);
        faults.Resets = {{1, 20, 1000}};
        return faults;
    };
    TSimFaults longIdentity;
    // Appends the twenty pairs to the identity the simulator sends.
    longIdentity.Identity += okPairs;
    const std::vector<TCase> cases = {
        {"a display that says only what it is asked", {}, true},
        {"after the identity", longIdentity},
        {"after the reply to the composition", after(dcComposition, -1, okPairs)},
        {"after the first spot's header", after(dcSpot, 0, okPairs)},
        {"after the second spot's header", after(dcSpot, 1, okPairs)},
        {"one pair after a spot's header", after(dcSpot, 0, okPairs.left(2))},
        {"after the first spot's frames", after(0, 0, okPairs)},
        {"after the last spot's frames", after(0, 1, okPairs)},
        {"after the state answer of a resumption", resumedWith(dcInfo)},
        {"after the reply to a resumption", resumedWith(dcResume)},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TUpload upload;
        AddWideSpots(upload);
        TSimOptions options = Wired(SimDisplay(0, WideAcross, WideDown));
        options.Faults = c.Faults;
        TDisplaySimulator simulator(options);
        upload.Displays = {SimDisplay(simulator.Port(), WideAcross, WideDown)};
        upload.Run();

        const TRecordingSenderReport &report = upload.Report;
        // A run counts as a success when no "Status 11 1" line was reported.
        const bool succeeded = report.Count("Status 11 1") == 0;
        EXPECT_TRUE(!succeeded || EveryFrameArrived(simulator.State(), upload.Composition))
            << "a success with frames missing\n"
            << report.Lines.join('\n').toStdString();
        // A failure says why.
        if (!succeeded) {
            EXPECT_GE(report.Count("Problem 318 "), 1) << report.Lines.join('\n').toStdString();
        }
        if (c.Behaves) {
            EXPECT_TRUE(succeeded);
            // Both connections of the well-behaved run are recorded as ended by a close.
            EXPECT_EQ(Endings(simulator), (std::vector<QString>{"closed", "closed"}));
        }
    }
}

// Replies that come late, or two answers that arrive in one piece, must still be read where they
// are due.
TEST(SenderUpload, RepliesAreReadWhereTheyAreDueWhenBytesComeLateOrMerged)
{
    enum class eEnd
    {
        Delivered, // every frame, a success
        Either,    // a success with every frame, or a failure that says why
    };
    struct TCase
    {
        const char *Name;
        TSimFaults Faults;
        eEnd End;
    };
    const QByteArray okPair(2, char(drOk));
    // An extra acceptance pair after the given spot's frames, sent delayMs later.
    const auto late = [&](int spot, int delayMs) {
        TSimFaults faults;
        faults.Extras = {{0, spot, okPair, delayMs}};
        return faults;
    };
    // The display holds every frame of the first spot when the connection breaks, names its end,
    // and its stack sends the confirmation and the pair after the frames as one segment.
    TSimFaults merged;
    // Reset after all 200 frames of "small" and before its closing pair.
    merged.Resets = {{0, SmallFrames, 0}};
    merged.HoldAnswer = dcResume;
    const std::vector<TCase> cases = {
        // Nothing is read after the last spot's pair but the state answer, on a connection of its
        // own: the display holds every frame and says so.
        {"a pair 300 ms after the last spot's", late(1, 300), eEnd::Delivered},
        {"a pair 600 ms after the last spot's", late(1, 600), eEnd::Delivered},
        {"a pair 300 ms after the first spot's", late(0, 300), eEnd::Either},
        {"a confirmation merged with the pair after the frames", merged, eEnd::Delivered},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TUpload upload;
        AddSmallSpots(upload);
        const auto simulator = RunOnOneBoard(upload, c.Faults);

        const TRecordingSenderReport &report = upload.Report;
        const bool succeeded = report.Count("Status 11 1") == 0;
        // A Delivered case must arrive whole; an Either case that succeeds must too, while one
        // that fails must say why.
        if (c.End == eEnd::Delivered || (c.End == eEnd::Either && succeeded)) {
            ExpectEverythingArrived(upload, *simulator);
        } else {
            EXPECT_FALSE(succeeded);
            EXPECT_GE(report.Count("Problem 318 "), 1) << report.Lines.join('\n').toStdString();
        }
    }
}

namespace {
// Spots of one-board noise frames, named "a", "b", ...
void AddSpotsOf(TUpload &upload, const std::vector<int> &frames)
{
    SizeComposition(upload.Composition, 1, 1);
    for (size_t s = 0; s < frames.size(); ++s) {
        // The name is one letter, offset from 'a' by the spot's index.
        TSpot &spot = upload.AddSpot(QChar(char16_t(u'a' + s)));
        for (int i = 0; i < frames[s]; ++i)
            spot.Frames.push_back(NoiseFrame(16 * 8, uint32_t(100 * s + i)));
    }
}
} // namespace

TEST(SenderUpload, ADisplayCountsAsSentWhenItSaysItHoldsTheUploadWhole)
{
    struct TCase
    {
        const char *Name;
        std::vector<int> Spots;
        TSimFaults Faults;
        QString Failure; // the line that says why the display failed; empty: every frame, a success
    };
    const QByteArray okPair(2, char(drOk));
    // Spot a's pair comes twice, the second 300 ms late, while the display takes its time to
    // answer: every reply after it is read one late.
    TSimFaults lateAfterFirst;
    lateAfterFirst.Extras = {{0, 0, okPair, 300}};
    // Spot headers and the pairs after frames are both answered 300 ms late.
    lateAfterFirst.AnswerDelayMs = {{dcSpot, 300}, {0, 300}};
    // ... and the refusal of the last spot's header is read as the pair after its frames.
    TSimFaults lateAndRefused = lateAfterFirst;
    // The third spot, c, is refused.
    lateAndRefused.RefusedSpot = 2;
    TSimFaults refused = lateAndRefused;
    // Without the late pair the refusal is read where it is due and shows as "Reply 211".
    refused.Extras.clear();
    // The last spot's header is answered twice, the second 100 ms late, which is read as the pair
    // after its frames; the connection is reset 400 ms into those frames, before one arrived whole.
    TSimFaults twiceAndReset;
    twiceAndReset.Extras = {{dcSpot, 1, okPair, 100}};
    // Spot 1, frame 0, after 100 bytes, with a fourth value the comment above gives as 400 ms.
    twiceAndReset.Resets = {{1, 0, 100, 400}};
    TSimFaults reset = twiceAndReset;
    reset.Extras.clear();
    TSimFaults resetAfterLastPair;
    // The simulator resets after the closing pair of spot 1.
    resetAfterLastPair.ResetAfterClosing = 1;
    TSimFaults keepsOpen;
    // The simulator never closes its side of the connection.
    keepsOpen.KeepsConnectionsOpen = true;
    const std::vector<TCase> cases = {
        {"a display that says only what it is asked", {3, 20}, {}, {}},
        {"a late pair after the first spot's", {3, 20, 2}, lateAfterFirst, {}},
        {"a late pair after the first spot's, and the last spot refused",
         {3, 20, 2},
         lateAndRefused,
         "Problem 441 20,2"},
        {"the last spot refused", {3, 20, 2}, refused, "Reply 211"},
        {"a reply twice and a reset in the last spot's frames", {3, 20}, twiceAndReset, "Problem 441 0,2"},
        {"the same reset", {3, 20}, reset, {}},
        {"a reset after the last spot's pair", {3, 20}, resetAfterLastPair, {}},
        {"a display that never closes its side", {3, 20}, keepsOpen, {}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TUpload upload;
        AddSpotsOf(upload, c.Spots);
        const auto simulator = RunOnOneBoard(upload, c.Faults);

        const TRecordingSenderReport &report = upload.Report;
        const TSimState state = simulator->State();
        // A failure case only has to name its reason once and end with the failure line and
        // Finished 0.
        if (!c.Failure.isEmpty()) {
            EXPECT_EQ(report.Count(c.Failure), 1) << report.Lines.join('\n').toStdString();
            EXPECT_EQ(report.Lines.last(2).join(','), "Status 11 1,Finished 0");
            continue;
        }
        ExpectEverythingArrived(upload, *simulator);
        // Asked last, on a connection of its own, without a hello.
        EXPECT_EQ(state.Events.back(), "13");
        EXPECT_NE(state.Events[state.Events.size() - 2], "hello");
        // The simulator itself records the upload as complete.
        EXPECT_EQ(state.UploadState, usComplete);
    }
}

// A stop in the pause after the last spot still asks the first display whether it holds everything
// and counts it sent; a stop after the first spot does not.
TEST(SenderUpload, AStopAfterTheLastSpotLeavesADisplayThatHoldsItAllSent)
{
    struct TCase
    {
        const char *Name;
        int StopAtSleep; // of the pauses after each spot and each display, from 1
        bool Sent;
    };
    const TCase cases[] = {
        {"in the pause after the last spot", 2, true},
        {"in the pause after the first spot", 1, false},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TUpload upload;
        upload.AddSpot("first").Frames.push_back(NoiseFrame(Pixels, 1));
        upload.AddSpot("second").Frames.push_back(NoiseFrame(Pixels, 2));
        TDisplaySimulator first, second;
        upload.Displays = {SimDisplay(first.Port(), Across, Down), SimDisplay(second.Port(), Across, Down)};
        int sleeps = 0;
        // Called on the sender's thread for each pause, counted from 1, and stops at the chosen
        // one.
        upload.Sleep.OnSleep = [&](int) {
            if (++sleeps == c.StopAtSleep)
                upload.RequestStop();
        };
        upload.Run();

        const TRecordingSenderReport &report = upload.Report;
        const std::vector<QString> events = first.State().Events;
        // Only the case that stops after the last spot ends with the state query.
        EXPECT_EQ(events.back() == "13", c.Sent) << "the display is asked only once it may hold it all";
        EXPECT_EQ(report.Count("Status 11 1"), c.Sent ? 0 : 1) << report.Lines.join('\n').toStdString();
        // Both cases report "Status 13 3" once.
        EXPECT_EQ(report.Count("Status 13 3"), 1);
        // The stop ends the run before the second display is contacted.
        EXPECT_EQ(second.State().Connections, 0);
    }
}

// Times the same upload to a display that closes its side against one that never does, and keeps
// the fastest of three runs each, so a single slow run does not decide the result.
TEST(SenderUpload, ADisplayThatNeverClosesItsSideCostsNoWait)
{
    // Against the same upload to a display that closes at once, the fastest of three each.
    qint64 closes = INT64_MAX, neverCloses = INT64_MAX;
    for (int round = 0; round < 3; ++round)
        for (bool keepsOpen : {false, true}) {
            TUpload upload;
            // Default options and one board: the spot helper resizes the composition to match.
            AddSpotsOf(upload, {3});
            TSimOptions options;
            options.Faults.KeepsConnectionsOpen = keepsOpen;
            TDisplaySimulator simulator(options);
            upload.Displays = {SimDisplay(simulator.Port(), 1, 1)};
            QElapsedTimer clock;
            clock.start();
            upload.Run();
            qint64 &fastest = keepsOpen ? neverCloses : closes;
            // Only the fastest elapsed time of each kind is kept.
            fastest = std::min(fastest, clock.elapsed());
            EXPECT_EQ(upload.Report.Count("Status 11 1"), 0);
        }
    // The wait for a close that never comes was a second.
    EXPECT_LT(neverCloses, closes + 500);
}

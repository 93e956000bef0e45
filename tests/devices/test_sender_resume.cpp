// The rules of resuming after a break, through a scripted connection, so that each break hits
// exactly the exchange the test names.

#include "tests/devices/TScriptedDevice.h"

#include <gtest/gtest.h>

namespace {

std::vector<int> Range(int from, int to)
{
    std::vector<int> v;
    for (int i = from; i < to; ++i)
        v.push_back(i);
    return v;
}

std::vector<int> Cat(std::vector<int> a, const std::vector<int> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

TEST(SenderResume, BreakCountsFollowTheResumeRules)
{
    struct TCase
    {
        const char *Name;
        std::function<void(TScriptedDevice &)> Script;
        int Countdowns;
        int Resumptions;
        std::vector<int> Delivered;
        QString Lost; // the frames named lost, when the display fails
    };
    // Write n after a resumption repeats the frame that broke, so breaks two writes apart hit
    // the frames 2, 3, 4, ...
    const std::vector<TCase> cases = {
        {"one break", [](TScriptedDevice &d) { d.BreakAtFrameWrites = {2}; }, 1, 1, Range(0, 10), {}},
        {"four breaks",
         [](TScriptedDevice &d) {
             d.BreakAtFrameWrites = {2, 4, 6, 8};
         },
         4,
         4,
         Range(0, 10),
         {}},
        // The fifth is counted down and ends the display: what it did not confirm is lost.
        {"the fifth break ends the display",
         [](TScriptedDevice &d) {
             d.BreakAtFrameWrites = {2, 4, 6, 8, 10};
         },
         5, 4, Range(0, 6), "Problem 308 6,10,s"},
        {"resume refused: the frames from the display's point are lost",
         [](TScriptedDevice &d) {
             d.BreakAtFrameWrites = {2};
             d.ResumeReply = {204, 204};
         },
         1, 1, Range(0, 2), "Problem 308 3,10,s"},
        {"a failed reconnect is the next break",
         [](TScriptedDevice &d) {
             d.BreakAtFrameWrites = {2};
             d.FailedReconnects = 1;
         },
         2,
         2,
         Range(0, 10),
         {}},
        {"a reconnect that breaks at the state answer is the next break",
         [](TScriptedDevice &d) {
             d.BreakAtFrameWrites = {2};
             d.BrokenStateReads = 1;
         },
         2,
         2,
         Range(0, 10),
         {}},
        // Every write went into the kernel's buffers; the display says it holds four frames.
        {"a break seen at the closing read goes on where the display stopped",
         [](TScriptedDevice &d) {
             d.BrokenClosingReads = 1;
             d.ResumePoint = std::make_pair(uint16_t(0), uint16_t(4));
         },
         1,
         1,
         Cat(Range(0, 10), Range(4, 10)),
         {}},
        {"a display that holds every frame gets only the closing read again",
         [](TScriptedDevice &d) {
             d.BrokenClosingReads = 1;
             d.ResumePoint = std::make_pair(uint16_t(0), uint16_t(10));
         },
         1,
         1,
         Range(0, 10),
         {}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TScriptedUpload upload(10);
        c.Script(upload.Device);
        upload.Run();

        const TRecordingSenderReport &report = upload.Report;
        EXPECT_EQ(report.CountStarting("Retry "), 8 * c.Countdowns);
        for (int attempt = 1; attempt <= c.Countdowns; ++attempt)
            EXPECT_EQ(report.Count(QStringLiteral("Retry %1 1").arg(attempt)), 1);
        EXPECT_EQ(report.Count("Status 10 0"), c.Resumptions);
        EXPECT_EQ(upload.Device.Delivered, c.Delivered);
        const bool failed = !c.Lost.isEmpty();
        EXPECT_EQ(report.CountStarting("Problem 308 "), failed ? 1 : 0);
        if (failed) {
            EXPECT_EQ(report.Count(c.Lost), 1) << report.Lines.join('\n').toStdString();
        }
        EXPECT_EQ(report.Count("Status 11 1"), failed ? 1 : 0);
        EXPECT_EQ(report.CountStarting("SpotSent"), failed ? 0 : 1);
        // Each frame written moves the frames bar; a resumption sets it to the display's point.
        EXPECT_EQ(report.Count("ProgressStep 2"), int(c.Delivered.size()));
        std::vector<int> countdown = upload.Sleep.Sleeps();
        EXPECT_EQ(std::count(countdown.begin(), countdown.end(), 1000), 8 * c.Countdowns);
    }
}

TEST(SenderResume, ResumePointsBeyondSignedRangeAreFollowed)
{
    TScriptedUpload upload(40002);
    // The break meets frame 40001, so the display may hold the frames before it.
    upload.Device.BreakAtFrameWrites = {40001};
    upload.Device.ResumePoint = std::make_pair(uint16_t(0), uint16_t(40000));
    upload.Run();
    EXPECT_EQ(upload.Device.Delivered, Cat(Range(0, 40001), {40000, 40001}));
    EXPECT_EQ(upload.Report.Count("ProgressPos 2 40000"), 1);
    EXPECT_EQ(upload.Report.Count("Status 11 1"), 0);
}

TEST(SenderResume, AResumePointOutsideTheCompositionFailsTheDisplay)
{
    for (const auto &point :
         {std::make_pair(uint16_t(1), uint16_t(0)), std::make_pair(uint16_t(0), uint16_t(11))}) {
        TScriptedUpload upload(10);
        upload.Device.BreakAtFrameWrites = {2};
        upload.Device.ResumePoint = point;
        upload.Run();
        EXPECT_EQ(upload.Device.Delivered, (std::vector<int>{0, 1}));
        // The display is not told to resume at a point that names nothing of the composition.
        EXPECT_EQ(upload.Device.Command, dcInfo);
        EXPECT_EQ(upload.Report.Count("Problem 308 1,10,s"), 1);
        EXPECT_EQ(upload.Report.Count("Failed 1"), 1);
        EXPECT_EQ(upload.Report.Count("Status 11 1"), 1);
    }
}

TEST(SenderResume, AResumePointPastWhatWasSentIsNotFollowed)
{
    struct TCase
    {
        const char *Name;
        std::pair<uint16_t, uint16_t> Point;
        std::vector<int> Delivered; // empty: the display fails
    };
    // Spots of 3, 2000 and 2 frames; the break meets frame 828 of the second.
    const std::vector<int> sent = Cat(Range(0, 3), Range(0, 828));
    const std::vector<TCase> cases = {
        {"the frame in hand", {1, 828}, Cat(sent, Cat(Range(828, 2000), Range(0, 2)))},
        {"a frame before it", {1, 500}, Cat(sent, Cat(Range(500, 2000), Range(0, 2)))},
        {"the end of the spot before", {0, 3}, Cat(sent, Cat(Range(0, 2000), Range(0, 2)))},
        {"the frame after the one in hand", {1, 829}, {}},
        {"far past the frame in hand", {1, 1900}, {}},
        {"the spot's last frame", {1, 1999}, {}},
        {"a spot whose header was not sent", {2, 0}, {}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TScriptedUpload upload({3, 2000, 2});
        upload.Device.BreakAtFrameWrites = {3 + 828};
        upload.Device.ResumePoint = c.Point;
        upload.Run();

        const TRecordingSenderReport &report = upload.Report;
        const std::vector<uint8_t> &commands = upload.Device.Commands;
        if (!c.Delivered.empty()) {
            EXPECT_EQ(upload.Device.Delivered, c.Delivered);
            EXPECT_EQ(report.Lines.filter("SpotSent").last(), "SpotSent u");
            EXPECT_EQ(report.Count("Status 11 1"), 0) << report.Lines.join('\n').toStdString();
            continue;
        }
        // The display is not told to resume where nothing was sent; nothing more goes to it.
        EXPECT_EQ(std::count(commands.begin(), commands.end(), dcResume), 0);
        EXPECT_EQ(commands.back(), dcInfo);
        EXPECT_EQ(upload.Device.Delivered, sent);
        EXPECT_EQ(report.Count("Problem 308 1,2000,t"), 1) << report.Lines.join('\n').toStdString();
        EXPECT_EQ(report.Lines.filter("SpotSent").join(','), "SpotSent s");
        EXPECT_EQ(report.Count("Status 11 1"), 1);
    }
}

TEST(SenderResume, EveryReplyIsReadWhereItIsDueHoweverItArrives)
{
    struct TCase
    {
        const char *Name;
        std::vector<int> Spots;
        std::function<void(TScriptedDevice &)> Script;
        QString Failure; // the line that says why the display failed; empty: every frame delivered
    };
    const std::vector<uint8_t> okPair = {170, 170};
    const auto brokenAt2 = [](TScriptedDevice &d, TSimPair resumeReply) {
        d.BreakAtFrameWrites = {2};
        d.ResumeReply = resumeReply;
    };
    const std::vector<TCase> cases = {
        // Two bytes after the state answer, too late to be discarded with what was unread.
        {"late bytes after the state answer, and a refused resumption",
         {10},
         [&](TScriptedDevice &d) {
             brokenAt2(d, {213, 213});
             d.Late = {{dcInfo, -1, okPair}};
         },
         "Problem 308 3,10,s"},
        {"late bytes after the state answer, and a confirmed resumption",
         {10},
         [&](TScriptedDevice &d) {
             brokenAt2(d, {170, 170});
             d.Late = {{dcInfo, -1, okPair}};
         },
         {}},
        {"a display that sends each spot's pair after its last frame",
         {3, 2},
         [](TScriptedDevice &d) {
             d.SpotFrames = {3, 2};
         },
         {}},
        // Every later reply is read one late; the display holds every frame and says so.
        {"a second pair, late, after the first spot's",
         {3, 2},
         [&](TScriptedDevice &d) {
             d.SpotFrames = {3, 2};
             d.Late = {{0, 0, okPair}};
         },
         {}},
        // The refusal of the last spot's header is read as the pair after its frames.
        {"a second pair, late, after the first spot's, and the last spot refused",
         {3, 2, 2},
         [&](TScriptedDevice &d) {
             d.SpotFrames = {3, 2, 2};
             d.Late = {{0, 0, okPair}};
             d.RefusedSpots = {2};
         },
         "Problem 441 0,3"},
        {"the last spot refused", {3, 2, 2}, [](TScriptedDevice &d) { d.RefusedSpots = {2}; }, "Reply 211"},
        {"a second pair after the first spot's, in the pause after it",
         {3, 2},
         [&](TScriptedDevice &d) {
             d.SpotFrames = {3, 2};
             d.Late = {{0, 0, okPair, true}};
         },
         "Problem 318 "},
        // Nothing is read after the last spot's pair but the state answer, on a connection of its own.
        {"a second pair, late, after the last spot's",
         {3, 2},
         [&](TScriptedDevice &d) {
             d.SpotFrames = {3, 2};
             d.Late = {{0, 1, okPair}};
         },
         {}},
        // A display that holds every frame confirms, and its pair after the frames is due at once.
        {"a confirmation in one segment with the pair after the spot's frames",
         {10},
         [](TScriptedDevice &d) {
             d.BrokenClosingReads = 1;
             d.ResumePoint = std::make_pair(uint16_t(0), uint16_t(10));
             d.ClosingWithResumeReply = true;
         },
         {}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TScriptedUpload upload(c.Spots);
        c.Script(upload.Device);
        upload.Run();

        const TRecordingSenderReport &report = upload.Report;
        if (!c.Failure.isEmpty()) {
            EXPECT_GE(report.CountStarting(c.Failure), 1) << report.Lines.join('\n').toStdString();
            EXPECT_EQ(report.Count("Status 11 1"), 1);
            continue;
        }
        std::vector<int> every;
        for (int frames : c.Spots)
            every = Cat(every, Range(0, frames));
        EXPECT_EQ(upload.Device.Delivered, every);
        EXPECT_EQ(report.CountStarting("SpotSent"), int(c.Spots.size()));
        EXPECT_EQ(report.Count("Status 11 1"), 0) << report.Lines.join('\n').toStdString();
    }
}

TEST(SenderResume, ADisplayCountsAsSentOnlyWhenItSaysItHoldsTheUploadWhole)
{
    struct TCase
    {
        const char *Name;
        std::function<void(TScriptedDevice &)> Script;
        int Countdowns;
        int Connects;    // the upload's and each attempt to ask
        int Asked;       // state questions written
        QString Failure; // the line that says why the display failed; empty: sent
    };
    const std::vector<TCase> cases = {
        {"uploaded correctly", [](TScriptedDevice &) {}, 0, 2, 1, {}},
        {"no composition", [](TScriptedDevice &d) { d.UploadState = usNone; }, 0, 2, 1, "Problem 440 "},
        {"partly uploaded",
         [](TScriptedDevice &d) {
             d.UploadState = usPartial;
             d.ResumePoint = std::make_pair(uint16_t(0), uint16_t(7));
         },
         0, 2, 1, "Problem 441 7,1"},
        {"a state of no meaning", [](TScriptedDevice &d) { d.UploadState = 3; }, 0, 2, 1, "Problem 442 3"},
        // The question gets the resumption's patience: four more attempts after the first.
        {"not reached at once", [](TScriptedDevice &d) { d.FailedReconnects = 1; }, 1, 3, 1, {}},
        {"a state answer that breaks", [](TScriptedDevice &d) { d.BrokenStateReads = 1; }, 1, 3, 2, {}},
        {"never reached", [](TScriptedDevice &d) { d.FailedReconnects = 5; }, 5, 6, 0, "Problem 443 "},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TScriptedUpload upload({3, 2});
        c.Script(upload.Device);
        upload.Run();

        const TRecordingSenderReport &report = upload.Report;
        // Asked after the last spot, on a connection of its own.
        const std::vector<uint8_t> &commands = upload.Device.Commands;
        EXPECT_EQ(std::count(commands.begin(), commands.end(), dcInfo), c.Asked);
        EXPECT_EQ(upload.Device.Connects, c.Connects);
        EXPECT_EQ(report.CountStarting("Retry "), 8 * c.Countdowns);
        EXPECT_EQ(report.Count("Status 10 0"), 0) << "no resumption";
        EXPECT_EQ(upload.Device.Delivered, Cat(Range(0, 3), Range(0, 2)));
        EXPECT_EQ(report.CountStarting("SpotSent"), 2);
        const bool failed = !c.Failure.isEmpty();
        if (failed) {
            EXPECT_EQ(report.CountStarting(c.Failure), 1) << report.Lines.join('\n').toStdString();
        }
        EXPECT_EQ(report.Count("Failed 1"), failed ? 1 : 0);
        EXPECT_EQ(report.Count("Status 11 1"), failed ? 1 : 0);
    }
}

TEST(SenderResume, AStopRequestBeforeAFrameEndsTheUpload)
{
    TScriptedUpload upload(10);
    upload.Displays.push_back(upload.Displays[0]);
    upload.Device.OnFrameWrite = [&](int write) {
        if (write == 3)
            upload.Sender->requestInterruption();
    };
    upload.Run();
    EXPECT_EQ(upload.Device.Delivered, Range(0, 4));
    EXPECT_EQ(upload.Device.Connects, 1);
    EXPECT_EQ(upload.Report.CountStarting("SpotSent"), 0);
    EXPECT_EQ(upload.Report.Count("Failed 1"), 1);
    // The stop is said as such, not as the error of the connection it closed.
    EXPECT_EQ(upload.Report.CountStarting("Exception"), 0);
    EXPECT_EQ(upload.Report.Count("Status 13 3"), 1);
}

TEST(SenderResume, AStopRequestEndsTheCountdownWithoutAReconnect)
{
    TScriptedUpload upload(10);
    upload.Device.BreakAtFrameWrites = {2};
    upload.Sleep.OnSleep = [&](int ms) {
        if (ms == 1000)
            upload.Sender->requestInterruption();
    };
    upload.Run();
    const TRecordingSenderReport &report = upload.Report;
    EXPECT_EQ(report.Lines.filter("Retry").join(','), "Retry 1 8");
    EXPECT_EQ(report.Count("Status 10 0"), 0);
    EXPECT_EQ(upload.Device.Connects, 1);
    EXPECT_EQ(report.CountStarting("Exception"), 1) << "only the break itself";
    EXPECT_EQ(report.Count("Status 13 3"), 1);
}

TEST(SenderAddress, TheAddressConnectedIsTheOneChecked)
{
    struct TCase
    {
        QString Typed;
        QString Connected; // empty: never handed to the socket
    };
    // Read as octal, or as a short or plain number, some of these would reach other hosts.
    const TCase cases[] = {
        {"127.0.0.010", "127.0.0.10"},
        {"192.168.000.011", "192.168.0.11"},
        {"display-1.lan", "display-1.lan"},
        {"127.1", ""},
        {"2130706433", ""},
        {"0x7f000001", ""},
        {"1.2.3.4 ", ""},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Typed.toStdString());
        TScriptedUpload upload(1);
        upload.Displays[0].IP = c.Typed;
        upload.Run();
        if (c.Connected.isEmpty()) {
            EXPECT_EQ(upload.Device.Connects, 0);
            EXPECT_EQ(upload.Report.Count("Problem 314 " + c.Typed), 1);
            EXPECT_EQ(upload.Report.Count("Status 11 1"), 1);
        } else {
            // The upload, and the question whether the display holds it.
            EXPECT_EQ(upload.Device.Hosts, (QStringList{c.Connected, c.Connected}));
            EXPECT_EQ(upload.Report.CountStarting("SpotSent"), 1);
        }
    }
}

TEST(SenderAddress, ADisplayKnownByNameIsShownByName)
{
    TScriptedUpload upload(1);
    upload.Displays[0].IP = "display-1.lan";
    upload.Displays[0].Port = 2101;
    upload.Run();
    EXPECT_EQ(upload.Report.Count("Connecting 0 2101 display-1.lan"), 2);
}

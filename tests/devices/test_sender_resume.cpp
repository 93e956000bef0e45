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
    upload.Device.BreakAtFrameWrites = {0};
    upload.Device.ResumePoint = std::make_pair(uint16_t(0), uint16_t(40000));
    upload.Run();
    EXPECT_EQ(upload.Device.Delivered, (std::vector<int>{40000, 40001}));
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
            EXPECT_EQ(upload.Device.Hosts, QStringList{c.Connected});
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
    EXPECT_EQ(upload.Report.Count("Connecting 0 2101 display-1.lan"), 1);
}

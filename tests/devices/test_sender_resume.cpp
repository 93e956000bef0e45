// The rules of resuming after a break, through a scripted connection, so that each break hits
// exactly the frame the test names.

#include "devices/uTDataSender.h"
#include "tests/devices/SenderTestHelpers.h"
#include "tests/support/TUploadFixture.h"

#include <cstring>
#include <deque>
#include <gtest/gtest.h>
#include <optional>
#include <set>

namespace {

// A controller behind a connection that breaks on the frame-packet writes the script names
// (counted over every attempt from 0). It answers like a controller that keeps every whole frame.
struct TScriptedDevice
{
    std::set<int> BreakAtFrameWrites;
    int FailedReconnects = 0;
    // The state answer's resume point; by default the frame whose write broke.
    std::optional<std::pair<uint16_t, uint16_t>> ResumePoint;
    TSimPair ResumeReply = {170, 170};
    std::function<void(int)> OnFrameWrite;

    int Connects = 0;
    std::vector<int> Delivered; // frame index of every whole packet, in order

    bool Connected = false;
    std::deque<uint8_t> Answers;
    uint8_t Command = 0;
    bool FramesFollow = false;
    int FrameWrites = 0;
    uint16_t Spot = 0, BrokenFrame = 0;
    int SpotHeaders = 0;

    void Answer(const std::vector<uint8_t> &bytes)
    {
        Answers.insert(Answers.end(), bytes.begin(), bytes.end());
    }

    void Write(const uint8_t *data, size_t count)
    {
        if (!Connected)
            throw ETcpError("Not connected");
        if (count == 5 && std::memcmp(data, "Dq3W", 4) == 0) {
            Command = data[4];
            FramesFollow = false;
            if (Command == dcSpot)
                Spot = uint16_t(SpotHeaders++);
            if (Command == dcInfo) {
                const auto [spot, frame] = ResumePoint.value_or(std::make_pair(Spot, BrokenFrame));
                Answer({0, 0, 0, 0, 0, 0, 0, 0, 1, uint8_t(spot >> 8), uint8_t(spot), uint8_t(frame >> 8),
                        uint8_t(frame)});
            }
            return;
        }
        if (count == 4 && std::memcmp(data, "TVX?", 4) == 0)
            return Answer({'O', 'k', 2});
        if (count == 4 && std::memcmp(data, "TVXi", 4) == 0)
            return Answer({'D', 'q', '3', 'W', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        if (FramesFollow) {
            const int write = FrameWrites++;
            if (OnFrameWrite)
                OnFrameWrite(write);
            if (BreakAtFrameWrites.count(write)) {
                BrokenFrame = uint16_t(data[0] << 8 | data[1]);
                Connected = false;
                throw ETcpError("Connection reset by peer");
            }
            Delivered.push_back(data[0] << 8 | data[1]);
            return;
        }
        // The payload of the last command.
        if (Command == dcResume) {
            // The sender goes on writing frames whatever the answer.
            Answer({ResumeReply[0], ResumeReply[1]});
            FramesFollow = true;
        } else {
            Answer({170, 170});
            FramesFollow = Command == dcSpot;
        }
        if (Command == dcComposition)
            SpotHeaders = 0;
    }

    void Read(uint8_t *data, size_t count)
    {
        if (!Connected)
            throw ETcpError("Not connected");
        // Whatever is not scripted is a success pair, such as the one after a spot's frames.
        for (size_t i = 0; i < count; ++i) {
            data[i] = Answers.empty() ? 170 : Answers.front();
            if (!Answers.empty())
                Answers.pop_front();
        }
    }
};

class TScriptedTransport : public ITcpTransport
{
public:
    explicit TScriptedTransport(TScriptedDevice &device) : m_device(device) {}
    void SetHostPort(const QString &, uint16_t) override {}
    void SetStatusHandler(std::function<void(eTcpStatus)>) override {}
    void Connect() override
    {
        if (m_device.Connects++ > 0 && m_device.FailedReconnects > 0) {
            --m_device.FailedReconnects;
            throw ETcpError("Connection refused");
        }
        m_device.Connected = true;
        m_device.Answers.clear();
    }
    bool Connected() const override { return m_device.Connected; }
    void Disconnect() override { m_device.Connected = false; }
    void Write(const uint8_t *data, size_t count) override { m_device.Write(data, count); }
    void Read(uint8_t *data, size_t count) override { m_device.Read(data, count); }
    void ClearInput() override {}

private:
    TScriptedDevice &m_device;
};

constexpr int Boards = 1;
constexpr int Pixels = 16 * 8;

struct TScriptedUpload
{
    TComposition Composition;
    std::vector<TPX5Display> Displays;
    std::vector<uint8_t> Buffer;
    TRecordingSenderReport Report;
    TFakeSleep Sleep;
    TScriptedDevice Device;
    TDataSender *Sender = nullptr;

    explicit TScriptedUpload(int frames)
    {
        SizeComposition(Composition, Boards, Boards);
        Composition.AddSpot();
        for (int i = 0; i < frames; ++i)
            Composition.Spots[0].Frames.push_back(NoiseFrame(Pixels, uint32_t(i)));
        Displays = {SimDisplay(1, Boards, Boards)};
    }

    void Run()
    {
        TSenderSeams seams;
        seams.Sleep = Sleep.Seam();
        seams.MakeTransport = [this](std::function<bool()>) {
            return std::make_unique<TScriptedTransport>(Device);
        };
        Sender = new TDataSender(&Report, &Composition, nullptr, &Buffer, 0, QString(), dcComposition,
                                 &Displays, seams);
        ASSERT_TRUE(Report.RunUntilFinished());
    }
};

std::vector<int> Range(int from, int to)
{
    std::vector<int> v;
    for (int i = from; i < to; ++i)
        v.push_back(i);
    return v;
}

} // namespace

TEST(SenderResume, BreakCountsFollowTheResumeRules)
{
    struct TCase
    {
        const char *Name;
        std::set<int> Breaks;
        int FailedReconnects;
        TSimPair ResumeReply;
        int Countdowns;
        int Resumptions;
        std::vector<int> Delivered;
        bool Failed;
    };
    // Write n after a resumption repeats the frame that broke, so breaks two writes apart hit
    // the frames 2, 3, 4, ...
    const std::vector<TCase> cases = {
        {"one break", {2}, 0, {170, 170}, 1, 1, Range(0, 10), false},
        {"four breaks", {2, 4, 6, 8}, 0, {170, 170}, 4, 4, Range(0, 10), false},
        // The fifth is counted down and skips its frame (6); the connection stays broken, so the
        // sixth and later breaks skip theirs at once and the closing read ends the display.
        {"five breaks and more", {2, 4, 6, 8, 10}, 0, {170, 170}, 5, 4, Range(0, 6), true},
        {"resume refused: the frame is skipped",
         {2},
         0,
         {204, 204},
         1,
         1,
         {0, 1, 3, 4, 5, 6, 7, 8, 9},
         false},
        {"a failed reconnect is the next break", {2}, 1, {170, 170}, 2, 2, Range(0, 10), false},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TScriptedUpload upload(10);
        upload.Device.BreakAtFrameWrites = c.Breaks;
        upload.Device.FailedReconnects = c.FailedReconnects;
        upload.Device.ResumeReply = c.ResumeReply;
        upload.Run();

        const TRecordingSenderReport &report = upload.Report;
        EXPECT_EQ(report.CountStarting("Retry "), 8 * c.Countdowns);
        for (int attempt = 1; attempt <= c.Countdowns; ++attempt)
            EXPECT_EQ(report.Count(QStringLiteral("Retry %1 1").arg(attempt)), 1);
        EXPECT_EQ(report.Count("Status 10 0"), c.Resumptions);
        EXPECT_EQ(upload.Device.Delivered, c.Delivered);
        EXPECT_EQ(report.Count("Status 11 1"), c.Failed ? 1 : 0);
        EXPECT_EQ(report.CountStarting("SpotSent"), c.Failed ? 0 : 1);
        // Each frame, sent or skipped, moves the frames bar once.
        EXPECT_EQ(report.Count("ProgressStep 2"), 10);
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
    EXPECT_EQ(upload.Report.Count("Status 11 1"), 0);
}

TEST(SenderResume, AResumePointOutsideTheCompositionFailsTheDisplay)
{
    TScriptedUpload upload(10);
    upload.Device.BreakAtFrameWrites = {2};
    upload.Device.ResumePoint = std::make_pair(uint16_t(1), uint16_t(0));
    upload.Run();
    EXPECT_EQ(upload.Device.Delivered, (std::vector<int>{0, 1}));
    EXPECT_EQ(upload.Report.Count("Failed 1"), 1);
    EXPECT_EQ(upload.Report.Count("Status 11 1"), 1);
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
}

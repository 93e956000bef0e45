#pragma once
// A controller behind a scripted connection, so that each break hits exactly the exchange a test
// names, and an upload of one spot to it.

#include "devices/uTDataSender.h"
#include "tests/devices/SenderTestHelpers.h"
#include "tests/support/TUploadFixture.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <gtest/gtest.h>
#include <optional>
#include <set>

// It breaks on the frame-packet writes the script names (counted over every attempt from 0) and
// answers like a controller that keeps every whole frame: its state answer says the upload is
// complete once the last spot's last frame has arrived.
struct TScriptedDevice
{
    std::set<int> BreakAtFrameWrites;
    int FailedReconnects = 0;
    // Reconnects that are accepted and break at the state answer.
    int BrokenStateReads = 0;
    // Closing reads after a spot's frames that break, as when the kernel took every frame and the
    // break shows only there.
    int BrokenClosingReads = 0;
    // The state answer's resume point; by default the frame whose write broke.
    std::optional<std::pair<uint16_t, uint16_t>> ResumePoint;
    // The state answer's upload state; by default whether the last spot's last frame has arrived.
    std::optional<uint8_t> UploadState;
    TSimPair ResumeReply = {170, 170};
    // The confirmation of a resumption comes in one segment with the pair after the spot's frames,
    // as from a display that resumes at the spot's end.
    bool ClosingWithResumeReply = false;
    // Frames of each spot: when given, the pair after a spot's frames is sent once its last frame
    // has arrived, rather than made up at the read.
    std::vector<int> SpotFrames;
    // Spots (counted from 0) whose header is refused with 211, 211, as by a display without room.
    std::set<int> RefusedSpots;
    // Bytes the display sends late, once: after its answer to After (a command byte, or 0 for the
    // pair after a spot's frames) while spot Spot is uploaded (-1: any). They are on their way
    // until the sender waits for input (a read that needs them, a wait for bytes); Early ones
    // arrive in any pause of the sender.
    struct TLate
    {
        uint8_t After;
        int Spot;
        std::vector<uint8_t> Bytes;
        bool Early = false;
    };
    std::vector<TLate> Late;
    std::function<void(int)> OnFrameWrite;
    // Called on the sender's thread with the status of the connection.
    std::function<void(eTcpStatus)> Status;

    int Connects = 0;
    QStringList Hosts;             // the host of every connect
    std::vector<int> Delivered;    // frame index of every whole packet, in order
    std::vector<uint8_t> Commands; // every command header, in order

    bool Connected = false;
    std::deque<uint8_t> Answers; // arrived and not yet read
    // Sent and still on their way, segment by segment.
    struct TSegment
    {
        std::vector<uint8_t> Bytes;
        bool Early = false;
    };
    std::deque<TSegment> Later;
    uint8_t Command = 0;
    bool FramesFollow = false;
    bool PayloadDue = false; // the command's payload is the next write
    int FrameWrites = 0;
    uint16_t Spot = 0, BrokenFrame = 0;
    int SpotHeaders = 0;
    std::vector<int> ScheduledFrames; // of each spot, as the composition's schedule says
    bool Complete = false;

    void Answer(const std::vector<uint8_t> &bytes)
    {
        Answers.insert(Answers.end(), bytes.begin(), bytes.end());
    }

    // An answer of the display, behind whatever is still on its way, and the late bytes the script
    // adds to it.
    void Say(const std::vector<uint8_t> &bytes, uint8_t after)
    {
        if (Later.empty())
            Answer(bytes);
        else
            Later.push_back({bytes, false});
        const auto late = std::find_if(Late.begin(), Late.end(), [&](const TLate &l) {
            return l.After == after && (l.Spot < 0 || l.Spot == Spot);
        });
        if (late != Late.end()) {
            Later.push_back({late->Bytes, late->Early});
            Late.erase(late);
        }
    }

    // Segments on their way arrive, from the first, while pred holds.
    void Arrive(const std::function<bool(const TSegment &)> &pred)
    {
        while (!Later.empty() && pred(Later.front())) {
            Answer(Later.front().Bytes);
            Later.pop_front();
        }
    }

    [[noreturn]] void Break()
    {
        Connected = false;
        throw ETcpError("Connection reset by peer");
    }

    void Write(const uint8_t *data, size_t count)
    {
        if (!Connected)
            throw ETcpError("Not connected");
        if (count == 5 && std::memcmp(data, "Dq3W", 4) == 0) {
            Command = data[4];
            Commands.push_back(Command);
            FramesFollow = false;
            PayloadDue = Command == dcComposition || Command == dcSpot || Command == dcResume;
            if (Command == dcSpot)
                Spot = uint16_t(SpotHeaders++);
            if (Command == dcInfo) {
                const auto [spot, frame] = ResumePoint.value_or(std::make_pair(Spot, BrokenFrame));
                const uint8_t state = UploadState.value_or(Complete ? usComplete : usPartial);
                Say({0, 0, 0, 0, 0, 0, 0, 0, state, uint8_t(spot >> 8), uint8_t(spot), uint8_t(frame >> 8),
                     uint8_t(frame)},
                    dcInfo);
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
                Break();
            }
            Delivered.push_back(data[0] << 8 | data[1]);
            if (Spot < SpotFrames.size() && Delivered.back() + 1 == SpotFrames[Spot])
                Say({170, 170}, 0);
            Complete |= LastFrameOfLastSpot(Delivered.back() + 1);
            return;
        }
        // A display that refused a command takes what follows for bytes of no command.
        if (!PayloadDue)
            return;
        PayloadDue = false;
        // The payload of the last command.
        if (Command == dcResume) {
            FramesFollow = ResumeReply == TSimPair{170, 170};
            if (FramesFollow && ClosingWithResumeReply)
                Say({ResumeReply[0], ResumeReply[1], 170, 170}, dcResume);
            else
                Say({ResumeReply[0], ResumeReply[1]}, dcResume);
        } else if (Command == dcSpot && RefusedSpots.count(Spot)) {
            Say({211, 211}, Command);
        } else {
            Say({170, 170}, Command);
            FramesFollow = Command == dcSpot;
            Complete |= FramesFollow && LastFrameOfLastSpot(0);
        }
        if (Command == dcComposition) {
            SpotHeaders = 0;
            Complete = false;
            // The spot count at bytes 2-3, each spot's frame count from byte 5 on.
            ScheduledFrames.assign(size_t(data[2] << 8 | data[3]), 0);
            for (size_t s = 0; s < ScheduledFrames.size() && 6 + 2 * s < count; ++s)
                ScheduledFrames[s] = data[5 + 2 * s] << 8 | data[6 + 2 * s];
        }
    }

    // Frames of the spot in hand that have arrived make the whole composition.
    bool LastFrameOfLastSpot(int frames) const
    {
        return !ScheduledFrames.empty() && size_t(Spot) + 1 == ScheduledFrames.size() &&
               frames == ScheduledFrames.back();
    }

    void Read(uint8_t *data, size_t count)
    {
        if (!Connected)
            throw ETcpError("Not connected");
        // A read waits for what is on its way, segment by segment.
        Arrive([&](const TSegment &) { return Answers.size() < count; });
        if (Command == dcInfo && BrokenStateReads > 0) {
            --BrokenStateReads;
            Break();
        }
        // The read after a spot's frames is the one with no answer waiting.
        if (FramesFollow && Answers.empty() && BrokenClosingReads > 0) {
            --BrokenClosingReads;
            Break();
        }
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
    void SetHostPort(const QString &host, uint16_t) override { m_host = host; }
    void SetStatusHandler(std::function<void(eTcpStatus)> handler) override
    {
        m_device.Status = std::move(handler);
    }
    void Connect() override
    {
        m_device.Hosts << m_host;
        if (m_device.Status)
            m_device.Status(eTcpStatus::Connecting);
        if (m_device.Connects++ > 0 && m_device.FailedReconnects > 0) {
            --m_device.FailedReconnects;
            throw ETcpError("Connection refused");
        }
        m_device.Connected = true;
        m_device.Answers.clear();
        m_device.Later.clear();
    }
    bool Connected() const override { return m_device.Connected; }
    void Disconnect() override { m_device.Connected = false; }
    void Write(const uint8_t *data, size_t count) override { m_device.Write(data, count); }
    void Read(uint8_t *data, size_t count) override { m_device.Read(data, count); }
    void ClearInput() override { m_device.Answers.clear(); }
    bool HasUnreadInput() const override { return !m_device.Answers.empty(); }
    bool InputArrives(int) override
    {
        m_device.Arrive([](const TScriptedDevice::TSegment &) { return true; });
        return HasUnreadInput();
    }
    bool EndsQuietly(int ms) override { return !InputArrives(ms); }

private:
    TScriptedDevice &m_device;
    QString m_host;
};

// Spots named "s", "t", "u", ... of noise frames for a display of one board.
struct TScriptedUpload
{
    static constexpr int Pixels = 16 * 8;
    TComposition Composition;
    std::vector<TPX5Display> Displays;
    std::vector<uint8_t> Buffer;
    TRecordingSenderReport Report;
    TFakeSleep Sleep;
    TScriptedDevice Device;
    TDataSender *Sender = nullptr;

    explicit TScriptedUpload(int frames) : TScriptedUpload(std::vector<int>{frames}) {}

    explicit TScriptedUpload(const std::vector<int> &spotFrames)
    {
        SizeComposition(Composition, 1, 1);
        for (size_t s = 0; s < spotFrames.size(); ++s) {
            Composition.AddSpot();
            TSpot &spot = Composition.Spots.back();
            spot.Name = QChar(char16_t(u's' + s));
            for (int i = 0; i < spotFrames[s]; ++i)
                spot.Frames.push_back(NoiseFrame(Pixels, uint32_t(i)));
        }
        Displays = {SimDisplay(1, 1, 1)};
    }

    void Run()
    {
        TSenderSeams seams;
        seams.Sleep = [this, sleep = Sleep.Seam()](int ms) {
            // Time passes for what is on its way, too.
            Device.Arrive([](const TScriptedDevice::TSegment &segment) { return segment.Early; });
            sleep(ms);
        };
        seams.MakeTransport = [this](std::function<bool()>) {
            return std::make_unique<TScriptedTransport>(Device);
        };
        Sender = new TDataSender(&Report, &Composition, nullptr, &Buffer, 0, QString(), dcComposition,
                                 &Displays, seams);
        ASSERT_TRUE(Report.RunUntilFinished());
    }
};

#pragma once
// A display controller on 127.0.0.1 for tests and the simulator tool: it speaks the device side of
// the protocol on a byte stream, keeps its state across connections, decodes and keeps every
// frame it receives, and follows a script of faults.

#include "platform/TFrameMemory.h"
#include "tests/support/TDisplaySimulatorUdp.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

using TSimPair = std::array<uint8_t, 2>;

struct TSimFaults
{
    // Reply pair per command byte; 170, 170 for the others.
    std::map<uint8_t, TSimPair> Replies;
    // The two bytes after a spot's last frame.
    TSimPair SpotClosing = {170, 170};
    // Answer to the hello and the identity that follows it.
    QByteArray Hello = QByteArray("Ok\x02", 3);
    QByteArray Identity = QByteArray("Dq3W") + QByteArray(19, 'x');
    // Each reset fires once: the connection is reset after the given bytes of that frame's packet
    // (a frame one past the spot's last resets it before the closing pair).
    // With a delay the reset comes that long after those bytes were read.
    struct TReset
    {
        int Spot;
        int Frame;
        int AfterBytes;
        int DelayMs = 0;
    };
    std::vector<TReset> Resets;
    // After a reset the simulator stops listening, so every reconnect is refused.
    bool RefuseReconnect = false;
    // So many connections after a reset are reset at their first command.
    int BreakReconnects = 0;
    // The raw answer to this command goes out one byte every 20 ms.
    int TrickleCommand = -1;
    // The header of this command is read and never answered.
    int StallCommand = -1;
    // Bytes that go out in the same write as an answer, as from a controller that says more than
    // it was asked; each fires once. After: the command answered (dcInfo: the state answer), 0
    // for the pair after a spot's frames, or AfterIdentity. Spot: the spot being uploaded then, -1
    // for any. With a delay they go out that long after the answer, in a write of their own, while
    // the simulator reads nothing.
    struct TExtra
    {
        uint8_t After;
        int Spot;
        QByteArray Bytes;
        int DelayMs = 0;
    };
    std::vector<TExtra> Extras;
    static constexpr uint8_t AfterIdentity = 255;
    // The answer to this command waits and goes out in one write with the simulator's next
    // answer, as from a network stack that merges small writes; that answer must follow without
    // any further bytes from the client.
    int HoldAnswer = -1;
    // Answers that go out this long after what they answer has arrived, as from a controller that
    // stores it first; keyed as the extras are.
    std::map<uint8_t, int> AnswerDelayMs;
    // The header of this spot (counted from 0) is refused with 211, 211, as by a display without
    // room for it.
    int RefusedSpot = -1;
    // The connection is reset right after the pair that closes this spot's frames.
    int ResetAfterClosing = -1;
    // A connection that the client ends is never closed from the simulator's side; the next one is
    // served meanwhile.
    bool KeepsConnectionsOpen = false;
};

// A board as the controller drives it: its port and position; in the display's board-list order.
struct TSimBoard
{
    uint8_t Port;
    uint32_t x;
    uint32_t y;
};

struct TSimFrame
{
    bool Received = false;
    uint16_t Index = 0;
    bool Compressed = false;
    bool Special = false;
    uint16_t Time = 0;
    // Blue, green, red, top row first when the wiring is known (special frames always);
    // otherwise the expanded payload as it came. Empty when a compressed payload was damaged.
    TFramePixels Pixels;
    std::vector<uint8_t> SpecialRecord;
};

struct TSimSpot
{
    std::vector<uint8_t> Header;
    std::vector<TSimFrame> Frames;
};

struct TSimState
{
    int Connections = 0;
    // "hello", then each command byte in decimal, in arrival order.
    std::vector<QString> Events;
    std::map<uint8_t, std::vector<uint8_t>> Payloads; // last payload per single command
    std::vector<uint8_t> Config;                      // answered to dcDownloadConfig
    std::vector<uint8_t> Schedule;
    std::vector<TSimSpot> Spots;
    uint16_t UploadSpot = 0;
    uint16_t UploadedFrames = 0;
    // As the state answer says it: 1 from an accepted composition until the pair that closes its
    // last spot's frames, then 2.
    uint8_t UploadState = 0;
    // How each connection ended, once it has: "closed" in order or "reset" by the client,
    // "dropped" when the simulator ended it.
    std::vector<QString> Endings;
};

struct TSimOptions
{
    uint16_t Port = 0; // 0: any free port
    TSimFaults Faults;
    std::vector<TSimBoard> Wiring;
    // Off, frames are decoded and counted but their pixels dropped, so that a benchmark measures
    // the client rather than the simulator's memory.
    bool KeepPixels = true;
    // Called on the simulator's thread with each event.
    std::function<void(const QString &)> OnEvent;
    // The UDP side: its port (0: any free port) and the card size it answers until scripted.
    uint16_t UdpPort = 0;
    uint32_t CardSizeMb = 1024;
};

class TDisplaySimulator
{
public:
    // Listens on 127.0.0.1 before it returns; Port() is 0 when that failed.
    explicit TDisplaySimulator(TSimOptions options = {});
    ~TDisplaySimulator();
    TDisplaySimulator(const TDisplaySimulator &) = delete;
    TDisplaySimulator &operator=(const TDisplaySimulator &) = delete;

    uint16_t Port() const;
    TSimState State() const;
    void SetConfig(std::vector<uint8_t> config);
    // The device query side on 127.0.0.1; Udp().Port() is 0 when it could not bind.
    TSimUdpSide &Udp() const { return *m_udp; }

private:
    class TImpl;
    std::unique_ptr<TImpl> m_impl;
    std::unique_ptr<TSimUdpSide> m_udp;
};

#pragma once
// The sending thread: one device operation (a single command to one display, or the composition
// upload to every ticked display) over TCP, every step reported to the sending window.

#include "devices/Udevicecodes.h"
#include "devices/Usenderreport.h"
#include "devices/Utfrmencoder.h"
#include "platform/TTcpClient.h"

#include <QElapsedTimer>
#include <QString>
#include <QThread>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TComposition;

// What the thread waits with and talks through; tests give a sleep that does not sleep and a
// transport with short time-outs or a scripted one.
struct TSenderSeams
{
    std::function<void(int ms)> Sleep;
    std::function<std::unique_ptr<ITcpTransport>(std::function<bool()> stopRequested)> MakeTransport;
};

class TDataSender : public QThread
{
    Q_OBJECT
public:
    using TReplyPair = std::array<uint8_t, 2>;
    // A single command's window closes itself this long after the display's last answer; the
    // display is watched meanwhile for bytes that would show the answer was not its own.
    static constexpr int ClosingMs = 1000;

    // Starts the thread at once; it deletes itself after reporting Finished. The buffers, the
    // composition and the display list are borrowed and must stay unchanged until then.
    // receiveBuffer's size, when not 0, is the length of a raw answer to read; the display list
    // is read by dcComposition only.
    TDataSender(ISenderReport *owner, const TComposition *composition, std::vector<uint8_t> *receiveBuffer,
                std::vector<uint8_t> *sendBuffer, uint16_t port, const QString &host, uint8_t command,
                const std::vector<TPX5Display> *displays = nullptr, TSenderSeams seams = {});
    ~TDataSender() override;

    // What is left, once the thread has ended, of the second after a single command's last answer.
    int ClosingLeftMs() const;

protected:
    void run() override;

private:
    void Execute();
    void SendCommand();
    // Uploads the composition's first 709 bytes, then the font block; returns the last reply.
    TReplyPair UploadConfig();
    void SendComposition();
    // false when the display's upload failed.
    bool UploadToDisplay(const TPX5Display &display);
    // After the last spot: the display's own word on what it holds, asked on a connection of its
    // own; false, reported, unless it holds the composition whole.
    bool UploadConfirmed();
    // The state answer on a new connection without a hello; a display that cannot be asked at once
    // gets the resumption's countdowns. false when it could not be asked.
    bool AskState(uint8_t (&answer)[TDeviceState::Size]);
    void ReadState(uint8_t (&answer)[TDeviceState::Size]);
    // Reports a break and counts it down; false once the display has had its breaks.
    bool CountDown(const QString &text, bool unasked);
    // Reports why a display is not sent to; false.
    bool Refuse(int message, const QStringList &texts);
    // The checks that need no connection: the composition's size, spots and frames against the
    // display's boards; false, reported, when the display cannot take them.
    bool PrepareUpload(const TPX5Display &display);
    bool SendSpotHeader(size_t spot);
    // True for the pair 170, 170; any other is shown.
    bool Accepted(const TReplyPair &reply);
    // false when a spot was refused or frames were lost.
    bool SendSpots();
    // The frames of spot s from its first and the two bytes after them. A break anywhere in that
    // resumes where the display's state answer says, which may move s; false when frames were lost.
    bool SendSpotFrames(size_t &spot);
    // Writes the frames of spot from the given one; inHand follows the frame being written and is
    // the frame count once all are.
    void WriteFrames(size_t spot, int from, int &inHand);
    // Where the display's state answer says an upload goes on.
    struct TResumePoint
    {
        bool Known = false;
        size_t Spot = 0;
        int Frame = 0;
    };
    // The display can hold only what went out: frames of spots whose header was sent, in the spot
    // in hand those before the frame in hand.
    bool WasSent(size_t spot, size_t frame, const TResumePoint &inHand) const;
    // After a break while inHand was written: counts it down, reconnects and asks the display where
    // to go on. True when the display confirmed the point; false when the frames cannot be
    // delivered (the point is Known when the display named one it can hold).
    bool Resume(const ETcpError &error, const TResumePoint &inHand, TResumePoint &point);
    void ReportLostFrames(size_t spot, int confirmed);
    int FramesBefore(size_t spot) const;
    // Raises the stop as a socket error once the operator asked for it, so the upload ends.
    void StopIfRequested();

    void SendHeader(uint8_t command = 0);
    bool Handshake();
    void Notify(const std::function<void(ISenderReport &)> &call);
    // One step of the frames bar, without waiting for the window.
    void StepFrames();
    // Hands the steps made so far to the window unless a call that does is already queued.
    void PostSteps();
    // Disconnects and takes the address as it will be connected; false for a text that is
    // neither a dotted address nor a host name, which is then never handed to the socket.
    bool SetHostPort(const QString &host, uint16_t port);
    void Wait(int ms);
    void ClientStatus(eTcpStatus status);
    void ThreadTerminate();

    void Write(const std::vector<uint8_t> &bytes, size_t from = 0, size_t count = SIZE_MAX);
    // An upload reads only the answers it asked for: bytes waiting when none is due raise an
    // ETcpError, which gives up the connection.
    void ExpectNoInput();
    TReplyPair ReadReplyPair();
    // The answer of a command's first step: an acceptance followed by bytes that were not asked
    // for raises as ExpectNoInput does, so that it never counts as a success.
    TReplyPair ReadDueReplyPair();
    // A single command's last answer counts only when nothing follows it until the display closes
    // its side, or for the closing second; anything raises as ExpectNoInput does.
    void ExpectTheEnd();
    // Reports a reply pair of a single command and whether the command failed.
    void ReportReplyPair(const TReplyPair &pair);
    void ReportSocketError(const ETcpError &error);
    uint32_t HostIPv4() const;

    std::unique_ptr<ITcpTransport> m_client;
    QString m_hostText; // as the operator typed it
    QString m_host;     // as it is connected; empty when the text is no address
    uint16_t m_port;
    // Where the display's last state answer says an upload goes on; unsigned as on the wire.
    uint16_t m_resumeFrame = 0;
    uint16_t m_resumeSpot = 0;
    ISenderReport *m_owner;
    const TComposition *m_composition;
    uint8_t m_command;
    std::vector<uint8_t> *m_sendBuffer;
    std::vector<uint8_t> *m_receiveBuffer;
    std::vector<uint8_t> m_ownReceiveBuffer;
    const std::vector<TPX5Display> *m_displays;
    TPortHelper m_ports;
    TSenderSeams m_seams;
    std::atomic<int> m_pendingSteps{0};     // frame steps not yet handed to the window
    std::atomic<bool> m_stepsPosted{false}; // a call that hands them over is queued
    QElapsedTimer m_stepClock;              // since the last such call was posted
    QElapsedTimer m_answered;               // since a single command's last answer
    int m_attempts = 0;
    bool m_success = false;
    bool m_stopped = false; // a stop request ended the work
    // The question after the last spot is not cut by a stop request: the display may hold it all.
    bool m_askingState = false;
};

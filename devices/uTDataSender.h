#pragma once
// The sending thread: one device operation (a single command to one display, or the composition
// upload to every ticked display) over TCP, every step reported to the sending window.

#include "devices/Udevicecodes.h"
#include "devices/Usenderreport.h"
#include "devices/Utfrmencoder.h"
#include "platform/TTcpClient.h"

#include <QString>
#include <QThread>
#include <array>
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

    // Starts the thread at once; it deletes itself after reporting Finished. The buffers, the
    // composition and the display list are borrowed and must stay unchanged until then.
    // receiveBuffer's size, when not 0, is the length of a raw answer to read; the display list
    // is read by dcComposition only.
    TDataSender(ISenderReport *owner, const TComposition *composition, std::vector<uint8_t> *receiveBuffer,
                std::vector<uint8_t> *sendBuffer, uint16_t port, const QString &host, uint8_t command,
                const std::vector<TPX5Display> *displays = nullptr, TSenderSeams seams = {});
    ~TDataSender() override;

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
    bool SendSpotHeader(size_t spot);
    // false when a spot was refused or did not arrive whole.
    bool SendSpots();
    enum class eResume
    {
        Resumed,
        Retry,
        Skip,
        Lost
    };
    // After a break while a frame was written; on Resumed, spot and frame name where to go on.
    eResume Resume(const ETcpError &error, size_t &spot, int &frame);

    void SendHeader(uint8_t command = 0);
    bool Handshake();
    void Notify(const std::function<void(ISenderReport &)> &call);
    void SetHostPort(const QString &host, uint16_t port);
    void Wait(int ms);
    void ClientStatus(eTcpStatus status);
    void ThreadTerminate();

    void Write(const std::vector<uint8_t> &bytes, size_t from = 0, size_t count = SIZE_MAX);
    TReplyPair ReadReplyPair();
    // Reports a reply pair of a single command and whether the command failed.
    void ReportReplyPair(const TReplyPair &pair);
    void ReportSocketError(const ETcpError &error);
    uint32_t HostIPv4() const;

    std::unique_ptr<ITcpTransport> m_client;
    QString m_host;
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
    int m_attempts = 0;
    bool m_success = false;
};

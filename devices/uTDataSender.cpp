#include "devices/uTDataSender.h"

#include "core/Utcomposition.h"
#include "core/Utpx5display.h"
#include "devices/Uaddresschecks.h"
#include "devices/Uhandshake.h"
#include "devices/Utfrmencoder.h"

#include <cstring>

namespace {
constexpr size_t ConfigBlockSize = 709;
constexpr TDataSender::TReplyPair OkPair = {drOk, drOk};

std::unique_ptr<ITcpTransport> MakeTcpClient(std::function<bool()> stopRequested)
{
    return std::make_unique<TTcpClient>(TTcpTimeouts{}, std::move(stopRequested));
}
} // namespace

TDataSender::TDataSender(ISenderReport *owner, const TComposition *composition,
                         std::vector<uint8_t> *receiveBuffer, std::vector<uint8_t> *sendBuffer, uint16_t port,
                         const QString &host, uint8_t command, const std::vector<TPX5Display> *displays,
                         TSenderSeams seams)
    : m_host(host), m_port(port), m_owner(owner), m_composition(composition), m_command(command),
      m_sendBuffer(sendBuffer), m_receiveBuffer(receiveBuffer ? receiveBuffer : &m_ownReceiveBuffer),
      m_displays(displays), m_seams(std::move(seams))
{
    if (!m_seams.Sleep)
        m_seams.Sleep = [](int ms) { QThread::msleep(ulong(ms)); };
    if (!m_seams.MakeTransport)
        m_seams.MakeTransport = MakeTcpClient;
    connect(this, &QThread::finished, this, &TDataSender::ThreadTerminate);
    start();
}

TDataSender::~TDataSender() = default;

void TDataSender::run()
{
    // The socket is made here so that it belongs to this thread.
    m_client = m_seams.MakeTransport([this] { return isInterruptionRequested(); });
    m_client->SetStatusHandler([this](eTcpStatus status) { ClientStatus(status); });
    m_client->SetHostPort(m_host, m_port);
    Execute();
    try {
        m_client->Disconnect();
    } catch (const ETcpError &) {
        // The connection is dropped with the client below either way.
    }
    m_client.reset();
}

void TDataSender::Execute()
{
    if (m_command == dcComposition)
        SendComposition();
    else
        SendCommand();
}

void TDataSender::ThreadTerminate()
{
    // run() has returned, so nothing reports any more and the wait is immediate.
    wait();
    m_owner->Finished(m_success);
    deleteLater();
}

void TDataSender::Notify(const std::function<void(ISenderReport &)> &call)
{
    // This object lives on the main thread, so the call runs there while this thread waits.
    QMetaObject::invokeMethod(
        this, [this, &call] { call(*m_owner); }, Qt::BlockingQueuedConnection);
}

uint32_t TDataSender::HostIPv4() const
{
    // A host name gives 0; it is resolved only when connecting.
    std::array<uint8_t, 4> octets{};
    if (!StrToIPv4(m_host, octets))
        return 0;
    return uint32_t(octets[0]) << 24 | uint32_t(octets[1]) << 16 | uint32_t(octets[2]) << 8 | octets[3];
}

void TDataSender::ClientStatus(eTcpStatus status)
{
    switch (status) {
    case eTcpStatus::Connecting:
        Notify([ip = HostIPv4(), port = m_port](ISenderReport &r) { r.Connecting(ip, port); });
        break;
    case eTcpStatus::Connected:
        Notify([](ISenderReport &r) { r.Status(ssConnected, ckNormal); });
        break;
    case eTcpStatus::Disconnecting:
        Notify([](ISenderReport &r) { r.Status(ssDisconnecting, ckNormal); });
        break;
    case eTcpStatus::Disconnected:
        Notify([](ISenderReport &r) { r.Status(ssDisconnected, ckNormal); });
        break;
    }
}

void TDataSender::SetHostPort(const QString &host, uint16_t port)
{
    m_client->Disconnect();
    m_host = host;
    m_port = port;
    m_client->SetHostPort(host, port);
}

void TDataSender::Wait(int ms)
{
    m_seams.Sleep(ms);
}

void TDataSender::Write(const std::vector<uint8_t> &bytes, size_t from, size_t count)
{
    from = std::min(from, bytes.size());
    m_client->Write(bytes.data() + from, std::min(count, bytes.size() - from));
}

TDataSender::TReplyPair TDataSender::ReadReplyPair()
{
    TReplyPair pair{};
    m_client->Read(pair.data(), pair.size());
    return pair;
}

void TDataSender::SendHeader(uint8_t command)
{
    uint8_t header[IdentityTagSize + 1];
    std::memcpy(header, IdentityTag, IdentityTagSize);
    header[IdentityTagSize] = command ? command : m_command;
    m_client->Write(header, sizeof header);
}

bool TDataSender::Handshake()
{
    Notify([ip = HostIPv4(), port = m_port](ISenderReport &r) { r.Checking(ip, port); });
    return ExchangeHello(*m_client) == eHello::Compatible;
}

void TDataSender::ReportReplyPair(const TReplyPair &pair)
{
    if (pair[0] == pair[1]) {
        Notify([code = pair[0]](ISenderReport &r) {
            r.Reply(code);
            r.Failed(code != drOk);
        });
    } else {
        Notify([pair](ISenderReport &r) {
            r.ErrorPair(pair[0], pair[1]);
            r.Failed(true);
        });
    }
}

void TDataSender::ReportSocketError(const ETcpError &error)
{
    Notify([text = error.Text()](ISenderReport &r) {
        r.Exception(text);
        r.Failed(true);
        r.ProgressPos(pbAll, 0);
    });
    m_client->ClearInput();
    m_client->Disconnect();
}

TDataSender::TReplyPair TDataSender::UploadConfig()
{
    Notify([](ISenderReport &r) { r.Status(ssSendingConfig, ckNormal); });
    Write(*m_sendBuffer, 0, ConfigBlockSize);
    const TReplyPair first = ReadReplyPair();
    if (first != OkPair) {
        ReportReplyPair(first);
        return first;
    }
    Notify([](ISenderReport &r) {
        r.Reply(drOk);
        r.Status(ssSendingFonts, ckNormal);
    });
    SendHeader(dcUploadFonts);
    Write(*m_sendBuffer, ConfigBlockSize);
    const TReplyPair second = ReadReplyPair();
    ReportReplyPair(second);
    return second;
}

void TDataSender::SendCommand()
{
    try {
        static const std::vector<uint8_t> noPayload;
        const std::vector<uint8_t> &send = m_sendBuffer ? *m_sendBuffer : noPayload;
        // A configuration shorter than its block would be read past its end.
        if (m_command == dcUploadConfig && send.size() < ConfigBlockSize)
            throw std::length_error("configuration block too short");
        m_client->Connect();
        if (!m_client->Connected()) {
            Notify([](ISenderReport &r) { r.Status(ssCannotConnect, ckNormal); });
            return;
        }
        if (!Handshake()) {
            Notify([](ISenderReport &r) {
                r.Failed(true);
                r.Status(ssUnsupportedDevice, ckNormal);
            });
            return;
        }
        if (m_command == dcInfo)
            m_receiveBuffer->resize(TDeviceState::Size);
        SendHeader();
        TReplyPair last{};
        if (m_command == dcUploadConfig) {
            last = UploadConfig();
        } else {
            if (!send.empty()) {
                if (m_command == dcShowAddresses && send[0] == ShowAddressesOff)
                    Notify([](ISenderReport &r) { r.Status(ssAddressesOff, ckSuccess); });
                Write(send);
            }
            if (!m_receiveBuffer->empty()) {
                m_client->Read(m_receiveBuffer->data(), m_receiveBuffer->size());
                Notify([](ISenderReport &r) { r.Reply(drOk); });
                last = OkPair;
            } else {
                last = ReadReplyPair();
                ReportReplyPair(last);
            }
        }
        m_success = last == OkPair;
        m_client->Disconnect();
    } catch (const ETcpError &error) {
        ReportSocketError(error);
    } catch (const std::exception &) {
        Notify([](ISenderReport &r) { r.Failed(true); });
    }
}

void TDataSender::SendComposition()
{
    bool runSucceeded = true;
    const std::vector<TPX5Display> noDisplays;
    for (const TPX5Display &display : m_displays ? *m_displays : noDisplays) {
        if (isInterruptionRequested())
            break;
        m_attempts = 0;
        if (!display.Checked)
            continue;
        try {
            if (!UploadToDisplay(display))
                runSucceeded = false;
        } catch (const ETcpError &error) {
            runSucceeded = false;
            ReportSocketError(error);
            continue;
        } catch (const std::exception &) {
            runSucceeded = false;
            Notify([](ISenderReport &r) { r.Failed(true); });
            continue;
        }
        Notify([](ISenderReport &r) { r.ProgressStep(pbDisplays); });
        Wait(200);
    }
    Notify([runSucceeded](ISenderReport &r) {
        r.ProgressPos(pbAll, 0);
        if (!runSucceeded)
            r.Status(ssSendFailed, ckError);
    });
}

bool TDataSender::UploadToDisplay(const TPX5Display &display)
{
    SetHostPort(display.IP, uint16_t(display.Port));
    Notify([](ISenderReport &r) { r.Status(ssPreparing, ckInfo); });
    if (!m_composition || m_composition->BuildScheduleBlock(*m_sendBuffer) != ercSuccess)
        throw std::invalid_argument("no schedule block");
    Notify([total = m_composition->GetFrameCount()](ISenderReport &r) {
        r.ProgressMax(pbFrames, total);
        r.ProgressPos(pbFrames, 0);
    });
    // Frames of another size would be taken apart wrongly by the controller.
    const TSizeHelper &size = m_composition->Size;
    if (size.PixelWidth != display.PixelWidth || size.PixelHeight != display.PixelHeight) {
        Notify([](ISenderReport &r) {
            r.Status(ssFrameSizeMismatch, ckError);
            r.Failed(true);
        });
        return false;
    }
    if (!m_ports.Build(int(display.BoardsAcross), int(display.BoardsDown), display.Boards,
                       IsDoubleSided(display.DisplayType)))
        throw std::out_of_range("board list");
    if (!m_client->Connected())
        m_client->Connect();
    if (!m_client->Connected()) {
        Notify([](ISenderReport &r) { r.Status(ssCannotConnect, ckError); });
        return false;
    }
    if (!Handshake()) {
        Notify([](ISenderReport &r) {
            r.Failed(true);
            r.Status(ssUnsupportedDevice, ckError);
        });
        m_client->Disconnect();
        return false;
    }
    SendHeader(dcComposition);
    Write(*m_sendBuffer);
    const TReplyPair reply = ReadReplyPair();
    if (reply[0] != reply[1]) {
        Notify([reply](ISenderReport &r) { r.ErrorPair(reply[0], reply[1]); });
        m_client->Disconnect();
        return false;
    }
    Notify([code = reply[0]](ISenderReport &r) { r.Reply(code); });
    if (reply[0] != drOk) {
        m_client->Disconnect();
        return false;
    }
    const bool sent = SendSpots();
    m_client->Disconnect();
    return sent;
}

bool TDataSender::SendSpotHeader(size_t spot)
{
    m_composition->Spots[spot].BuildWireHeader(*m_sendBuffer);
    SendHeader(dcSpot);
    Write(*m_sendBuffer);
    const TReplyPair reply = ReadReplyPair();
    if (reply == OkPair)
        return true;
    if (reply[0] == reply[1])
        Notify([code = reply[0]](ISenderReport &r) { r.Reply(code); });
    else
        Notify([reply](ISenderReport &r) { r.ErrorPair(reply[0], reply[1]); });
    return false;
}

bool TDataSender::SendSpots()
{
    const std::vector<TSpot> &spots = m_composition->Spots;
    m_resumeSpot = 0;
    Notify([count = int(spots.size())](ISenderReport &r) {
        r.ProgressMax(pbSpots, count);
        r.ProgressPos(pbSpots, 0);
    });
    bool sent = true;
    for (size_t s = 0; s < spots.size(); ++s) {
        if (isInterruptionRequested())
            return sent;
        if (!SendSpotHeader(s))
            return false;
        // A resumption may carry on in another spot than the one whose header was sent.
        for (int i = 0; i < spots[s].GetFrameCount();) {
            m_ports.FrameIndex = uint32_t(i);
            if (isInterruptionRequested()) {
                // The closing read below then fails and ends this display's upload.
                m_client->Disconnect();
                break;
            }
            if (!Encode(spots[s].Frames[size_t(i)], m_ports, *m_sendBuffer))
                throw std::invalid_argument("frame cannot be encoded for the display");
            try {
                Write(*m_sendBuffer);
            } catch (const ETcpError &error) {
                if (isInterruptionRequested())
                    throw;
                const eResume resume = Resume(error, s, i);
                if (resume == eResume::Lost) {
                    Notify([](ISenderReport &r) { r.Failed(true); });
                    return false;
                }
                if (resume == eResume::Skip) {
                    Notify([](ISenderReport &r) { r.ProgressStep(pbFrames); });
                    ++i;
                }
                continue;
            }
            Notify([](ISenderReport &r) { r.ProgressStep(pbFrames); });
            ++i;
        }
        const TReplyPair closing = ReadReplyPair();
        if (closing != OkPair) {
            // The upload goes on, but the display has said that the spot did not arrive whole.
            sent = false;
            if (closing[0] == closing[1])
                Notify([code = closing[0]](ISenderReport &r) { r.Reply(code); });
            else
                Notify([closing](ISenderReport &r) { r.ErrorPair(closing[0], closing[1]); });
        }
        Notify([name = spots[s].Name](ISenderReport &r) {
            r.SpotSent(name);
            r.ProgressStep(pbSpots);
        });
        Wait(200);
    }
    return sent;
}

TDataSender::eResume TDataSender::Resume(const ETcpError &error, size_t &spot, int &frame)
{
    constexpr int MaxResumptions = 4;
    constexpr int CountdownSeconds = 8;
    Notify([text = error.Text()](ISenderReport &r) { r.Exception(text); });
    if (m_attempts > MaxResumptions)
        return eResume::Skip;
    for (int s = CountdownSeconds; s >= 1; --s) {
        Notify([attempt = m_attempts + 1, s](ISenderReport &r) { r.Retry(attempt, s); });
        Wait(1000);
    }
    if (++m_attempts > MaxResumptions)
        return eResume::Skip;
    m_client->ClearInput();
    m_client->Disconnect();
    Notify([](ISenderReport &r) { r.Status(ssResuming, ckNormal); });
    try {
        m_client->Connect();
    } catch (const ETcpError &connectError) {
        Notify([text = connectError.Text()](ISenderReport &r) { r.Exception(text); });
        m_client->ClearInput();
        // Writing on the closed connection fails at once: the failed reconnect is the next break.
        return eResume::Retry;
    }
    if (!m_client->Connected())
        return eResume::Skip;
    SendHeader(dcInfo);
    uint8_t answer[TDeviceState::Size];
    m_client->Read(answer, sizeof answer);
    const TDeviceState state = TDeviceState::Parse(answer);
    m_resumeSpot = state.UploadSpot;
    m_resumeFrame = state.UploadedFrames;
    m_client->ClearInput();
    SendHeader(dcResume);
    m_client->Write(answer + 9, 4);
    if (ReadReplyPair() != OkPair)
        return eResume::Skip;
    const std::vector<TSpot> &spots = m_composition->Spots;
    if (m_resumeSpot >= spots.size() || m_resumeFrame >= spots[m_resumeSpot].Frames.size())
        return eResume::Lost;
    spot = m_resumeSpot;
    frame = m_resumeFrame;
    return eResume::Resumed;
}

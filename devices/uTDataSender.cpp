#include "devices/uTDataSender.h"

#include "core/Udeviceblocks.h"
#include "core/Utcomposition.h"
#include "core/Utpx5display.h"
#include "devices/Uaddresschecks.h"
#include "devices/Uhandshake.h"
#include "devices/Utfrmencoder.h"

#include <QDeadlineTimer>
#include <algorithm>
#include <cstring>

namespace {
constexpr size_t ConfigBlockSize = DeviceBlocks::DisplayConfigBlockSize;
constexpr TDataSender::TReplyPair OkPair = {drOk, drOk};
// Four resumptions; the fifth break is counted down and ends them.
constexpr int MaxBreaks = 5;
constexpr int CountdownSeconds = 8;
constexpr int WaitSliceMs = 20;
// After a confirmed resumption, how long the display has to show bytes nobody asked for, which
// would otherwise stand in for the confirmation: caught there, they cost a resumption, not the
// display.
constexpr int SurplusWaitMs = 300;
// Frame steps are handed to the window at most this often.
constexpr qint64 StepIntervalMs = 16;

// Asks for a frame's pixels ahead of its encoding, so that they come from memory while the
// frame before is being sent.
void PrefetchPixels(const TFramePixels &pixels)
{
    for (size_t i = 0; i < pixels.size(); i += 64)
        __builtin_prefetch(pixels.data() + i);
}

std::unique_ptr<ITcpTransport> MakeTcpClient(std::function<bool()> stopRequested)
{
    return std::make_unique<TTcpClient>(TTcpTimeouts{}, std::move(stopRequested));
}

// Bytes from the display while no answer is due: every reply after them would be read out of
// place, so the connection is given up as a broken one.
class EUnaskedInput : public ETcpError
{
public:
    EUnaskedInput() : ETcpError(QStringLiteral("The display sent data it was not asked for")) {}
};

// The console line that says why a connection was given up.
void ReportBreak(ISenderReport &r, const QString &text, bool unasked)
{
    if (unasked)
        r.Problem(spUnaskedInput, {});
    else
        r.Exception(text);
}

bool Unasked(const ETcpError &error)
{
    return dynamic_cast<const EUnaskedInput *>(&error) != nullptr;
}
} // namespace

TDataSender::TDataSender(ISenderReport *owner, const TComposition *composition,
                         std::vector<uint8_t> *receiveBuffer, std::vector<uint8_t> *sendBuffer, uint16_t port,
                         const QString &host, uint8_t command, const std::vector<TPX5Display> *displays,
                         TSenderSeams seams)
    : m_hostText(host), m_port(port), m_owner(owner), m_composition(composition), m_command(command),
      m_sendBuffer(sendBuffer), m_receiveBuffer(receiveBuffer ? receiveBuffer : &m_ownReceiveBuffer),
      m_displays(displays), m_seams(std::move(seams))
{
    if (!m_seams.Sleep)
        m_seams.Sleep = [this](int ms) {
            // A stop request ends the wait.
            const QDeadlineTimer deadline(ms);
            while (!deadline.hasExpired() && !isInterruptionRequested())
                QThread::msleep(ulong(std::clamp<qint64>(deadline.remainingTime(), 1, WaitSliceMs)));
        };
    if (!m_seams.MakeTransport)
        m_seams.MakeTransport = MakeTcpClient;
    connect(this, &QThread::finished, this, &TDataSender::ThreadTerminate);
    start();
}

TDataSender::~TDataSender() = default;

int TDataSender::ClosingLeftMs() const
{
    if (!m_answered.isValid())
        return ClosingMs;
    return int(std::clamp<qint64>(ClosingMs - m_answered.elapsed(), 0, ClosingMs));
}

void TDataSender::run()
{
    // The socket is made here so that it belongs to this thread.
    m_client = m_seams.MakeTransport([this] { return isInterruptionRequested() && !m_askingState; });
    m_client->SetStatusHandler([this](eTcpStatus status) { ClientStatus(status); });
    SetHostPort(m_hostText, m_port);
    Execute();
    PostSteps();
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
    // Frame steps held back go first, so the window sees them in their place.
    PostSteps();
    // This object lives on the main thread, so the call runs there while this thread waits.
    QMetaObject::invokeMethod(
        this, [this, &call] { call(*m_owner); }, Qt::BlockingQueuedConnection);
}

void TDataSender::StepFrames()
{
    // The window gets one step per frame, but the thread neither waits for it nor wakes the main
    // thread for each: a call that is still queued hands over every step made meanwhile, and a new
    // one is posted at most once a screen refresh. Steps held back go before any later report.
    m_pendingSteps.fetch_add(1);
    if (m_stepsPosted.load() || (m_stepClock.isValid() && m_stepClock.elapsed() < StepIntervalMs))
        return;
    PostSteps();
}

void TDataSender::PostSteps()
{
    if (m_pendingSteps.load() == 0 || m_stepsPosted.exchange(true))
        return;
    m_stepClock.start();
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_stepsPosted.store(false);
            for (int n = m_pendingSteps.exchange(0); n > 0; --n)
                m_owner->ProgressStep(pbFrames);
        },
        Qt::QueuedConnection);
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
    case eTcpStatus::Connecting: {
        const uint32_t ip = HostIPv4();
        Notify([ip, port = m_port, name = ip ? QString() : m_host](ISenderReport &r) {
            r.Connecting(ip, port, name);
        });
        break;
    }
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

bool TDataSender::SetHostPort(const QString &host, uint16_t port)
{
    m_client->Disconnect();
    m_hostText = host;
    m_host = ConnectableAddress(host);
    m_port = port;
    m_client->SetHostPort(m_host, port);
    return !m_host.isEmpty();
}

void TDataSender::Wait(int ms)
{
    m_seams.Sleep(ms);
}

void TDataSender::StopIfRequested()
{
    if (!isInterruptionRequested())
        return;
    m_stopped = true;
    throw ETcpError(QStringLiteral("Stopped"));
}

void TDataSender::Write(const std::vector<uint8_t> &bytes, size_t from, size_t count)
{
    from = std::min(from, bytes.size());
    m_client->Write(bytes.data() + from, std::min(count, bytes.size() - from));
}

void TDataSender::ExpectNoInput()
{
    if (m_client->HasUnreadInput())
        throw EUnaskedInput();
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
    // After a stop the error is of our own making (the cut wait, our own close): no exception.
    if (isInterruptionRequested())
        m_stopped = true;
    Notify([text = error.Text(), unasked = Unasked(error), stopped = m_stopped](ISenderReport &r) {
        if (!stopped)
            ReportBreak(r, text, unasked);
        r.Failed(true);
        r.ProgressPos(pbAll, 0);
    });
    m_client->ClearInput();
    m_client->Disconnect();
}

TDataSender::TReplyPair TDataSender::ReadDueReplyPair()
{
    const TReplyPair pair = ReadReplyPair();
    if (pair == OkPair)
        ExpectNoInput();
    return pair;
}

void TDataSender::ExpectTheEnd()
{
    m_answered.start();
    if (!m_client->EndsQuietly(ClosingMs))
        throw EUnaskedInput();
}

TDataSender::TReplyPair TDataSender::UploadConfig()
{
    Notify([](ISenderReport &r) { r.Status(ssSendingConfig, ckNormal); });
    Write(*m_sendBuffer, 0, ConfigBlockSize);
    // Bytes after this pair would be read as the fonts' reply.
    const TReplyPair first = ReadDueReplyPair();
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
    if (second == OkPair)
        ExpectTheEnd();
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
        if (m_host.isEmpty()) {
            Notify([text = m_hostText](ISenderReport &r) {
                r.Problem(spBadAddress, {text});
                r.Failed(true);
            });
            return;
        }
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
        ExpectNoInput();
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
                // An answer followed by more bytes may be read out of place: it is not taken.
                ExpectTheEnd();
                Notify([](ISenderReport &r) { r.Reply(drOk); });
                last = OkPair;
            } else {
                last = ReadReplyPair();
                if (last == OkPair)
                    ExpectTheEnd();
                ReportReplyPair(last);
            }
        }
        m_success = last == OkPair;
        m_client->Disconnect();
    } catch (const ETcpError &error) {
        ReportSocketError(error);
        if (m_stopped)
            Notify([](ISenderReport &r) { r.Status(ssStopped, ckInfo); });
    } catch (const std::exception &) {
        Notify([](ISenderReport &r) { r.Failed(true); });
    }
}

void TDataSender::SendComposition()
{
    bool runSucceeded = true;
    const std::vector<TPX5Display> noDisplays;
    for (const TPX5Display &display : m_displays ? *m_displays : noDisplays) {
        if (isInterruptionRequested()) {
            m_stopped = true;
            break;
        }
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
    Notify([runSucceeded, stopped = m_stopped](ISenderReport &r) {
        r.ProgressPos(pbAll, 0);
        if (stopped)
            r.Status(ssStopped, ckInfo);
        if (!runSucceeded)
            r.Status(ssSendFailed, ckError);
    });
}

bool TDataSender::Refuse(int message, const QStringList &texts)
{
    Notify([message, texts](ISenderReport &r) {
        r.Problem(message, texts);
        r.Failed(true);
    });
    return false;
}

bool TDataSender::PrepareUpload(const TPX5Display &display)
{
    const std::vector<TSpot> &spots = m_composition->Spots;
    if (spots.size() > DeviceBlocks::MaxScheduleSpots)
        return Refuse(spTooManySpots, {QString::number(spots.size())});
    if (m_composition->BuildScheduleBlock(*m_sendBuffer) != ercSuccess)
        throw std::invalid_argument("no schedule block");
    Notify([total = m_composition->GetFrameCount()](ISenderReport &r) {
        r.ProgressMax(pbFrames, total);
        r.ProgressPos(pbFrames, 0);
    });
    const auto sizeMismatch = [this] {
        Notify([](ISenderReport &r) {
            r.Status(ssFrameSizeMismatch, ckError);
            r.Failed(true);
        });
        return false;
    };
    // Frames of another size would be taken apart wrongly by the controller.
    const TSizeHelper &size = m_composition->Size;
    if (size.PixelWidth != display.PixelWidth || size.PixelHeight != display.PixelHeight)
        return sizeMismatch();
    size_t bad = 0;
    switch (m_ports.Build(int(display.BoardsAcross), int(display.BoardsDown), display.Boards,
                          IsDoubleSided(display.DisplayType), &bad)) {
    case ePortListError::None:
        break;
    case ePortListError::PortOutOfRange:
        return Refuse(spBoardPort, {QString::number(bad + 1), QString::number(display.Boards[bad].Port + 1)});
    case ePortListError::FrameTooLarge:
        return Refuse(spFrameTooLarge,
                      {QString::number(int64_t(display.PixelWidth) * display.PixelHeight * 3)});
    case ePortListError::BoardOutsideGrid:
        return Refuse(spBoardOutsideGrid,
                      {QString::number(bad + 1), QString::number(display.Boards[bad].x + 1),
                       QString::number(display.Boards[bad].y + 1)});
    }
    // Every frame must fit the boards before the first byte goes out.
    for (const TSpot &spot : spots)
        for (const TFrm &frame : spot.Frames)
            if (frame.Pixels.size() != m_ports.FrameBytes() || (frame.Special && !frame.SpecialFrame))
                return sizeMismatch();
    return true;
}

bool TDataSender::UploadToDisplay(const TPX5Display &display)
{
    const bool addressValid = SetHostPort(display.IP, uint16_t(display.Port));
    Notify([](ISenderReport &r) { r.Status(ssPreparing, ckInfo); });
    if (!addressValid)
        return Refuse(spBadAddress, {display.IP});
    if (!m_composition)
        throw std::invalid_argument("no composition");
    if (!PrepareUpload(display))
        return false;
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
    // The schedule block is in the send buffer since the preparation.
    ExpectNoInput();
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
    if (!SendSpots()) {
        m_client->Disconnect();
        return false;
    }
    return UploadConfirmed();
}

bool TDataSender::UploadConfirmed()
{
    uint8_t answer[TDeviceState::Size];
    if (!AskState(answer)) {
        Notify([](ISenderReport &r) {
            r.Problem(spStateUnanswered, {});
            r.Failed(true);
        });
        return false;
    }
    const TDeviceState state = TDeviceState::Parse(answer);
    if (state.UploadState == usComplete)
        return true;
    Notify([state](ISenderReport &r) {
        if (state.UploadState == usNone)
            r.Problem(spNoComposition, {});
        else if (state.UploadState == usPartial)
            r.Problem(spUploadPartial,
                      {QString::number(state.UploadedFrames), QString::number(state.UploadSpot + 1)});
        else
            r.Problem(spUploadStateUnknown, {QString::number(state.UploadState)});
        r.Failed(true);
    });
    return false;
}

bool TDataSender::AskState(uint8_t (&answer)[TDeviceState::Size])
{
    for (;;) {
        try {
            // Whatever is left on the upload's connection is dropped with it, never read as this.
            m_client->ClearInput();
            m_client->Disconnect();
            m_askingState = true;
            m_client->Connect();
            const bool connected = m_client->Connected();
            if (connected)
                ReadState(answer);
            m_askingState = false;
            m_client->Disconnect();
            return connected;
        } catch (const ETcpError &error) {
            m_askingState = false;
            if (!CountDown(error.Text(), Unasked(error)))
                return false;
        }
    }
}

void TDataSender::ReadState(uint8_t (&answer)[TDeviceState::Size])
{
    SendHeader(dcInfo);
    m_client->Read(answer, sizeof answer);
}

bool TDataSender::SendSpotHeader(size_t spot)
{
    m_composition->Spots[spot].BuildWireHeader(*m_sendBuffer);
    ExpectNoInput();
    SendHeader(dcSpot);
    Write(*m_sendBuffer);
    return Accepted(ReadReplyPair());
}

bool TDataSender::Accepted(const TReplyPair &reply)
{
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
    for (size_t s = 0; s < spots.size(); ++s) {
        // A display stopped short of its last spot does not hold the composition.
        StopIfRequested();
        if (!SendSpotHeader(s) || !SendSpotFrames(s))
            return false;
        Notify([name = spots[s].Name](ISenderReport &r) {
            r.SpotSent(name);
            r.ProgressStep(pbSpots);
        });
        Wait(200);
    }
    return true;
}

bool TDataSender::SendSpotFrames(size_t &spot)
{
    int from = 0;
    // Frames of the spot that the display has confirmed holding.
    int confirmed = 0;
    for (;;) {
        // The frame being written; the frame count at the closing read.
        int inHand = from;
        try {
            WriteFrames(spot, from, inHand);
            // Whatever the display answers after the frames, the upload goes on; but only
            // these two bytes were due.
            ReadReplyPair();
            ExpectNoInput();
            return true;
        } catch (const ETcpError &error) {
            // The kernel holds many frames on their way, so a break shows at a later write or at
            // the closing read as often as at the frame that met it: the display says what it has.
            if (isInterruptionRequested())
                throw;
            TResumePoint point;
            if (!Resume(error, {true, spot, inHand}, point)) {
                if (point.Known)
                    ReportLostFrames(point.Spot, point.Frame);
                else
                    ReportLostFrames(spot, confirmed);
                return false;
            }
            spot = point.Spot;
            from = confirmed = point.Frame;
            Notify([frames = FramesBefore(spot) + from, spots = int(spot)](ISenderReport &r) {
                r.ProgressPos(pbFrames, frames);
                r.ProgressPos(pbSpots, spots);
            });
        }
    }
}

void TDataSender::WriteFrames(size_t spot, int from, int &inHand)
{
    const TSpot &frames = m_composition->Spots[spot];
    for (int i = from; i < frames.GetFrameCount(); ++i) {
        inHand = i;
        m_ports.FrameIndex = uint32_t(i);
        StopIfRequested();
        if (!Encode(frames.Frames[size_t(i)], m_ports, *m_sendBuffer))
            throw std::invalid_argument("frame cannot be encoded for the display");
        if (i + 1 < frames.GetFrameCount())
            PrefetchPixels(frames.Frames[size_t(i) + 1].Pixels);
        // No answer is due while frames go out; before the first frame this is the check of
        // what came with the spot header's reply.
        ExpectNoInput();
        Write(*m_sendBuffer);
        StepFrames();
    }
    inHand = frames.GetFrameCount();
}

int TDataSender::FramesBefore(size_t spot) const
{
    int frames = 0;
    for (size_t s = 0; s < spot && s < m_composition->Spots.size(); ++s)
        frames += m_composition->Spots[s].GetFrameCount();
    return frames;
}

void TDataSender::ReportLostFrames(size_t spot, int confirmed)
{
    const TSpot &lost = m_composition->Spots[spot];
    Notify([first = confirmed + 1, last = lost.GetFrameCount(), name = lost.Name](ISenderReport &r) {
        if (first <= last)
            r.Problem(spFramesLost, {QString::number(first), QString::number(last), name});
        r.Failed(true);
    });
}

bool TDataSender::WasSent(size_t spot, size_t frame, const TResumePoint &inHand) const
{
    if (spot > inHand.Spot)
        return false;
    return frame <= (spot == inHand.Spot ? size_t(inHand.Frame) : m_composition->Spots[spot].Frames.size());
}

bool TDataSender::CountDown(const QString &text, bool unasked)
{
    Notify([text, unasked](ISenderReport &r) { ReportBreak(r, text, unasked); });
    for (int s = CountdownSeconds; s >= 1; --s) {
        StopIfRequested();
        Notify([attempt = m_attempts + 1, s](ISenderReport &r) { r.Retry(attempt, s); });
        Wait(1000);
    }
    StopIfRequested();
    return ++m_attempts < MaxBreaks;
}

bool TDataSender::Resume(const ETcpError &error, const TResumePoint &inHand, TResumePoint &point)
{
    QString text = error.Text();
    bool unasked = Unasked(error);
    for (;;) {
        if (!CountDown(text, unasked))
            return false;
        m_client->ClearInput();
        m_client->Disconnect();
        Notify([](ISenderReport &r) { r.Status(ssResuming, ckNormal); });
        try {
            m_client->Connect();
            if (!m_client->Connected())
                return false;
            uint8_t answer[TDeviceState::Size];
            ReadState(answer);
            const TDeviceState state = TDeviceState::Parse(answer);
            m_resumeSpot = state.UploadSpot;
            m_resumeFrame = state.UploadedFrames;
            m_client->ClearInput();
            // A point past what went out would pass frames never sent for delivered; a point one
            // past a spot's last frame leaves only the closing read.
            if (!WasSent(m_resumeSpot, m_resumeFrame, inHand))
                return false;
            point = {true, m_resumeSpot, m_resumeFrame};
            SendHeader(dcResume);
            m_client->Write(answer + 9, 4);
            if (!Accepted(ReadReplyPair()))
                return false;
            // Frames follow with no answer before them, so bytes that come meanwhile are not the
            // confirmation's; at the spot's end its closing pair is due at once.
            if (m_resumeFrame < m_composition->Spots[m_resumeSpot].Frames.size() &&
                m_client->InputArrives(SurplusWaitMs))
                throw EUnaskedInput();
            return true;
        } catch (const ETcpError &broken) {
            // A reconnect that fails, or is accepted and then breaks, is the next break.
            if (isInterruptionRequested()) {
                m_stopped = true;
                throw;
            }
            point = {};
            text = broken.Text();
            unasked = Unasked(broken);
        }
    }
}

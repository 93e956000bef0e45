#include "devices/uTDataSender.h"

#include <QHostAddress>
#include <cstring>

namespace {
constexpr char IdentityTag[] = "Dq3W";
constexpr size_t IdentityTagSize = 4;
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
    QMetaObject::invokeMethod(this, [this, &call] { call(*m_owner); }, Qt::BlockingQueuedConnection);
}

uint32_t TDataSender::HostIPv4() const
{
    // A host name gives 0; it is resolved only when connecting.
    return QHostAddress(m_host).toIPv4Address();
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

void TDataSender::Wait(int ms) { m_seams.Sleep(ms); }

void TDataSender::Write(const std::vector<uint8_t> &bytes, size_t from, size_t count)
{
    from = std::min(from, bytes.size());
    m_client->Write(bytes.data() + from, std::min(count, bytes.size() - from));
}

void TDataSender::Write(const char *text, size_t count)
{
    m_client->Write(reinterpret_cast<const uint8_t *>(text), count);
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
    Write("TVX?", 4);
    uint8_t hello[3];
    m_client->Read(hello, sizeof hello);
    if (hello[0] != 'O' || hello[1] != 'k')
        return false;
    Write("TVXi", 4);
    std::vector<uint8_t> identity(hello[2] == 1 ? 21 : 23);
    m_client->Read(identity.data(), identity.size());
    return std::memcmp(identity.data(), IdentityTag, IdentityTagSize) == 0;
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

void TDataSender::SendComposition() {}

#include "tests/support/TDisplaySimulator.h"

#include "devices/Udevicepayloads.h"
#include "platform/TTcpClient.h"

#include <QTcpServer>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// Both bytes of the default answer pair. Refusals use other pairs: 200, 204, 211 and 213.
constexpr uint8_t Ok = 170;
constexpr size_t ConfigSize = 709;
constexpr size_t FontsSize = 76842;
constexpr size_t ScheduleSize = 8759;
constexpr size_t SpotHeaderSize = 70;
constexpr size_t SpecialRecordSize = 66;
// Fixed payload sizes of the single commands.
const std::map<uint8_t, size_t> PayloadSizes = {{1, ConfigSize}, {3, FontsSize}, {4, 7},  {5, 8},
                                                {12, 1},         {18, 0},        {19, 14}};

// The high byte comes first: {0x01, 0x02} gives 258.
uint16_t BigEndian16(const uint8_t *p)
{
    return uint16_t(p[0] << 8 | p[1]);
}

// Hands accepted sockets over as descriptors, so that a TTcpClient takes them.
class TServer : public QTcpServer
{
public:
    // Descriptors queued by incomingConnection and drained by Run in arrival order. No QTcpSocket
    // is made for them, so the TTcpClient that adopts one owns it.
    std::vector<qintptr> Pending;

protected:
    void incomingConnection(qintptr descriptor) override { Pending.push_back(descriptor); }
};

// Expands run-length records into raw R, G, B bytes; false when they do not make exactly
// rawSize bytes.
bool Expand(const std::vector<uint8_t> &in, size_t rawSize, std::vector<uint8_t> &out)
{
    out.clear();
    for (size_t i = 0; i < in.size();) {
        // A 0xFF marker starts a literal run. The next byte is the pixel count minus one, and 3n
        // bytes follow to be copied as they are: FF 01 a b c d e f gives two pixels.
        if (in[i] == 0xFF) {
            if (i + 2 > in.size())
                return false;
            const size_t n = size_t(in[i + 1]) + 1;
            if (i + 2 + 3 * n > in.size())
                return false;
            out.insert(out.end(), in.begin() + long(i) + 2, in.begin() + long(i + 2 + 3 * n));
            i += 2 + 3 * n;
        } else {
            // Any other first byte is a repeat count minus one, followed by one triple: 02 r g b
            // gives the triple three times.
            if (i + 4 > in.size())
                return false;
            for (int k = 0; k <= in[i]; ++k)
                out.insert(out.end(), in.begin() + long(i) + 1, in.begin() + long(i) + 4);
            i += 4;
        }
        // Stopping as soon as the output overshoots bounds the memory that a bad stream can take.
        if (out.size() > rawSize)
            return false;
    }
    return out.size() == rawSize;
}
} // namespace

class TDisplaySimulator::TImpl
{
public:
    // Config starts as ConfigSize zeros, so command 2 has something to send before any upload. The
    // constructor blocks until Run has tried to listen, so Port() is settled on return: the bound
    // port, or 0 when listening failed.
    explicit TImpl(TSimOptions options) : m_options(std::move(options))
    {
        m_state.Config.assign(ConfigSize, 0);
        m_thread.reset(QThread::create([this] { Run(); }));
        m_thread->start();
        std::unique_lock lock(m_mutex);
        m_ready.wait(lock, [this] { return m_listening; });
    }

    // m_stop ends Run's loop and also every wait inside the TTcpClient through its stop predicate.
    // The thread is joined before the kept-open handles are closed.
    ~TImpl()
    {
        m_stop = true;
        m_thread->wait();
        for (int descriptor : m_keptOpen)
            ::close(descriptor);
    }

    uint16_t Port() const { return m_port; }

    // Returns a copy made under the lock, so a test never sees a half-applied update.
    TSimState State() const
    {
        std::lock_guard lock(m_mutex);
        return m_state;
    }

    void SetConfig(std::vector<uint8_t> config)
    {
        std::lock_guard lock(m_mutex);
        m_state.Config = std::move(config);
    }

private:
    // The server lives on this thread's stack. m_server lets ResetIfScripted, which runs on this
    // same thread from Serve, close it.
    void Run()
    {
        TServer server;
        m_server = &server;
        const bool ok = server.listen(QHostAddress::LocalHost, m_options.Port);
        {
            std::lock_guard lock(m_mutex);
            // When listen fails, the port is reported as 0 and the loop below never runs.
            m_port = ok ? server.serverPort() : 0;
            m_listening = true;
        }
        m_ready.notify_all();
        while (ok && !m_stop) {
            // Once refusing, the listener stays closed for the rest of the run. The 20 ms sleep
            // keeps m_stop checked.
            if (m_refusing && server.isListening())
                server.close();
            if (server.isListening())
                server.waitForNewConnection(20);
            else
                QThread::msleep(20);
            // Serve blocks until its connection ends, so later connections wait here or in the
            // backlog.
            while (!server.Pending.empty()) {
                const qintptr descriptor = server.Pending.front();
                server.Pending.erase(server.Pending.begin());
                Serve(descriptor);
            }
        }
        m_server = nullptr;
    }

    // The event is appended under the lock, but the callback runs outside it. That way the
    // callback can call State() without deadlocking on the non-recursive mutex.
    void Event(const QString &text)
    {
        {
            std::lock_guard lock(m_mutex);
            m_state.Events.push_back(text);
        }
        if (m_options.OnEvent)
            m_options.OnEvent(text);
    }

    void Serve(qintptr descriptor)
    {
        // The simulator waits for its client as long as the test runs; stop ends any wait.
        TTcpClient client(TTcpTimeouts{1000, 60000, 60000}, [this] { return m_stop.load(); });
        client.Adopt(descriptor);
        // A second handle keeps the connection's state readable after the client has closed the
        // first on seeing the other side go.
        m_watch = ::dup(int(descriptor));
        // Drops an answer held back on an earlier connection, so it never goes out on this one.
        m_held.clear();
        {
            std::lock_guard lock(m_mutex);
            ++m_state.Connections;
        }

        try {
            while (!m_stop)
                Handle(client, descriptor);
        } catch (const ETcpError &) {
            // The client went away, or the stall or reset of the script ended the connection.
        }
        // The ending is read before Disconnect, because after our own close the socket state would
        // no longer show what the other side did.
        const QString ending = Ending();
        client.Disconnect();
        // The second handle holds the connection open after the client's is closed.
        if (m_watch >= 0 && m_options.Faults.KeepsConnectionsOpen)
            m_keptOpen.push_back(m_watch);
        else if (m_watch >= 0)
            ::close(m_watch);
        m_watch = -1;
        std::lock_guard lock(m_mutex);
        m_state.Endings.push_back(ending);
    }

    // Reads the kernel's TCP state through the second handle. An orderly end from the other side
    // leaves CLOSE_WAIT and gives "closed", and CLOSE gives "reset". A missing handle, as after
    // ResetConnection, or any other state, such as a stall ended by stop, gives "dropped".
    QString Ending() const
    {
        tcp_info info{};
        socklen_t size = sizeof info;
        if (m_watch < 0 || getsockopt(m_watch, IPPROTO_TCP, TCP_INFO, &info, &size) != 0)
            return QStringLiteral("dropped");
        // The other side's end arrived, and nothing of ours has closed the connection yet.
        if (info.tcpi_state == TCP_CLOSE_WAIT)
            return QStringLiteral("closed");
        if (info.tcpi_state == TCP_CLOSE)
            return QStringLiteral("reset");
        return QStringLiteral("dropped");
    }

    std::vector<uint8_t> Read(TTcpClient &client, size_t count)
    {
        std::vector<uint8_t> bytes(count);
        client.Read(bytes.data(), count);
        return bytes;
    }

    // On the connection itself: Qt's socket takes the client's end of its sending for the end of
    // the connection, and a display still answers after it. False when the connection is gone.
    bool SendRaw(const QByteArray &bytes)
    {
        // Loops over partial sends. MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE. EAGAIN,
        // EWOULDBLOCK and EINTR wait up to 20 ms for writability and retry unless stopping. Any
        // other error, or m_watch being -1, returns false.
        for (qsizetype done = 0; done < bytes.size();) {
            const ssize_t sent =
                ::send(m_watch, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
            if (sent > 0) {
                done += sent;
            } else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) && !m_stop) {
                pollfd writable = {m_watch, POLLOUT, 0};
                ::poll(&writable, 1, 20);
            } else {
                return false;
            }
        }
        return true;
    }

    void Send(const QByteArray &bytes)
    {
        // Turns a lost connection into ETcpError, which ends Serve's loop.
        if (!SendRaw(bytes))
            throw ETcpError(QStringLiteral("the client has gone"));
    }

    // An answer and the bytes the script adds to it, in one write.
    void Say(const uint8_t *answer, size_t count, uint8_t after)
    {
        // Delays are keyed by the command the answer follows. Identity uses AfterIdentity and the
        // spot closing uses 0.
        const auto delay = m_options.Faults.AnswerDelayMs.find(after);
        if (delay != m_options.Faults.AnswerDelayMs.end())
            QThread::msleep(ulong(delay->second));
        QByteArray bytes(reinterpret_cast<const char *>(answer), qsizetype(count));
        uint16_t spot;
        {
            std::lock_guard lock(m_mutex);
            spot = m_state.UploadSpot;
        }
        auto &extras = m_options.Faults.Extras;
        // Takes the first extra for this command whose Spot is negative (any spot) or equals the
        // current upload spot. It is erased, so each extra fires once.
        const auto extra = std::find_if(extras.begin(), extras.end(), [&](const TSimFaults::TExtra &e) {
            return e.After == after && (e.Spot < 0 || e.Spot == spot);
        });
        QByteArray late;
        int delayMs = 0;
        if (extra != extras.end()) {
            // A delayed extra goes out as its own later write, and an undelayed one joins the
            // answer in the same write.
            if (extra->DelayMs > 0) {
                late = extra->Bytes;
                delayMs = extra->DelayMs;
            } else {
                bytes += extra->Bytes;
            }
            extras.erase(extra);
        }
        // The first answer to the held command is kept back and nothing is sent. The next Say
        // sends both together in one write.
        if (after == m_options.Faults.HoldAnswer && m_held.isEmpty()) {
            m_held = bytes;
            return;
        }
        Send(m_held + bytes);
        m_held.clear();
        if (delayMs > 0) {
            QThread::msleep(ulong(delayMs));
            // The client may have closed meanwhile, which is its own affair.
            SendRaw(late);
        }
    }

    // Returns the pair actually sent, so callers go on only when it was {Ok, Ok}, even if the
    // script replaced it.
    TSimPair Answer(uint8_t command, TSimPair fallback = {Ok, Ok})
    {
        const auto scripted = m_options.Faults.Replies.find(command);
        const TSimPair pair = scripted != m_options.Faults.Replies.end() ? scripted->second : fallback;
        Say(pair.data(), pair.size(), command);
        return pair;
    }

    void Handle(TTcpClient &client, qintptr descriptor)
    {
        const std::vector<uint8_t> tag = Read(client, 4);
        // Greeting: send Hello, expect "TVXi", then answer with the scripted identity.
        if (std::memcmp(tag.data(), "TVX?", 4) == 0) {
            Event(QStringLiteral("hello"));
            Send(m_options.Faults.Hello);
            if (Read(client, 4) != std::vector<uint8_t>{'T', 'V', 'X', 'i'})
                throw ETcpError(QStringLiteral("no identity request"));
            const QByteArray &identity = m_options.Faults.Identity;
            Say(reinterpret_cast<const uint8_t *>(identity.constData()), size_t(identity.size()),
                TSimFaults::AfterIdentity);
            return;
        }
        if (std::memcmp(tag.data(), "Dq3W", 4) != 0)
            throw ETcpError(QStringLiteral("not a command"));
        const uint8_t command = Read(client, 1)[0];
        Event(QString::number(command));
        // Set by ResetIfScripted: this many later connections are reset right after their first
        // command byte.
        if (m_breakReconnects > 0) {
            --m_breakReconnects;
            Event(QStringLiteral("broken"));
            ResetConnection(client, descriptor);
            throw ETcpError(QStringLiteral("broken"));
        }
        // A stalled command gets no answer. Reading ends only when the client read fails or stop
        // ends it.
        if (command == m_options.Faults.StallCommand)
            for (;;)
                Read(client, 1);
        switch (command) {
        case 2: {
            std::vector<uint8_t> config = State().Config;
            // Padded or cut to ConfigSize. Command 2 gets the bare configuration with no answer
            // pair.
            config.resize(ConfigSize);
            // Trickling sends one byte every 20 ms, so the 709 bytes take about 14 seconds.
            if (command == m_options.Faults.TrickleCommand)
                for (size_t i = 0; i < config.size() && !m_stop; ++i) {
                    client.Write(&config[i], 1);
                    QThread::msleep(20);
                }
            else
                client.Write(config.data(), config.size());
            return;
        }
        case 7:
            ReceiveSchedule(client);
            return;
        case 11:
            ReceiveSpot(client, descriptor);
            return;
        case 13:
            SendState();
            return;
        case 16:
            Resume(client, descriptor);
            return;
        default:
            ReceiveSingle(client, command);
        }
    }

    void ReceiveSingle(TTcpClient &client, uint8_t command)
    {
        const auto size = PayloadSizes.find(command);
        // An unknown command gets {200, 200} and no payload is read.
        if (size == PayloadSizes.end()) {
            Answer(command, {200, 200});
            return;
        }
        std::vector<uint8_t> payload = Read(client, size->second);
        TSimPair fallback = {Ok, Ok};
        // A command 5 payload other than ErasePayload() is refused with {204, 204} unless a reply
        // is scripted.
        if (command == 5 && payload != ErasePayload())
            fallback = {204, 204};
        {
            std::lock_guard lock(m_mutex);
            // An uploaded configuration becomes what command 2 later sends back. Payloads keeps
            // only the latest payload per command.
            if (command == 1)
                m_state.Config = payload;
            m_state.Payloads[command] = std::move(payload);
        }
        Answer(command, fallback);
    }

    void ReceiveSchedule(TTcpClient &client)
    {
        std::vector<uint8_t> schedule = Read(client, ScheduleSize);
        {
            std::lock_guard lock(m_mutex);
            // Bytes 2–3 hold the spot count, capped at 512. Spot i's frame count sits at bytes
            // 5+2i and 6+2i, so three spots use bytes 5 to 10.
            const int spots = std::min(BigEndian16(&schedule[2]), uint16_t(512));
            m_state.Spots.assign(size_t(spots), TSimSpot{});
            for (int i = 0; i < spots; ++i)
                m_state.Spots[size_t(i)].Frames.resize(BigEndian16(&schedule[5 + 2 * size_t(i)]));
            m_state.Schedule = std::move(schedule);
            // A new schedule restarts the upload position and the header count.
            m_state.UploadSpot = 0;
            m_state.UploadedFrames = 0;
            m_headers = 0;
        }
        if (Answer(7) == TSimPair{Ok, Ok}) {
            std::lock_guard lock(m_mutex);
            m_state.UploadState = 1;
        }
    }

    void ReceiveSpot(TTcpClient &client, qintptr descriptor)
    {
        std::vector<uint8_t> header = Read(client, SpotHeaderSize);
        bool room;
        {
            std::lock_guard lock(m_mutex);
            // Headers take spot indices in order. When every spot has a header, or the next index
            // is RefusedSpot, the answer is {211, 211}. m_headers does not advance on refusal, so
            // a refused index keeps being refused.
            room = m_headers < m_state.Spots.size() && int(m_headers) != m_options.Faults.RefusedSpot;
            if (room) {
                m_state.UploadSpot = uint16_t(m_headers++);
                m_state.UploadedFrames = 0;
                m_state.Spots[m_state.UploadSpot].Header = std::move(header);
            }
        }
        if (!room) {
            const TSimPair full = {211, 211};
            Say(full.data(), full.size(), 11);
        } else if (Answer(11) == TSimPair{Ok, Ok})
            ReceiveFrames(client, descriptor);
    }

    void Resume(TTcpClient &client, qintptr descriptor)
    {
        // Spot then frame, both big-endian. They must equal the current upload position exactly,
        // or {213, 213} is sent and no frames follow.
        const std::vector<uint8_t> point = Read(client, 4);
        bool matches;
        {
            std::lock_guard lock(m_mutex);
            matches = BigEndian16(&point[0]) == m_state.UploadSpot &&
                      BigEndian16(&point[2]) == m_state.UploadedFrames &&
                      m_state.UploadSpot < m_state.Spots.size();
        }
        if (Answer(16, matches ? TSimPair{Ok, Ok} : TSimPair{213, 213}) == TSimPair{Ok, Ok})
            ReceiveFrames(client, descriptor);
    }

    void SendState()
    {
        // Bytes 0–7 stay zero. Spot 2 with 300 frames uploaded gives bytes 9–12 as 00 02 01 2C.
        uint8_t state[13] = {};
        {
            std::lock_guard lock(m_mutex);
            state[8] = m_state.UploadState;
            state[9] = uint8_t(m_state.UploadSpot >> 8);
            state[10] = uint8_t(m_state.UploadSpot);
            state[11] = uint8_t(m_state.UploadedFrames >> 8);
            state[12] = uint8_t(m_state.UploadedFrames);
        }
        Say(state, sizeof state, 13);
    }

    // Frames of the spot being uploaded, from the first that has not arrived yet, then the
    // closing pair.
    void ReceiveFrames(TTcpClient &client, qintptr descriptor)
    {
        for (;;) {
            size_t spot, frame, count;
            {
                std::lock_guard lock(m_mutex);
                spot = m_state.UploadSpot;
                frame = m_state.UploadedFrames;
                // The position is reread on each pass, because the previous pass advanced it.
                count = m_state.Spots[spot].Frames.size();
            }
            // The reset check comes before the bound check, so a reset scripted at frame == count
            // still fires after the last frame.
            ResetIfScripted(client, descriptor, spot, frame);
            if (frame >= count)
                break;
            TSimFrame received = ReceiveFrame(client);
            std::lock_guard lock(m_mutex);
            // Frames are stored by arrival position, not by the index in their header.
            m_state.Spots[spot].Frames[frame] = std::move(received);
            ++m_state.UploadedFrames;
        }
        size_t spot;
        {
            // The composition is whole once its last spot's frames are in, as the pair says.
            std::lock_guard lock(m_mutex);
            spot = m_state.UploadSpot;
            // The upload counts as complete (state 2) only when every spot's header was accepted
            // and this is the last spot.
            if (m_headers == m_state.Spots.size() && spot + 1 == m_state.Spots.size())
                m_state.UploadState = 2;
        }
        Say(m_options.Faults.SpotClosing.data(), 2, 0);
        // The reset after closing fires once, then is disarmed with -1.
        if (int(spot) == m_options.Faults.ResetAfterClosing) {
            m_options.Faults.ResetAfterClosing = -1;
            Event(QStringLiteral("reset"));
            ResetConnection(client, descriptor);
            throw ETcpError(QStringLiteral("reset"));
        }
    }

    void ResetIfScripted(TTcpClient &client, qintptr descriptor, size_t spot, size_t frame)
    {
        auto &resets = m_options.Faults.Resets;
        for (auto it = resets.begin(); it != resets.end(); ++it) {
            // The first reset matching this exact spot and frame applies. Reading AfterBytes first
            // makes it land partway through the frame.
            if (size_t(it->Spot) != spot || size_t(it->Frame) != frame)
                continue;
            Read(client, size_t(it->AfterBytes));
            QThread::msleep(ulong(it->DelayMs));
            // Erasing is safe here because the loop is always left by the throw below.
            resets.erase(it);
            Event(QStringLiteral("reset"));
            if (m_options.Faults.RefuseReconnect) {
                // Stop listening before the reset reaches the client, or its immediate reconnect
                // would land in the listen backlog and count as accepted.
                m_refusing = true;
                m_server->close();
            }
            // Arms the resets of the following connections.
            m_breakReconnects = m_options.Faults.BreakReconnects;
            ResetConnection(client, descriptor);
            throw ETcpError(QStringLiteral("reset"));
        }
    }

    void ResetConnection(TTcpClient &client, qintptr descriptor)
    {
        // No lingering: the client sees a reset, not an orderly close. It goes out when the last
        // handle of the connection is closed.
        const linger noLinger = {1, 0};
        // A zero linger timeout makes the close send a reset. The client's handle and the second
        // handle must both be closed before it goes out.
        setsockopt(int(descriptor), SOL_SOCKET, SO_LINGER, &noLinger, sizeof noLinger);
        client.Disconnect();
        if (m_watch >= 0)
            ::close(m_watch);
        m_watch = -1;
    }

    TSimFrame ReceiveFrame(TTcpClient &client)
    {
        // Header layout: index in bytes 0–1, compressed flag in 2, special flag in 3, payload
        // length in 4–5, time in 6–7. A special frame has a 66-byte record after its payload.
        const std::vector<uint8_t> header = Read(client, 8);
        TSimFrame frame;
        frame.Received = true;
        frame.Index = BigEndian16(&header[0]);
        frame.Compressed = header[2] == 1;
        frame.Special = header[3] == 1;
        frame.Time = BigEndian16(&header[6]);
        const size_t length = BigEndian16(&header[4]);
        if (!m_options.KeepPixels) {
            // The pixels are not kept: one buffer takes every payload, so a long upload costs no
            // allocation per frame.
            m_payload.resize(length);
            client.Read(m_payload.data(), length);
            if (frame.Special)
                frame.SpecialRecord = Read(client, SpecialRecordSize);
            return frame;
        }
        std::vector<uint8_t> payload = Read(client, length);
        if (frame.Special)
            frame.SpecialRecord = Read(client, SpecialRecordSize);
        size_t width, height;
        {
            std::lock_guard lock(m_mutex);
            // Schedule bytes 0 and 1 give the height in rows of 8 and the width in columns of 16.
            // Values 4 and 6 give 32 by 96 pixels, or 9216 raw bytes.
            height = size_t(m_state.Schedule[0]) * 8;
            width = size_t(m_state.Schedule[1]) * 16;
        }
        std::vector<uint8_t> raw;
        if (!frame.Compressed)
            raw = std::move(payload);
        else if (!Expand(payload, width * height * 3, raw))
            return frame;
        if (frame.Special || !m_options.Wiring.empty()) {
            const std::vector<uint8_t> pixels = Unwire(raw, width, height, frame.Special);
            frame.Pixels.assign(pixels.begin(), pixels.end());
        } else {
            frame.Pixels.assign(raw.begin(), raw.end());
        }
        return frame;
    }

    // Puts the payload's pixels back where they stand on the display, as blue, green, red.
    std::vector<uint8_t> Unwire(const std::vector<uint8_t> &raw, size_t width, size_t height,
                                bool special) const
    {
        std::vector<uint8_t> pixels(width * height * 3, 0);
        if (raw.size() != pixels.size())
            return {};
        // Swaps R, G, B into B, G, R.
        auto put = [&](size_t from, size_t to) {
            pixels[to] = raw[from + 2];
            pixels[to + 1] = raw[from + 1];
            pixels[to + 2] = raw[from];
        };
        if (special) {
            for (size_t i = 0; i < pixels.size(); i += 3)
                put(i, i);
            return pixels;
        }
        size_t from = 0;
        // Boards are consumed by port, 0 to 7, and within a port in Wiring order. Each takes 8
        // rows of 16 pixels (384 bytes). A board at x 1, y 0 fills columns 16–31. Off-display
        // pixels are skipped but still use their bytes, and boards on ports 8 and above are never
        // read.
        for (uint8_t port = 0; port < 8; ++port)
            for (const TSimBoard &board : m_options.Wiring) {
                if (board.Port != port)
                    continue;
                for (size_t r = 0; r < 8; ++r)
                    for (size_t c = 0; c < 16; ++c, from += 3) {
                        const size_t x = board.x * 16 + c, y = board.y * 8 + r;
                        if (x < width && y < height && from < raw.size())
                            put(from, (y * width + x) * 3);
                    }
            }
        return pixels;
    }

    TSimOptions m_options;
    std::unique_ptr<QThread> m_thread;
    mutable std::mutex m_mutex;
    std::condition_variable m_ready;
    bool m_listening = false;
    uint16_t m_port = 0;
    // Read by the client's stop predicate and by the loops, across threads.
    std::atomic<bool> m_stop{false};
    // Written in ResetIfScripted and read by Run's loop.
    std::atomic<bool> m_refusing{false};
    int m_breakReconnects = 0;      // connections still to reset once accepted
    int m_watch = -1;               // second handle of the connection being served
    QTcpServer *m_server = nullptr; // the listener of Run, for the refusal of reconnects
    size_t m_headers = 0;           // spot headers accepted since the schedule
    TSimState m_state;
    std::vector<uint8_t> m_payload; // frame payloads that are not kept, on the simulator's thread
    QByteArray m_held;              // an answer held back to go out with the next
    std::vector<int> m_keptOpen;    // handles of connections the simulator never closes
};

// TImpl gets a copy of the options because the UDP side still reads UdpPort and CardSizeMb from
// them. The UDP side also takes the TCP port that TImpl's constructor waited for.
TDisplaySimulator::TDisplaySimulator(TSimOptions options)
    : m_impl(std::make_unique<TImpl>(options)),
      m_udp(std::make_unique<TSimUdpSide>(options.UdpPort, m_impl->Port(), options.CardSizeMb))
{
}

TDisplaySimulator::~TDisplaySimulator() = default;

uint16_t TDisplaySimulator::Port() const
{
    return m_impl->Port();
}

TSimState TDisplaySimulator::State() const
{
    return m_impl->State();
}

void TDisplaySimulator::SetConfig(std::vector<uint8_t> config)
{
    m_impl->SetConfig(std::move(config));
}

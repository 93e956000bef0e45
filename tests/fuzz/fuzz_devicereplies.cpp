// Arbitrary bytes as what a display controller answers over TCP: the hello and the identity, the
// reply pairs of single commands and of an upload, raw answers (the state, the configuration) and
// the state answer from which an upload resumes after a break. The sending thread runs for real
// against a connection that plays the input back; nothing may crash, the thread always finishes,
// a command succeeds only on the pair 170, 170 (or a whole raw answer) with nothing unasked after
// it, a display's upload only when the display's last answer was a state answer that says it
// holds the upload whole, and what the console is told stays within the composition.
//
// The input: the first byte picks the operation; then, for every connect and write of the sender
// and whenever a read finds too few bytes waiting, one chunk: a length byte and that many bytes
// that arrive, or 255 for a connection that breaks there. When the input is used up nothing more
// arrives and reads time out.

#include "core/Udeviceblocks.h"
#include "core/Uglobaldefs.h"
#include "core/Utcomposition.h"
#include "core/Utpx5display.h"
#include "devices/Udevicepayloads.h"
#include "devices/uTDataSender.h"
#include "tests/fuzz/TFuzzSupport.h"

#include <QCoreApplication>
#include <QDateTime>
#include <algorithm>
#include <deque>

namespace {
constexpr uint8_t BreakHere = 255;

// The controller's side of the conversation, read from the input.
class TPlayback
{
public:
    TPlayback(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}

    // One chunk: false when it breaks the connection.
    bool Arrive()
    {
        if (m_at >= m_size)
            return true;
        const uint8_t length = m_data[m_at++];
        if (length == BreakHere)
            return false;
        for (size_t i = 0; i < length && m_at < m_size; ++i)
            Waiting.push_back(m_data[m_at++]);
        return true;
    }
    bool Exhausted() const { return m_at >= m_size; }

    std::deque<uint8_t> Waiting;
    // What the last read gave and whether bytes were left waiting after it.
    std::vector<uint8_t> LastRead;
    bool LeftAfterLastRead = false;
    // The command of the last header written, and whether the last read was the state answer to
    // it saying that the upload arrived whole.
    uint8_t Command = 0;
    bool StateComplete = false;

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_at = 0;
};

class TPlaybackTransport : public ITcpTransport
{
public:
    explicit TPlaybackTransport(TPlayback &playback) : m_playback(playback) {}
    void SetHostPort(const QString &, uint16_t) override {}
    void SetStatusHandler(std::function<void(eTcpStatus)>) override {}
    void Connect() override
    {
        m_playback.Waiting.clear();
        if (!m_playback.Arrive())
            throw ETcpError(QStringLiteral("Connection refused"));
        m_connected = true;
    }
    bool Connected() const override { return m_connected; }
    void Disconnect() override
    {
        m_connected = false;
        m_playback.Waiting.clear();
    }
    void Write(const uint8_t *data, size_t count) override
    {
        Live();
        if (count == 5 && std::equal(data, data + 4, "Dq3W"))
            m_playback.Command = data[4];
        if (!m_playback.Arrive())
            Break();
    }
    void Read(uint8_t *data, size_t count) override
    {
        Live();
        while (m_playback.Waiting.size() < count) {
            if (m_playback.Exhausted())
                throw ETcpError(QStringLiteral("Timed out"), true);
            if (!m_playback.Arrive())
                Break();
        }
        m_playback.LastRead.assign(m_playback.Waiting.begin(), m_playback.Waiting.begin() + ptrdiff_t(count));
        m_playback.Waiting.erase(m_playback.Waiting.begin(), m_playback.Waiting.begin() + ptrdiff_t(count));
        std::copy(m_playback.LastRead.begin(), m_playback.LastRead.end(), data);
        m_playback.LeftAfterLastRead = !m_playback.Waiting.empty();
        m_playback.StateComplete =
            m_playback.Command == dcInfo && count == TDeviceState::Size && data[8] == usComplete;
    }
    void ClearInput() override { m_playback.Waiting.clear(); }
    bool HasUnreadInput() const override { return !m_playback.Waiting.empty(); }
    // A wait for surplus bytes takes the next chunk, if any; a break there ends the connection
    // quietly, for the next write or read to find.
    bool InputArrives(int) override
    {
        if (m_playback.Waiting.empty() && m_connected && !m_playback.Exhausted() && !m_playback.Arrive())
            Disconnect();
        return !m_playback.Waiting.empty();
    }
    bool EndsQuietly(int ms) override { return !InputArrives(ms); }

private:
    void Live() const
    {
        if (!m_connected)
            throw ETcpError(QStringLiteral("Not connected"));
    }
    [[noreturn]] void Break()
    {
        Disconnect();
        throw ETcpError(QStringLiteral("Connection reset by peer"));
    }

    TPlayback &m_playback;
    bool m_connected = false;
};

// Checks what the thread tells the window against the composition it sends.
class TCheckingReport : public ISenderReport
{
public:
    TCheckingReport(const TComposition *composition, const TPlayback &playback)
        : m_composition(composition), m_playback(playback)
    {
    }
    bool IsFinished = false;
    bool Succeeded = false;
    bool RunFailed = false;
    // For each display whose upload ended without an error: whether its last answer said it
    // holds the upload whole.
    std::vector<bool> DisplaysConfirmed;

    void Checking(uint32_t, uint16_t) override {}
    void Connecting(uint32_t, uint16_t, QString) override {}
    void Reply(uint8_t) override {}
    void Status(uint8_t status, uint8_t consoleKind) override
    {
        Check(status >= ssSendingConfig && status <= ssStopped && consoleKind <= ckInfo);
        RunFailed |= status == ssSendFailed;
    }
    void ErrorPair(uint8_t first, uint8_t second) override { Check(first != second); }
    void Failed(bool) override {}
    void ProgressPos(uint8_t bar, int position) override
    {
        Check(position >= 0);
        if (bar == pbFrames)
            Check(position <= Frames());
        if (bar == pbSpots)
            Check(position <= Spots());
    }
    void ProgressStep(uint8_t bar) override
    {
        if (bar == pbFrames)
            Check(++m_frameSteps <= Frames() * MaxBreaks * Displays);
        if (bar == pbDisplays)
            DisplaysConfirmed.push_back(m_playback.StateComplete);
    }
    void ProgressMax(uint8_t bar, int maximum) override
    {
        Check(bar == pbFrames ? maximum == Frames() : bar != pbSpots || maximum == Spots());
    }
    void Finished(bool succeeded) override
    {
        Check(!IsFinished);
        IsFinished = true;
        Succeeded = succeeded;
    }
    void Exception(QString text) override { Check(!text.isEmpty()); }
    void Retry(int attempt, int secondsLeft) override
    {
        Check(attempt >= 1 && attempt <= MaxBreaks && secondsLeft >= 1 && secondsLeft <= 8);
    }
    void SpotSent(QString) override { Check(m_composition != nullptr); }
    void Problem(int message, QStringList texts) override
    {
        if (message != spFramesLost)
            return;
        // The first and last frame lost, counted from 1, and the spot.
        Check(m_composition && texts.size() == 3);
        const int first = texts[0].toInt(), last = texts[1].toInt();
        bool known = false;
        for (const TSpot &spot : m_composition->Spots)
            known |= spot.Name == texts[2] && last == spot.GetFrameCount();
        Check(first >= 1 && first <= last && known);
    }

private:
    // A display's upload gives up at its fifth break, having sent its frames at most that often.
    static constexpr int MaxBreaks = 5;
    static constexpr int Displays = 2;
    int Frames() const { return m_composition ? m_composition->GetFrameCount() : 0; }
    int Spots() const { return m_composition ? int(m_composition->Spots.size()) : 0; }
    const TComposition *m_composition;
    const TPlayback &m_playback;
    int m_frameSteps = 0;
};

// Two spots of two and three frames for two displays of one board each.
struct TUpload
{
    TComposition Composition;
    std::vector<TPX5Display> Displays;

    TUpload()
    {
        Composition.SetDisplaySettings(1, 1, edtRectangle, ebtTVX30);
        const int pixels = int(Composition.Size.PixelWidth * Composition.Size.PixelHeight);
        for (int s = 0; s < 2; ++s) {
            Composition.AddSpot();
            TSpot &spot = Composition.Spots.back();
            spot.Name = QStringLiteral("spot %1").arg(s + 1);
            for (int f = 0; f < s + 2; ++f) {
                TFrm frame(pixels, 40);
                std::fill(frame.Pixels.begin(), frame.Pixels.end(), uint8_t(f * 40 + s));
                spot.Frames.push_back(std::move(frame));
            }
        }
        TPX5Display display;
        display.SetGeometry(1, 1, edtRectangle, ebtTVX30);
        display.Boards[0].Adress = "0A0001";
        display.IP = QStringLiteral("127.0.0.1");
        display.Port = 2101;
        display.Checked = true;
        Displays = {display, display};
    }
};

struct TOperation
{
    uint8_t Command;
    std::vector<uint8_t> Payload;
    // The length of a raw answer; 0 for a reply pair.
    size_t AnswerSize;
};

std::vector<TOperation> Operations()
{
    std::vector<uint8_t> dateTime;
    DateTimePayload(QDateTime(QDate(2016, 3, 9), QTime(13, 45, 30)), dateTime);
    // A configuration block and the font block after it.
    std::vector<uint8_t> config(DeviceBlocks::DisplayConfigBlockSize + 40, 7);
    return {
        {dcComposition, {}, 0},
        {dcInfo, {}, TDeviceState::Size},
        {dcDownloadConfig, {}, DeviceBlocks::DisplayConfigBlockSize},
        {dcUploadConfig, config, 0},
        {dcSetDateTime, dateTime, 0},
        {dcErase, ErasePayload(), 0},
        {dcShowAddresses, {ShowAddressesAllPorts}, 0},
        {dcShowAddresses, {ShowAddressesOff}, 0},
        {dcReset, {}, 0},
        {dcNetSettings, NetSettingsPayload({192, 168, 1, 20}, {255, 255, 255, 0}, {192, 168, 1, 1}, 2101), 0},
    };
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    EnsureApplication<QCoreApplication>(); // the thread reports through the event loop
    static const bool init = (InitBoardDimensions(), true);
    (void)init;
    static const std::vector<TOperation> operations = Operations();
    if (size == 0)
        return 0;
    const TOperation &operation = operations[data[0] % operations.size()];
    TPlayback playback(data + 1, size - 1);
    TUpload upload;
    const bool uploading = operation.Command == dcComposition;
    TCheckingReport report(uploading ? &upload.Composition : nullptr, playback);
    std::vector<uint8_t> send = operation.Payload;
    std::vector<uint8_t> receive(operation.AnswerSize);

    TSenderSeams seams;
    seams.Sleep = [](int) {};
    seams.MakeTransport = [&playback](std::function<bool()>) {
        return std::make_unique<TPlaybackTransport>(playback);
    };
    new TDataSender(&report, uploading ? &upload.Composition : nullptr, &receive, &send, 2101,
                    QStringLiteral("127.0.0.1"), operation.Command, uploading ? &upload.Displays : nullptr,
                    seams);
    while (!report.IsFinished)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // The thread deletes itself with a deferred delete once it has reported.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A run that did not fail counts every display it finished as sent.
    if (uploading && !report.RunFailed)
        for (bool confirmed : report.DisplaysConfirmed)
            Check(confirmed);
    if (report.Succeeded && !uploading) {
        Check(!playback.LeftAfterLastRead);
        if (operation.AnswerSize)
            Check(receive.size() == operation.AnswerSize && playback.LastRead == receive);
        else
            Check(playback.LastRead == std::vector<uint8_t>{drOk, drOk});
    }
    return 0;
}

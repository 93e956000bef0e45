#pragma once
// What the sending thread reports to its window. TDataSender calls it on the main thread and
// waits until each call has returned; texts are passed by value.

#include <QString>
#include <QStringList>
#include <cstdint>

// Progress bars addressed by the calls; pbAll stands for all three at once.
enum eProgressBar : uint8_t
{
    pbDisplays = 0,
    pbSpots = 1,
    pbFrames = 2,
    pbAll = 4
};

class ISenderReport
{
public:
    virtual ~ISenderReport() = default;
    // ipv4 holds the first octet in its most significant byte; 0 for a host name, which
    // hostName then holds (empty for a dotted address).
    virtual void Checking(uint32_t ipv4, uint16_t port) = 0;
    virtual void Connecting(uint32_t ipv4, uint16_t port, QString hostName) = 0;
    virtual void Reply(uint8_t code) = 0;
    virtual void Status(uint8_t status, uint8_t consoleKind) = 0;
    virtual void ErrorPair(uint8_t first, uint8_t second) = 0;
    virtual void Failed(bool failed) = 0;
    virtual void ProgressPos(uint8_t bar, int position) = 0;
    virtual void ProgressStep(uint8_t bar) = 0;
    virtual void ProgressMax(uint8_t bar, int maximum) = 0;
    virtual void Finished(bool succeeded) = 0;
    virtual void Exception(QString text) = 0;
    virtual void Retry(int attempt, int secondsLeft) = 0;
    virtual void SpotSent(QString spotName) = 0;
    // A failure the operator can act on: an error line of the numbered message, its
    // placeholders filled in order with texts (FormatMessageTexts).
    virtual void Problem(int message, QStringList texts) = 0;
};

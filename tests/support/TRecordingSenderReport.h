#pragma once
// Records what a sending thread reports, one line a call ("Reply 170", "Status 9 3"), on the
// main thread; RunUntilFinished spins the event loop, which the thread's reports need.

#include "devices/Usenderreport.h"

#include <QString>
#include <QStringList>

class TRecordingSenderReport : public ISenderReport
{
public:
    QStringList Lines;
    bool IsFinished = false;
    bool Succeeded = false;

    // False when the thread did not finish within the time.
    bool RunUntilFinished(int timeoutMs = 30000);
    int Count(const QString &line) const { return int(Lines.count(line)); }
    int CountStarting(const QString &prefix) const;

    void Checking(uint32_t ipv4, uint16_t port) override;
    void Connecting(uint32_t ipv4, uint16_t port, QString hostName) override;
    void Reply(uint8_t code) override;
    void Status(uint8_t status, uint8_t consoleKind) override;
    void ErrorPair(uint8_t first, uint8_t second) override;
    void Failed(bool failed) override;
    void ProgressPos(uint8_t bar, int position) override;
    void ProgressStep(uint8_t bar) override;
    void ProgressMax(uint8_t bar, int maximum) override;
    void Finished(bool succeeded) override;
    void Exception(QString text) override;
    void Retry(int attempt, int secondsLeft) override;
    void SpotSent(QString spotName) override;
    void Problem(int message, QStringList texts) override;
};

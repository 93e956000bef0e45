#pragma once
// What the sender tests share: seams that do not sleep and a TCP client with short time-outs.

#include "devices/uTDataSender.h"
#include "tests/support/TDisplaySimulator.h"
#include "tests/support/TFakeSleep.h"
#include "tests/support/TRecordingSenderReport.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QThread>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

inline TSenderSeams FastSeams(TFakeSleep &sleep, int readMs = 8000)
{
    TSenderSeams seams;
    seams.Sleep = sleep.Seam();
    seams.MakeTransport = [readMs](std::function<bool()> stopRequested) {
        return std::make_unique<TTcpClient>(TTcpTimeouts{3000, readMs, readMs}, std::move(stopRequested));
    };
    return seams;
}

// How the simulator's connections ended, once it has seen every end.
inline std::vector<QString> Endings(const TDisplaySimulator &simulator)
{
    const QDeadlineTimer deadline(5000);
    TSimState state = simulator.State();
    while (state.Endings.size() < size_t(state.Connections) && !deadline.hasExpired()) {
        QThread::msleep(5);
        state = simulator.State();
    }
    return state.Endings;
}

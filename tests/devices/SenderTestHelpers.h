#pragma once
// What the sender tests share: seams that do not sleep and a TCP client with short time-outs.

#include "devices/uTDataSender.h"
#include "tests/support/TDisplaySimulator.h"
#include "tests/support/TFakeSleep.h"
#include "tests/support/TRecordingSenderReport.h"

#include <QRegularExpression>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

inline TSenderSeams FastSeams(TFakeSleep &sleep, int readMs = 2000)
{
    TSenderSeams seams;
    seams.Sleep = sleep.Seam();
    seams.MakeTransport = [readMs](std::function<bool()> stopRequested) {
        return std::make_unique<TTcpClient>(TTcpTimeouts{1000, readMs, readMs}, std::move(stopRequested));
    };
    return seams;
}

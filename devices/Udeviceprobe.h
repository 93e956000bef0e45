#pragma once
// The check of a display that answered the device search: a blocking exchange of the TCP hello
// and the identity, for a worker thread.

#include <QString>
#include <cstdint>
#include <functional>

struct TProbeTimeouts
{
    int ConnectMs = 1000;
    // Each answer of the display must arrive within this time.
    int ReplyMs = 1000;
    int WriteMs = 50;
};

// True when the display greets with "Ok", is not of protocol version 1 (such displays are not
// offered) and names itself with the identity tag. Any failure, time-out or stop request is false.
bool ProbeDevice(const QString &host, uint16_t port, const TProbeTimeouts &timeouts,
                 std::function<bool()> stopRequested = {});

/*
 * Runs a blocking TCP check of a display. It connects, sends the query, reads a 3-byte hello,
 * sends a second 4-byte request, then reads a 23-byte identity and compares its first 4 bytes. Any
 * ETcpError thrown along the way gives false.
 */
#include "devices/Udeviceprobe.h"

#include "devices/Udeviceinfo.h"
#include "platform/TTcpClient.h"

#include <QByteArray>

namespace {
constexpr size_t HelloAnswerSize = 3;
constexpr size_t IdentitySize = 23;
} // namespace

bool ProbeDevice(const QString &host, uint16_t port, const TProbeTimeouts &timeouts,
                 std::function<bool()> stopRequested)
{
    // Timeouts are passed in connect, reply, write order, and the stop callback moves into the
    // client.
    TTcpClient client(TTcpTimeouts{timeouts.ConnectMs, timeouts.ReplyMs, timeouts.WriteMs},
                      std::move(stopRequested));
    client.SetHostPort(host, port);
    try {
        client.Connect();
        client.Write(reinterpret_cast<const uint8_t *>(DeviceQuery), DeviceQuerySize);
        uint8_t hello[HelloAnswerSize];
        client.Read(hello, sizeof hello);
        // Only the first two hello bytes are the greeting; the third is checked after the next
        // write.
        if (hello[0] != 'O' || hello[1] != 'k')
            return false;
        client.Write(reinterpret_cast<const uint8_t *>("TVXi"), 4);
        // A third hello byte of 1 rejects the display after the request is sent.
        if (hello[2] == 1)
            return false;
        char identity[IdentitySize];
        client.Read(reinterpret_cast<uint8_t *>(identity), sizeof identity);
        client.Disconnect();
        // The whole identity is read, but only its first 4 bytes are compared.
        return QByteArray(identity, 4) == "Dq3W";
    } catch (const ETcpError &) {
        return false;
    }
}

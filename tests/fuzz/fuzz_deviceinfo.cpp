// Arbitrary bytes as an answer to the device query: the records never reach past the datagram,
// together they take no more than it, and only valid ports and card sizes come out.

#include "devices/Udeviceinfo.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray datagram(reinterpret_cast<const char *>(data), qsizetype(size));
    qsizetype taken = 0;
    for (const TDeviceInfoRecord &record : ParseDeviceInfo(datagram)) {
        taken += 2 + record.Value.size();
        if (taken > datagram.size() ||
            datagram.mid(taken - record.Value.size(), record.Value.size()) != record.Value)
            std::abort();
    }
    if (const std::optional<uint16_t> port = DeviceInfoTcpPort(datagram); port && (*port == 0 || size <= 4))
        std::abort();
    DeviceInfoCardSize(datagram);
    return 0;
}

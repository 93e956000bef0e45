/*
 * Walks the type-length-value records of a UDP answer, with one type byte and one length byte
 * before each value. The readers turn record values into numbers and pick the port or card size
 * out of them.
 */
#include "devices/Udeviceinfo.h"

std::vector<TDeviceInfoRecord> ParseDeviceInfo(const QByteArray &datagram)
{
    std::vector<TDeviceInfoRecord> records;
    const qsizetype size = datagram.size();
    // A lone trailing byte cannot form a header and is ignored.
    for (qsizetype at = 0; at + 2 <= size;) {
        const auto type = uint8_t(datagram[at]);
        const qsizetype length = uint8_t(datagram[at + 1]);
        // In a 6-byte datagram, a record at 0 with length 5 needs 7 bytes, so the walk stops.
        if (at + 2 + length > size)
            break;
        records.push_back({type, datagram.mid(at + 2, length)});
        at += 2 + length;
    }
    return records;
}

std::optional<uint32_t> DeviceInfoNumber(const TDeviceInfoRecord &record)
{
    if (record.Value.size() > 4)
        return std::nullopt;
    uint32_t value = 0;
    // Bytes 01 F4 give 500; an empty value gives 0.
    for (const char byte : record.Value)
        value = value << 8 | uint8_t(byte);
    return value;
}

std::optional<uint16_t> DeviceInfoTcpPort(const QByteArray &datagram)
{
    // An answer no longer than the query carries no records to read.
    if (datagram.size() <= DeviceQuerySize)
        return std::nullopt;
    for (const TDeviceInfoRecord &record : ParseDeviceInfo(datagram)) {
        if (record.Type != ditTcpPort)
            continue;
        const std::optional<uint32_t> port = DeviceInfoNumber(record);
        // Port 0 or a value above 65535 is skipped, and later port records are still tried.
        if (port && *port >= 1 && *port <= 65535)
            return uint16_t(*port);
    }
    return std::nullopt;
}

std::optional<uint32_t> DeviceInfoCardSize(const QByteArray &datagram)
{
    std::optional<uint32_t> size;
    // Each valid record overwrites the last, so the final one wins; values longer than 4 bytes are
    // skipped.
    for (const TDeviceInfoRecord &record : ParseDeviceInfo(datagram))
        if (record.Type == ditCardSize)
            if (const std::optional<uint32_t> value = DeviceInfoNumber(record))
                size = value;
    return size;
}

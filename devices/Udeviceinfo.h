#pragma once
// The UDP side of the display controller: the query datagram and the type-length-value records
// of its answers. Answers come from the network, so every record is checked against the datagram.

#include <QByteArray>
#include <cstdint>
#include <optional>
#include <vector>

// The query is the same four bytes as the TCP hello.
inline constexpr char DeviceQuery[] = "TVX?";
inline constexpr int DeviceQuerySize = 4;
inline constexpr uint16_t DeviceInfoPort = 9666;

enum eDeviceInfoTag : uint8_t
{
    ditTcpPort = 4,
    ditCardSize = 10
};

struct TDeviceInfoRecord
{
    uint8_t Type = 0;
    // The value bytes, most significant first; empty for a record of length 0.
    QByteArray Value;
};

// The records from byte 0 on. A record advances the walk by 2 + its length; one whose length
// runs past the datagram ends the walk and is not returned.
std::vector<TDeviceInfoRecord> ParseDeviceInfo(const QByteArray &datagram);
// A value as an unsigned number; none for a value longer than 4 bytes.
std::optional<uint32_t> DeviceInfoNumber(const TDeviceInfoRecord &record);

// The TCP port of the first valid port record (1 to 65535) of an answer longer than the query;
// shorter answers carry no port.
std::optional<uint16_t> DeviceInfoTcpPort(const QByteArray &datagram);
// The card size in MB of the last valid card-size record; none without one.
std::optional<uint32_t> DeviceInfoCardSize(const QByteArray &datagram);

/*
 * Builds the byte payloads of the date-time, erase and network-settings commands.
 */
#include "devices/Udevicepayloads.h"

bool DateTimePayload(const QDateTime &time, std::vector<uint8_t> &out)
{
    const QDate date = time.date();
    const QTime clock = time.time();
    // The year is sent as an offset from 2000 in one byte, hence 2000 to 2255.
    if (!date.isValid() || date.year() < 2000 || date.year() > 2255)
        return false;
    // Qt numbers Monday as 1, so the day of the week becomes 0 to 6.
    out = {uint8_t(clock.hour()),       uint8_t(clock.minute()),
           uint8_t(clock.second()),     uint8_t(date.dayOfWeek() - 1),
           uint8_t(date.year() - 2000), uint8_t(date.month()),
           uint8_t(date.day())};
    return true;
}

std::vector<uint8_t> ErasePayload()
{
    return {0x45, 0x52, 0x41, 0x53, 0x45, 0x21, 0x5A, 0xA5};
}

std::vector<uint8_t> NetSettingsPayload(const std::array<uint8_t, 4> &ip, const std::array<uint8_t, 4> &mask,
                                        const std::array<uint8_t, 4> &gateway, uint16_t port)
{
    std::vector<uint8_t> out;
    // Three 4-byte groups plus a 2-byte port make 14 bytes.
    out.reserve(14);
    for (const auto *part : {&ip, &mask, &gateway})
        out.insert(out.end(), part->begin(), part->end());
    // High byte first: 9666 is sent as 0x25, 0xC2.
    out.push_back(uint8_t(port >> 8));
    out.push_back(uint8_t(port));
    return out;
}

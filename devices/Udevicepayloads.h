#pragma once
// Payloads of the single device commands that are built from values rather than blocks.

#include <QDateTime>
#include <array>
#include <cstdint>
#include <vector>

// dcSetDateTime: hour, minute, second, day of the week (0 Monday), year - 2000, month, day.
// False, out untouched, for a year the byte cannot carry (before 2000 or after 2255).
bool DateTimePayload(const QDateTime &time, std::vector<uint8_t> &out);
// dcErase: the eight bytes without which the controller refuses to erase.
std::vector<uint8_t> ErasePayload();
// dcNetSettings: address, mask and gateway octets in the order written, then the port.
std::vector<uint8_t> NetSettingsPayload(const std::array<uint8_t, 4> &ip, const std::array<uint8_t, 4> &mask,
                                        const std::array<uint8_t, 4> &gateway, uint16_t port);

#pragma once
// Checks of the address fields of the display data and network settings forms, and the payload
// that the network settings send.

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

// What the display data form takes as a display's address: a dotted IPv4 address or a host name.
bool IsValidDisplayAddress(const QString &text);
// A port field: a whole number from 1 to 65535 (port 0 cannot be listened on nor connected to).
bool ParsePortField(const QString &text, uint16_t &port);

// A mask whose set bits all come before its clear ones.
bool IsContiguousMask(const std::array<uint8_t, 4> &mask);

enum class eNetSettingsField
{
    None,
    IP,
    Mask,
    Gateway,
    Port
};

struct TNetSettingsCheck
{
    int Message = 0; // 0 when the fields pass, else the message to show
    eNetSettingsField Field = eNetSettingsField::None;
    std::vector<uint8_t> Payload; // the dcNetSettings payload when they pass
    bool Passed() const { return Message == 0; }
};

// The fields in order: address, mask (contiguous; with at most 30 bits the address may not be the
// subnet's own nor its broadcast address), gateway, port.
TNetSettingsCheck CheckNetSettings(const QString &ip, const QString &mask, const QString &gateway,
                                   const QString &port);

/*
 * Checks the network settings form's fields one after another and builds the payload only when all
 * of them pass. The first failing field stops the check, and its message number and field are
 * returned for the form to show and mark. The address and mask are reduced to 32-bit values, so
 * the contiguity and subnet tests work on plain bit arithmetic.
 */
#include "devices/Uaddressfields.h"

#include "core/Unumberfields.h"
#include "devices/Uaddresschecks.h"
#include "devices/Udevicepayloads.h"

namespace {
uint32_t ToBits(const std::array<uint8_t, 4> &octets)
{
    return uint32_t(octets[0]) << 24 | uint32_t(octets[1]) << 16 | uint32_t(octets[2]) << 8 | octets[3];
}

// Subnets of 31 and 32 bits have no network or broadcast address of their own.
bool IsSubnetOwnAddress(uint32_t ip, uint32_t mask)
{
    // A 31- or 32-bit mask leaves at most one host bit; with FFFFFFFE, ~mask is 1, and host values
    // 0 and 1 would otherwise both be refused.
    if (mask == 0xFFFFFFFEu || mask == 0xFFFFFFFFu)
        return false;
    const uint32_t host = ip & ~mask;
    return host == 0 || host == ~mask;
}
} // namespace

bool IsValidDisplayAddress(const QString &text)
{
    std::array<uint8_t, 4> ip;
    return StrToIPv4(text, ip) || IsValidHostName(text);
}

bool ParsePortField(const QString &text, uint16_t &port)
{
    int value = 0;
    if (!ParseWholeNumber(text, value) || value < 1 || value > 65535)
        return false;
    port = uint16_t(value);
    return true;
}

bool IsContiguousMask(const std::array<uint8_t, 4> &mask)
{
    const uint32_t bits = ToBits(mask);
    // The clear bits of a contiguous mask are one run at the bottom, which adding one carries away.
    const uint32_t inverse = ~bits;
    return (inverse & (inverse + 1)) == 0;
}

TNetSettingsCheck CheckNetSettings(const QString &ip, const QString &mask, const QString &gateway,
                                   const QString &port)
{
    std::array<uint8_t, 4> ipOctets, maskOctets, gatewayOctets;
    if (!StrToIPv4(ip, ipOctets))
        return {247, eNetSettingsField::IP, {}};
    if (!StrToIPv4(mask, maskOctets) || !IsContiguousMask(maskOctets))
        return {248, eNetSettingsField::Mask, {}};
    if (IsSubnetOwnAddress(ToBits(ipOctets), ToBits(maskOctets)))
        return {341, eNetSettingsField::IP, {}};
    if (!StrToIPv4(gateway, gatewayOctets))
        return {247, eNetSettingsField::Gateway, {}};
    uint16_t portNumber = 0;
    if (!ParsePortField(port, portNumber))
        return {249, eNetSettingsField::Port, {}};
    return {0, eNetSettingsField::None, NetSettingsPayload(ipOctets, maskOctets, gatewayOctets, portNumber)};
}

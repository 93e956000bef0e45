#pragma once
// Checks of the address texts that the display dialogs and the sending thread share.

#include <QString>
#include <array>
#include <cstdint>

// A host name: labels of letters, digits and hyphens (not first or last, at most 63 characters)
// joined by dots, at most 253 characters, the last label neither all digits nor a "0x" number,
// so that no text that a resolver reads as a numeric address is taken for a name.
bool IsValidHostName(const QString &text);

// A dotted IPv4 address of four decimal numbers 0 to 255 without sign or spaces; leading zeros
// are read as decimal ("192.168.000.011" is 192.168.0.11). On success out holds the numbers in
// the order written, otherwise out is unchanged.
bool StrToIPv4(const QString &text, std::array<uint8_t, 4> &out);

// What a connection to the address text goes to: a dotted address in its plain form
// ("192.168.0.11"), a host name as it stands; empty for a text that is neither.
QString ConnectableAddress(const QString &text);

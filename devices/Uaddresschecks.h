#pragma once
// Checks of the address texts that the display dialogs and the sending thread share.

#include <QString>
#include <array>
#include <cstdint>

// A host name: labels of letters, digits and hyphens (not first or last, at most 63 characters)
// joined by dots, at most 253 characters, the last label not all digits, so that a dotted
// address is never taken for a name.
bool IsValidHostName(const QString &text);

// A dotted IPv4 address of four plain decimal numbers 0 to 255 without sign, spaces or leading
// zeros (which other readers take for octal); on success out holds them in the order written,
// otherwise out is unchanged.
bool StrToIPv4(const QString &text, std::array<uint8_t, 4> &out);

#pragma once
// The hello with which a connection to a display controller starts: "TVX?" is answered "Ok" and a
// version byte, "TVXi" then with the controller's identity, which opens with the identity tag.

#include <cstddef>
#include <cstdint>

class ITcpTransport;

// Opens the header of every command and the identity a controller answers with.
inline constexpr char IdentityTag[] = "Dq3W";
inline constexpr size_t IdentityTagSize = 4;

enum class eHello
{
    NotOk,        // the answer to "TVX?" was not "Ok"
    Incompatible, // the identity does not open with the tag
    Compatible
};

// Raises ETcpError when the exchange breaks off.
eHello ExchangeHello(ITcpTransport &client);

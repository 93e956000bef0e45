/*
 * Runs the two-step hello on an open transport: it sends the probe and reads the three-byte
 * answer, then asks for the identity and compares its start with the tag.
 */
#include "devices/Uhandshake.h"

#include "platform/TTcpClient.h"

#include <cstring>
#include <vector>

eHello ExchangeHello(ITcpTransport &client)
{
    client.Write(reinterpret_cast<const uint8_t *>("TVX?"), 4);
    uint8_t hello[3];
    // The third byte is the version, which decides how long the identity read below is.
    client.Read(hello, sizeof hello);
    if (hello[0] != 'O' || hello[1] != 'k')
        return eHello::NotOk;
    client.Write(reinterpret_cast<const uint8_t *>("TVXi"), 4);
    // Controllers of the first version answer with a shorter identity.
    std::vector<uint8_t> identity(hello[2] == 1 ? 21 : 23);
    client.Read(identity.data(), identity.size());
    // Only the first IdentityTagSize bytes are compared; the rest of the identity is read but not
    // inspected.
    return std::memcmp(identity.data(), IdentityTag, IdentityTagSize) == 0 ? eHello::Compatible
                                                                           : eHello::Incompatible;
}

/*
 * Decodes the 13-byte dcInfo answer from big-endian fields, and turns reply and sender status
 * codes into console texts by indexing LngMessages.
 */
#include "devices/Udevicecodes.h"

#include "core/Ulngmessages.h"

namespace {
uint16_t BigEndian16(const uint8_t *p)
{
    // High byte first.
    return uint16_t(p[0] << 8 | p[1]);
}
} // namespace

TDeviceState TDeviceState::Parse(const uint8_t (&bytes)[Size])
{
    TDeviceState state;
    state.PlayedSpot = BigEndian16(bytes);
    state.PlayedFrame = BigEndian16(bytes + 2);
    // Bytes 4 to 7 form one 32-bit number, with the high half first.
    state.PlayedFrameTotal = uint32_t(BigEndian16(bytes + 4)) << 16 | BigEndian16(bytes + 6);
    // Offsets 8, 9, 11 and 13 bytes in total match Size.
    state.UploadState = bytes[8];
    state.UploadSpot = BigEndian16(bytes + 9);
    state.UploadedFrames = BigEndian16(bytes + 11);
    return state;
}

QString DeviceReplyText(uint8_t code)
{
    // Message numbers of the codes 200 to 216 in order.
    static constexpr int ErrorMessages[] = {55, 56, 57, 58, 59, 60, 61, 62, 63,
                                            66, 67, 68, 69, 70, 71, 65, 64};
    if (code == drOk)
        return LngMessages[23];
    // Codes 200 to 216 index the 17 entries: 215 gives entry 15.
    if (code >= drUnknownCommand && code <= drNoConfigurationAndFonts)
        return LngMessages[ErrorMessages[code - drUnknownCommand]];
    // Any other code shows a generic message followed by its number.
    return LngMessages[172] + QStringLiteral(": ") + QString::number(code);
}

QString SenderStatusText(uint8_t status)
{
    static constexpr int Messages[] = {258, 259, 195, 181, 190, 197, 198, 199, 200, 76, 274, 67, 313};
    // Statuses 1 to 13 index the 13 entries; others give an empty text.
    if (status < ssSendingConfig || status > ssStopped)
        return QString();
    return LngMessages[Messages[status - ssSendingConfig]];
}

/*
 * Writes and reads length-prefixed UTF-16 text records through the little-endian stream classes,
 * capping both directions at a given number of code units.
 */
#include "core/Ustreamtext.h"

#include "platform/TLEStream.h"

#include <algorithm>
#include <vector>

void WriteStringToStream(TLEWriter &stream, const QString &text, int maxChars)
{
    if (maxChars <= 0)
        return;
    const qsizetype count = std::min<qsizetype>(text.size(), maxChars);
    // The prefix counts bytes, not characters: "abc" writes 6, then three 16-bit units.
    stream.WriteU32(static_cast<uint32_t>(count * 2));
    for (qsizetype i = 0; i < count; ++i)
        stream.WriteU16(text[i].unicode());
}

void ReadStringFromStream(TLEReader &stream, QString &text, int maxChars)
{
    const uint32_t byteCount = stream.ReadU32();
    if (!stream.Ok() || byteCount == 0)
        return;
    // A negative maxChars gives a limit of 0 bytes, yet the whole record is still skipped below.
    const uint32_t limit = static_cast<uint32_t>(std::max(maxChars, 0)) * 2;
    const uint32_t taken = std::min(byteCount, limit);
    // Zeroed for every record: an odd count leaves the high byte of the last unit zero.
    std::vector<uint8_t> bytes(size_t(limit) + 2, 0);
    stream.ReadBytes(bytes.data(), taken);
    // The units beyond the limit are skipped so the next field is read from its own start.
    stream.Skip(byteCount - taken);
    if (!stream.Ok())
        return;
    QString read;
    // Stops at the first zero unit; the buffer's trailing zeros end the text after the bytes
    // actually taken.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t unit = char16_t(bytes[i] | (bytes[i + 1] << 8));
        if (unit == 0)
            break;
        read.append(QChar(unit));
    }
    text = read;
}

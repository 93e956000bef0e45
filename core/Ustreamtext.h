#pragma once
// Texts in binary files: an unsigned 32-bit byte count, then UTF-16 code units, little-endian,
// without a terminator.

#include <QString>

class TLEReader;
class TLEWriter;

// Writes the first maxChars code units of text; with maxChars 0 or less nothing at all.
void WriteStringToStream(TLEWriter &stream, const QString &text, int maxChars);
// Takes the first maxChars code units of the record, up to the first zero one, and skips the
// rest so the stream stays in step. A record of 0 bytes, or a failed read, leaves text as it was.
void ReadStringFromStream(TLEReader &stream, QString &text, int maxChars);

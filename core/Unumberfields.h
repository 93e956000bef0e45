#pragma once
// Checks of number fields: the digits-only fields of the dialogs, and the frame time and repeat
// count fields, which give 0 and the value, or the number of the message that says what is wrong.

#include <QString>
#include <cstdint>

// A field of digits only, one to nine of them, so that the value fits an int.
bool ParseWholeNumber(const QString &text, int &value);

// Frame time in ms: a whole number from the minimum frame time to 65000, a multiple of 500 when
// one of the frames concerned is a special frame.
int CheckFrameTimeField(const QString &text, bool special, int &ms);
// A spot's repeat count: a whole number from 0 to 65535, as the file and the device keep it.
int CheckRepeatCountField(const QString &text, uint16_t &count);

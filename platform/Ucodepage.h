#pragma once
// Texts that the display receives in 8 bits are Windows-1250.

#include <QByteArray>
#include <QString>

// Converts text to Windows-1250; a character the code page lacks becomes '?'.
QByteArray ToDeviceCodePage(const QString &text);

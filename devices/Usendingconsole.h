#pragma once
// Texts of the sending window's console that need no widget.

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <cstdint>

// The time column: the locale's short date and long time, without the time-zone name that the
// long time format carries.
QString ConsoleTimeText(const QDateTime &when, const QLocale &locale);
// "address:port" of a connection: the host name for a display known by name, else the four
// octets of ipv4 from the most significant down.
QString ConsoleAddressText(uint32_t ipv4, uint16_t port, const QString &hostName);

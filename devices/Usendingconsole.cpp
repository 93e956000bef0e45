/*
 * Formats the console's time and address columns from plain values, with no widget involved.
 */
#include "devices/Usendingconsole.h"

namespace {
// A date-time format without its time-zone fields ("t" and its longer forms); quoted text stays.
QString WithoutTimeZone(const QString &format)
{
    QString out;
    bool quoted = false;
    for (const QChar c : format) {
        // A quote flips the quoted state before the test below, so the quote itself is always
        // kept.
        if (c == u'\'')
            quoted = !quoted;
        // Every unquoted t is dropped: "HH:mm:ss t" becomes "HH:mm:ss ", which simplified() trims
        // to "HH:mm:ss".
        if (quoted || c != u't')
            out += c;
    }
    return out.simplified();
}
} // namespace

QString ConsoleTimeText(const QDateTime &when, const QLocale &locale)
{
    return locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(when.time(), WithoutTimeZone(locale.timeFormat(QLocale::LongFormat)));
}

QString ConsoleAddressText(uint32_t ipv4, uint16_t port, const QString &hostName)
{
    // A non-empty host name wins; otherwise the octets are printed from bits 31 to 24 down to bits
    // 7 to 0.
    const QString address = !hostName.isEmpty() ? hostName
                                                : QStringLiteral("%1.%2.%3.%4")
                                                      .arg(ipv4 >> 24)
                                                      .arg((ipv4 >> 16) & 0xFF)
                                                      .arg((ipv4 >> 8) & 0xFF)
                                                      .arg(ipv4 & 0xFF);
    return address + QLatin1Char(':') + QString::number(port);
}

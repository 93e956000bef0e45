/*
 * Checks the console's two text helpers: the time column of a fixed moment, which must hold date
 * and time but no zone label in five locales, and a connection's address, given either as a number
 * or as a name.
 */
#include "devices/Usendingconsole.h"

#include <QTimeZone>
#include <gtest/gtest.h>

TEST(SendingConsole, TheTimeColumnCarriesNoTimeZone)
{
    // A zone with a name is chosen so that any zone label the format added would be caught below.
    const QDateTime when(QDate(2016, 3, 9), QTime(13, 45, 30), QTimeZone("Europe/Warsaw"));
    for (const char *name : {"en_US", "pl_PL", "fr_FR", "it_IT", "de_DE"}) {
        SCOPED_TRACE(name);
        const QLocale locale(QString::fromLatin1(name));
        const QString text = ConsoleTimeText(when, locale);
        EXPECT_TRUE(text.startsWith(locale.toString(when.date(), QLocale::ShortFormat) + ' '))
            << text.toStdString();
        // Minutes and seconds are matched rather than the hour, which a locale may write as 13 or
        // 1 PM.
        EXPECT_TRUE(text.contains("45:30")) << text.toStdString();
        for (const char *zone : {"CET", "GMT", "UTC", "+01", "Europe", "Central"})
            EXPECT_FALSE(text.contains(QString::fromLatin1(zone))) << text.toStdString();
        EXPECT_EQ(text, text.trimmed());
    }
}

TEST(SendingConsole, AConnectionIsShownByNameOrByItsOctets)
{
    // With no name the address is written as dotted octets, most significant first; a given name
    // is used instead of the number, even when it is zero.
    EXPECT_EQ(ConsoleAddressText(0xC0A8000Bu, 2101, QString()), "192.168.0.11:2101");
    EXPECT_EQ(ConsoleAddressText(0, 2101, "display-1.lan"), "display-1.lan:2101");
}

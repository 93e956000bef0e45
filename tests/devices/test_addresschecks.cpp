/*
 * Tests the address checks: which host names pass, how dotted IPv4 text is parsed, and what
 * ConnectableAddress turns input into. Names that are all digits and dots, or hex shorthand, are
 * refused as names. Dotted addresses need four decimal parts from 0 to 255. ConnectableAddress
 * gives the dotted form rewritten in decimal, a valid name as it is, or an empty string for
 * anything else.
 */
#include "devices/Uaddresschecks.h"

#include <gtest/gtest.h>

TEST(AddressChecks, HostNames)
{
    // 63 + 1 + 63 + 1 + 63 + 1 + 61 makes 253 characters, with each label within 63; adding one
    // more "d" to it, or a label of 64, must fail.
    const QString longest = QString(63, 'a') + '.' + QString(63, 'b') + '.' + QString(63, 'c') + '.' +
                            QString(61, 'd'); // 253 characters
    for (const QString &name :
         {QString("abc"), QString("a.b"), QString("ab.cd"), QString("lan-01.box"), QString("abcd"),
          QString("a1"), QString("1a.example"), QString(63, 'x'), longest})
        EXPECT_TRUE(IsValidHostName(name)) << name.toStdString();
    for (const QString &name :
         {QString(""), QString("ab cd"), QString("ab/cd"), QString("http://ab.cd"), QString("-ab.cd"),
          QString("ab-.cd"), QString("ab..cd"), QString(".ab"), QString("ab."), QString("1.2.3.4"),
          QString("1234"), QString("127.1"), QString("0x7f000001"), QString("0X7F.0x1"), QString("ab_cd"),
          QString::fromUtf8("łódź.pl"), QString(64, 'x'), longest + "d", QString("ab.cd\n")})
        EXPECT_FALSE(IsValidHostName(name)) << name.toStdString();
}

TEST(AddressChecks, DottedAddresses)
{
    std::array<uint8_t, 4> out{9, 9, 9, 9};
    ASSERT_TRUE(StrToIPv4("1.2.3.4", out));
    EXPECT_EQ(out, (std::array<uint8_t, 4>{1, 2, 3, 4}));
    ASSERT_TRUE(StrToIPv4("255.0.10.199", out));
    EXPECT_EQ(out, (std::array<uint8_t, 4>{255, 0, 10, 199}));
    // Leading zeros are decimal, never octal.
    ASSERT_TRUE(StrToIPv4("192.168.000.011", out));
    EXPECT_EQ(out, (std::array<uint8_t, 4>{192, 168, 0, 11}));
    ASSERT_TRUE(StrToIPv4("010.1.1.0255", out));
    EXPECT_EQ(out, (std::array<uint8_t, 4>{10, 1, 1, 255}));

    for (const char *text : {"1.2.3", "1.2.3.4.5", "1..2.3", ".1.2.3", "1.2.3.", "256.1.1.1", "-1.2.3.4",
                             "0x1F.1.1.1", "+1.2.3.4", " 1.2.3.4", "1.2.3.4 ", "1.2.3.4a", "1000.1.1.1",
                             "1.2.3.0256", "", "a.b.c.d", "127.1", "2130706433"}) {
        // The 7s are a sentinel: a failed parse must leave the output array exactly as it was.
        std::array<uint8_t, 4> kept{7, 7, 7, 7};
        EXPECT_FALSE(StrToIPv4(text, kept)) << text;
        EXPECT_EQ(kept, (std::array<uint8_t, 4>{7, 7, 7, 7})) << text;
    }
}

TEST(AddressChecks, WhatAConnectionGoesTo)
{
    // The part "010" is read as decimal 10, and the address is rewritten without its leading zero.
    EXPECT_EQ(ConnectableAddress("127.0.0.010"), "127.0.0.10");
    EXPECT_EQ(ConnectableAddress("lan-01.box"), "lan-01.box");
    for (const char *text : {"127.1", "2130706433", "0x7f000001", "", "ab cd"})
        EXPECT_EQ(ConnectableAddress(text), QString()) << text;
}

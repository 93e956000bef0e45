#pragma once
// The pictures of the small image list that are drawn, not read: the flags of the language list
// and the marks of the sending console. tools/icongen draws the known ones ahead.

#include <QByteArray>
#include <QColor>
#include <QPixmap>
#include <QSize>
#include <QString>

// The flag of a language of the language list ("PL", "EN", "FR", "IT"), drawn at the size.
QPixmap DrawLanguageFlag(const QString &code, QSize size);
// A filled circle with a darker rim.
QPixmap DrawDisc(const QColor &color, QSize size);

// The languages with a flag, and the console's marks: error, success, info and normal lines.
inline const char *const FlagCodes[] = {"PL", "EN", "FR", "IT"};
inline const QRgb ConsoleMarkColors[] = {0xffff0000, 0xff008000, 0xff0000ff, 0xffa0a0a4};
// The size of the small image list that shows them.
constexpr int SmallListSide = 16;

// The names under which the pictures drawn ahead are kept.
inline QByteArray LanguageFlagName(const QString &code)
{
    return "flag/" + code.toLatin1();
}
inline QByteArray DiscName(const QColor &color)
{
    return "disc/" + color.name(QColor::HexArgb).toLatin1();
}

#pragma once
// The numbered message table and the system's identity texts. Code refers to a message by its
// number and reads the text when it shows it, so a language switch changes every later message.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>

// Room for every message number the language files may hold; numbers without a text stay empty.
inline constexpr int LngMessageCount = 455;
extern std::array<QString, LngMessageCount> LngMessages;

// Day names of the weekly schedule, 0 Monday to 6 Sunday (messages 48 to 54).
QString WeekDayNames(int day);

// printf-style formatting of a message text; text arguments are passed as UTF-8 (const char *).
template <typename... Args> QString FormatMessage(int number, Args... args)
{
    const QByteArray format = LngMessages[number].toUtf8();
    return QString::asprintf(format.constData(), args...);
}

// The same with texts for its placeholders (%d, %s and the like), taken in order; "%%" is a
// percent sign. A placeholder without a text is left out.
QString FormatMessageTexts(int number, const QStringList &texts);

namespace Identity {
inline constexpr char MakerName[] = "Quorvane";
inline constexpr char ProductCode[] = "PX5";
inline constexpr char XmlRootTag[] = "TVXPX5";
inline constexpr char ExtensionStem[] = "tvxpx5";
inline constexpr char ApplicationTitle[] = "TVX Pixmere 5";
} // namespace Identity

/*
 * Holds the loaded message texts and two lookups on them: weekday names from a fixed block, and a
 * printf-like formatter that puts the given texts in place of the placeholders, in order.
 */
#include "core/Ulngmessages.h"

std::array<QString, LngMessageCount> LngMessages;

QString WeekDayNames(int day)
{
    if (day < 0 || day > 6)
        return QString();
    return LngMessages[48 + day];
}

QString FormatMessageTexts(int number, const QStringList &texts)
{
    const QString &format = LngMessages[number];
    QString out;
    qsizetype next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        // A lone percent sign at the very end is copied as it is.
        if (format[i] != u'%' || i + 1 == format.size()) {
            out += format[i];
            continue;
        }
        if (format[i + 1] == u'%') {
            out += u'%';
            ++i;
            continue;
        }
        // Flags, width, precision and length up to the conversion letter.
        qsizetype end = i + 1;
        // Flags, digits and length modifiers are skipped up to the conversion letter, so "%-5ld"
        // ends at 'd'.
        while (end < format.size() &&
               (!format[end].isLetter() || QStringLiteral("hlLjzt").contains(format[end])))
            ++end;
        // A placeholder with no conversion letter is copied verbatim, together with the rest of
        // the format.
        if (end == format.size()) {
            out += format.mid(i);
            break;
        }
        if (next < texts.size())
            out += texts[next];
        // Next advances even when no text is left, so each placeholder keeps its own position.
        ++next;
        i = end;
    }
    return out;
}

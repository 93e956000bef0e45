/*
 * Uses the first non-empty of LC_ALL, LC_MESSAGES and LANG, stripped of codeset and modifier, else
 * Qt's system locale.
 */
#include "platform/Usystemlanguage.h"

#include <QByteArray>
#include <QtGlobal>

QLocale SystemMessagesLocale()
{
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QByteArray value = qgetenv(name);
        if (value.isEmpty())
            continue;
        // "pl_PL.UTF-8@euro": the language and territory are all a locale name needs.
        QByteArray locale = value;
        for (const char end : {'.', '@'})
            if (const int at = locale.indexOf(end); at >= 0)
                locale.truncate(at);
        return QLocale(QString::fromLatin1(locale));
    }
    return QLocale::system();
}

#include "core/Utlanguagechanger.h"

#include "core/Ulngmessages.h"
#include "core/Uresources.h"

#include <QFile>

QString TLanguageChanger::ResourcePath(const QString &code)
{
    EnsureResources();
    return QStringLiteral(":/lang/ID_LANGINI_%1").arg(code.toUpper());
}

bool TLanguageChanger::LoadLanguage(const QString &code)
{
    if (code.isEmpty())
        return false;
    QFile file(ResourcePath(code));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    m_store.SetText(file.readAll());
    m_code = code.toUpper();
    const QHash<QString, QString> *messages = m_store.SectionValues(QStringLiteral("MSG"));
    if (!messages)
        return true;
    for (int n = 0; n < LngMessageCount; ++n) {
        // A missing key takes the text that message 172 ("Error") holds at this moment.
        QString text = messages->value(QString::number(n), LngMessages[172]);
        if (text.contains(QLatin1Char('\\'))) {
            text.replace(QStringLiteral("\\r\\n"), QStringLiteral("\r\n"), Qt::CaseInsensitive);
            text.replace(QStringLiteral("\\t"), QStringLiteral("\t"), Qt::CaseInsensitive);
        }
        LngMessages[n] = text;
    }
    return true;
}

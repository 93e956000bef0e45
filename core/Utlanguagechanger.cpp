#include "core/Utlanguagechanger.h"

#include "core/Ulngmessages.h"
#include "core/Uresources.h"

#include <QFile>
#include <optional>
#include <vector>

namespace {
// The message number a key names, written as the number itself (no sign, no leading zero); -1 for
// any other key.
int MessageNumber(QStringView key)
{
    if (key.isEmpty() || key.size() > 3 || (key.size() > 1 && key.front() == QLatin1Char('0')))
        return -1;
    int n = 0;
    for (const QChar c : key) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        n = n * 10 + (c.unicode() - '0');
    }
    return n < LngMessageCount ? n : -1;
}
} // namespace

QLocale TLanguageChanger::LocaleOf(const QString &code, const QLocale &system)
{
    const QString upper = code.toUpper();
    const QLocale::Language language = upper == QLatin1String("PL")   ? QLocale::Polish
                                       : upper == QLatin1String("FR") ? QLocale::French
                                       : upper == QLatin1String("IT") ? QLocale::Italian
                                                                      : QLocale::English;
    return system.language() == language ? system : QLocale(language);
}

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
    FillMessageTable(m_store);
    return true;
}

void TLanguageChanger::FillMessageTable(const TIniFile &store)
{
    const QString section = QStringLiteral("MSG");
    if (!store.SectionExists(section))
        return;
    // Straight from the lines, by number: the message table needs no table of its own. A key
    // counts only as the number itself writes it, and a number given again takes its last text.
    std::vector<std::optional<QStringView>> texts(LngMessageCount);
    store.ForEachValue(section, [&texts](QStringView key, QStringView value) {
        const int n = MessageNumber(key);
        if (n >= 0)
            texts[size_t(n)] = value;
    });
    for (int n = 0; n < LngMessageCount; ++n) {
        // A missing key takes the text that message 172 ("Error") holds at this moment.
        QString text = texts[size_t(n)] ? texts[size_t(n)]->toString() : LngMessages[172];
        if (text.contains(QLatin1Char('\\'))) {
            text.replace(QStringLiteral("\\r\\n"), QStringLiteral("\r\n"), Qt::CaseInsensitive);
            text.replace(QStringLiteral("\\t"), QStringLiteral("\t"), Qt::CaseInsensitive);
        }
        LngMessages[n] = text;
    }
}

#include "platform/TIniFile.h"

#include <QStringTokenizer>

void TIniFile::Clear()
{
    m_sections.clear();
    m_order.clear();
}

void TIniFile::SetText(const QByteArray &utf8)
{
    Clear();
    QByteArrayView bytes(utf8);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    const QString text = QString::fromUtf8(bytes);
    TSection *current = nullptr;
    // Views into the text: a language file has hundreds of lines, and only keys and values are
    // kept.
    for (const QStringView whole : QStringTokenizer(text, QLatin1Char('\n'))) {
        QStringView line = whole;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QStringView trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';')))
            continue;
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            const QStringView name = trimmed.mid(1, trimmed.size() - 2).trimmed();
            const QString lower = name.toString().toLower();
            if (!m_sections.contains(lower))
                m_order.append(name.toString());
            current = &m_sections[lower];
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (!current || eq <= 0)
            continue;
        const QStringView key = line.left(eq).trimmed();
        const QString lower = key.toString().toLower();
        const auto it = current->values.find(lower);
        if (it == current->values.end()) {
            current->keys.append(key.toString());
            current->values.insert(lower, line.mid(eq + 1).toString());
        } else {
            *it = line.mid(eq + 1).toString();
        }
    }
}

bool TIniFile::SectionExists(const QString &section) const { return m_sections.contains(section.toLower()); }

bool TIniFile::ValueExists(const QString &section, const QString &key) const
{
    auto it = m_sections.constFind(section.toLower());
    return it != m_sections.constEnd() && it->values.contains(key.toLower());
}

QString TIniFile::ReadString(const QString &section, const QString &key, const QString &fallback) const
{
    auto it = m_sections.constFind(section.toLower());
    if (it == m_sections.constEnd())
        return fallback;
    return it->values.value(key.toLower(), fallback);
}

QStringList TIniFile::Keys(const QString &section) const
{
    auto it = m_sections.constFind(section.toLower());
    return it == m_sections.constEnd() ? QStringList() : it->keys;
}

const QHash<QString, QString> *TIniFile::SectionValues(const QString &section) const
{
    auto it = m_sections.constFind(section.toLower());
    return it == m_sections.constEnd() ? nullptr : &it->values;
}

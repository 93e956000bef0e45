/*
 * Parses INI text once into per-section lists of where each key and value lies in the stored text.
 * Each section's case-insensitive table is built only when a look-up first asks for it. SetText
 * fills m_text, m_sections and m_order. Find maps a name to its section in lower case, and Built
 * turns the stored positions into values and keys. ForEachValue reads the positions directly,
 * without building anything. The positions point into m_text, so they are only meaningful until
 * SetText or Clear replaces it.
 */
#include "platform/TIniFile.h"

#include <QStringTokenizer>

void TIniFile::Clear()
{
    m_text.clear();
    m_sections.clear();
    m_order.clear();
}

void TIniFile::SetText(const QByteArray &utf8)
{
    Clear();
    QByteArrayView bytes(utf8);
    // A UTF-8 byte-order mark is dropped so that it does not become part of the first line.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    m_text = QString::fromUtf8(bytes);
    const QChar *const begin = m_text.constData();
    TSection *current = nullptr;
    // Only where each key and value lies is kept here; the tables come on the first look-up.
    for (const QStringView whole : QStringTokenizer(m_text, QLatin1Char('\n'))) {
        QStringView line = whole;
        // Splitting on LF leaves the CR of a CR LF line behind, so it is cut here.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QStringView trimmed = line.trimmed();
        // A line whose first non-blank character is ';' is a comment.
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';')))
            continue;
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            const QStringView name = trimmed.mid(1, trimmed.size() - 2).trimmed();
            const QString lower = name.toString().toLower();
            // A header repeated in another case adds to the first section and keeps the first
            // spelling in m_order, so "[Main]" then "[MAIN]" both fill "main".
            if (!m_sections.contains(lower))
                m_order.append(name.toString());
            current = &m_sections[lower];
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Lines before any section, lines without '=', and lines starting with '=' (an empty key)
        // are dropped.
        if (!current || eq <= 0)
            continue;
        const QStringView key = line.left(eq).trimmed();
        const QStringView value = line.mid(eq + 1);
        // Offsets from the start of m_text, not pointers, are stored.
        current->lines.push_back({key.data() - begin, key.size(), value.data() - begin, value.size()});
    }
}

const TIniFile::TSection *TIniFile::Find(const QString &section) const
{
    const auto it = m_sections.constFind(section.toLower());
    return it == m_sections.constEnd() ? nullptr : &*it;
}

const TIniFile::TSection &TIniFile::Built(const TSection &section) const
{
    if (section.built)
        return section;
    section.values.reserve(qsizetype(section.lines.size()));
    for (const TLine &line : section.lines) {
        QString key = m_text.mid(line.Key, line.KeyLength);
        // A key already in lower case (a numbered message) is one string for both.
        const qsizetype before = section.values.size();
        // For a key given again, the later value wins but the first spelling stays in keys: "A=1"
        // then "a=2" gives values["a"] = "2" and keys ["A"].
        QString &value = section.values[key.toLower()];
        if (section.values.size() != before)
            section.keys.append(std::move(key));
        value = m_text.mid(line.Value, line.ValueLength);
    }
    section.built = true;
    return section;
}

bool TIniFile::SectionExists(const QString &section) const
{
    return Find(section) != nullptr;
}

bool TIniFile::ValueExists(const QString &section, const QString &key) const
{
    const TSection *found = Find(section);
    return found && Built(*found).values.contains(key.toLower());
}

QString TIniFile::ReadString(const QString &section, const QString &key, const QString &fallback) const
{
    const TSection *found = Find(section);
    return found ? Built(*found).values.value(key.toLower(), fallback) : fallback;
}

QStringList TIniFile::Keys(const QString &section) const
{
    const TSection *found = Find(section);
    return found ? Built(*found).keys : QStringList();
}

const QHash<QString, QString> *TIniFile::SectionValues(const QString &section) const
{
    const TSection *found = Find(section);
    return found ? &Built(*found).values : nullptr;
}

void TIniFile::ForEachValue(const QString &section,
                            const std::function<void(QStringView key, QStringView value)> &visit) const
{
    const TSection *found = Find(section);
    if (!found)
        return;
    const QStringView text(m_text);
    // Repeated keys are visited each time here, and the section's table is left unbuilt.
    for (const TLine &line : found->lines)
        visit(text.mid(line.Key, line.KeyLength), text.mid(line.Value, line.ValueLength));
}

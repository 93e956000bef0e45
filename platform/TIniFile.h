#pragma once
// A small read-only INI store: sections and keys are matched without regard to case, the text is
// UTF-8 with or without a byte-order mark, lines end in LF or CR LF, and a value keeps every "="
// after the first one.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

class TIniFile
{
public:
    void Clear();
    // Replaces the whole content by the given text.
    void SetText(const QByteArray &utf8);
    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &key) const;
    QString ReadString(const QString &section, const QString &key, const QString &fallback) const;
    QStringList Sections() const { return m_order; }
    QStringList Keys(const QString &section) const;
    // The values of a section keyed by their keys in lower case, for many look-ups in one
    // section; none when the section is missing.
    const QHash<QString, QString> *SectionValues(const QString &section) const;

private:
    struct TSection
    {
        QHash<QString, QString> values; // keyed by lower-case key
        QStringList keys;               // keys as written, in order
    };
    QHash<QString, TSection> m_sections; // keyed by lower-case name
    QStringList m_order;
};

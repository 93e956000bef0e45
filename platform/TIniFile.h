#pragma once
// A small read-only INI store: sections and keys are matched without regard to case, the text is
// UTF-8 with or without a byte-order mark, lines end in LF or CR LF, and a value keeps every "="
// after the first one.
//
// A section's table is made on its first look-up: a language file has hundreds of keys, most of
// them for windows that are not open. The look-ups fill the tables behind a const store, so one
// store is not for two threads at once.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <vector>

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
    // Every key and value of a section in the order written, a key given again included, for a
    // caller that reads a whole section once; the views last as long as the store's text.
    void ForEachValue(const QString &section,
                      const std::function<void(QStringView key, QStringView value)> &visit) const;

private:
    struct TLine
    {
        qsizetype Key, KeyLength, Value, ValueLength; // positions in the text
    };
    struct TSection
    {
        std::vector<TLine> lines;
        mutable bool built = false;
        mutable QHash<QString, QString> values; // keyed by lower-case key
        mutable QStringList keys;               // keys as written, in order
    };
    const TSection *Find(const QString &section) const;
    const TSection &Built(const TSection &section) const;

    QString m_text;
    QHash<QString, TSection> m_sections; // keyed by lower-case name
    QStringList m_order;
};

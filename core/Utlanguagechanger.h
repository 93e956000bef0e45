#pragma once
// The loaded language: the language list, the store of the current language's texts from which
// forms are translated, and the filling of the message table.

#include "platform/TIniFile.h"

#include <QLocale>
#include <QString>
#include <vector>

class QAction;

struct TLangData
{
    QString Code;
    QString Name;
    int ImageIndex = -1;
    QAction *MenuItem = nullptr; // created by the main window; not owned
};

class TLanguageChanger
{
public:
    std::vector<TLangData> Languages;

    // Loads the language resource of the code and fills the message table. A code without a
    // resource leaves the current language in place and returns false.
    bool LoadLanguage(const QString &code);
    const TIniFile &Store() const { return m_store; }
    QString LoadedCode() const { return m_code; }
    // The formats of dates and numbers in the loaded language.
    QLocale Locale() const { return LocaleOf(m_code, QLocale::system()); }

    // Fills the message table from the store's [MSG] section; a store without one leaves it as
    // it is.
    static void FillMessageTable(const TIniFile &store);
    // The system's locale when it speaks the language of the code (its country's formats), else
    // the language's own; English for a code of no language.
    static QLocale LocaleOf(const QString &code, const QLocale &system);
    // Resource path of a language file.
    static QString ResourcePath(const QString &code);

private:
    TIniFile m_store;
    QString m_code;
};

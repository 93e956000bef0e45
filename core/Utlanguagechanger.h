#pragma once
// The loaded language: the language list, the store of the current language's texts from which
// forms are translated, and the filling of the message table.

#include "platform/TIniFile.h"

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

    // Fills the message table from the store's [MSG] section; a store without one leaves it as
    // it is.
    static void FillMessageTable(const TIniFile &store);
    // Resource path of a language file.
    static QString ResourcePath(const QString &code);

private:
    TIniFile m_store;
    QString m_code;
};

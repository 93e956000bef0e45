#pragma once
// Qt's own texts (the standard buttons of message boxes and dialogs, the file dialogs) in the
// program's language, from the translations installed with Qt.

#include <QString>
#include <memory>

class QTranslator;

class TQtTranslations
{
public:
    TQtTranslations();
    ~TQtTranslations();
    TQtTranslations(const TQtTranslations &) = delete;
    TQtTranslations &operator=(const TQtTranslations &) = delete;

    // Puts Qt's texts of the language code in place of the previous language's; English needs
    // none. False when the language's translations are not installed: Qt then speaks English.
    bool Load(const QString &code);
    // The folder Qt's translations are read from.
    static QString Folder();

private:
    std::unique_ptr<QTranslator> m_translator;
};

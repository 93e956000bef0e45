/*
 * Keeps at most one Qt base translator installed in the application, replacing it on each Load and
 * removing it on destruction.
 */
#include "core/Uqttranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

TQtTranslations::TQtTranslations() = default;

TQtTranslations::~TQtTranslations()
{
    // The translator is removed before the unique_ptr deletes it, so the application is left
    // holding no pointer to a destroyed translator.
    if (m_translator)
        QCoreApplication::removeTranslator(m_translator.get());
}

QString TQtTranslations::Folder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

bool TQtTranslations::Load(const QString &code)
{
    // The old translator goes first, even if the new language then fails, so a failed load leaves
    // Qt in English rather than the previous language.
    if (m_translator) {
        QCoreApplication::removeTranslator(m_translator.get());
        m_translator.reset();
    }
    const QString language = code.toLower();
    if (language == QLatin1String("en"))
        return true;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_") + language, Folder())) {
        qWarning("Qt's own texts stay in English: no translations for \"%s\" in %s", qPrintable(language),
                 qPrintable(Folder()));
        return false;
    }
    // Installed through the raw pointer, which stays valid because m_translator owns the object
    // from the next line on.
    QCoreApplication::installTranslator(translator.get());
    m_translator = std::move(translator);
    return true;
}

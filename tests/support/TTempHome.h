#pragma once
// Points HOME and XDG_CONFIG_HOME at fresh temporary folders for the lifetime of the object, so
// the settings and documents folders of a test never touch the real ones.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class TTempHome
{
public:
    TTempHome();
    ~TTempHome();
    QString Home() const { return m_dir.path() + QStringLiteral("/home"); }
    QString ConfigHome() const { return m_dir.path() + QStringLiteral("/config"); }
    QString Path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldHome, m_oldConfig;
    bool m_hadHome, m_hadConfig;
};

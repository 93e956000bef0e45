/*
 * Points HOME and XDG_CONFIG_HOME at folders made inside a temporary directory, and on destruction
 * puts back each previous value or unsets a variable that was absent.
 */
#include "tests/support/TTempHome.h"

#include <QDir>

TTempHome::TTempHome()
    : m_oldHome(qgetenv("HOME")), m_oldConfig(qgetenv("XDG_CONFIG_HOME")),
      m_hadHome(qEnvironmentVariableIsSet("HOME")), m_hadConfig(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
{
    QDir().mkpath(Home());
    QDir().mkpath(ConfigHome());
    qputenv("HOME", Home().toUtf8());
    qputenv("XDG_CONFIG_HOME", ConfigHome().toUtf8());
}

TTempHome::~TTempHome()
{
    // qgetenv gives an empty value for an unset variable, so the saved flag decides between
    // restoring and unsetting.
    if (m_hadHome)
        qputenv("HOME", m_oldHome);
    else
        qunsetenv("HOME");
    if (m_hadConfig)
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
    else
        qunsetenv("XDG_CONFIG_HOME");
}

/*
 * Gives the running executable's version as text, formatted from the build's version macros.
 */
#include "core/Uappversion.h"

#include <QCoreApplication>
#include <QFileInfo>

QString VersionText(int major, int minor, int release)
{
    // Minor and release are joined with no separator: 5, 1, 8 gives "5.18".
    return QStringLiteral("%1.%2%3").arg(major).arg(minor).arg(release);
}

QString GetFileVersionText(const QString &fileName)
{
    const QFileInfo file(fileName), self(QCoreApplication::applicationFilePath());
    // Any file other than the running executable yields an empty string.
    if (!file.exists() || file.canonicalFilePath() != self.canonicalFilePath())
        return QString();
    return VersionText(PX5_VERSION_MAJOR, PX5_VERSION_MINOR, PX5_VERSION_PATCH);
}

QString GetAppVersion()
{
    return GetFileVersionText(QCoreApplication::applicationFilePath());
}

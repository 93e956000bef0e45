/*
 * Builds per-version folder paths under the system's writable config and documents locations, and
 * creates a folder with its parents on request.
 */
#include "core/Uappfolders.h"

#include "core/Ulngmessages.h"
#include "platform/TSafeSave.h"

#include <QDir>
#include <QStandardPaths>

namespace {
QString ProductFolder(QStandardPaths::StandardLocation base, const QString &version)
{
    const QString root = QStandardPaths::writableLocation(base);
    if (root.isEmpty())
        return QString();
    // With version "5.18" this gives root/<MakerName>/<ProductCode>_5.18.
    return QDir(root).filePath(QStringLiteral("%1/%2_%3")
                                   .arg(QString::fromLatin1(Identity::MakerName),
                                        QString::fromLatin1(Identity::ProductCode), version));
}
} // namespace

QString SettingsFolderPath(const QString &version)
{
    return ProductFolder(QStandardPaths::GenericConfigLocation, version);
}

QString DocumentsFolderPath(const QString &version)
{
    return ProductFolder(QStandardPaths::DocumentsLocation, version);
}

QString EnsureFolder(const QString &path)
{
    // A folder that cannot be made is named, with the reason, by the first save into it.
    QString unused;
    // An empty path is returned unchanged. MakeFolders' error text is discarded here.
    if (!path.isEmpty())
        MakeFolders(path, unused);
    return path;
}

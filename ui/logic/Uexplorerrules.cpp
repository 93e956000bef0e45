/*
 * Decides whether a file explorer lists an entry, by its lower-cased extension. It also centres a
 * picture scaled to fit a preview area.
 */
#include "ui/logic/Uexplorerrules.h"

#include <QFileInfo>

bool ExplorerListsEntry(bool isFolder, const QString &fileName, const QStringList &extensions)
{
    if (isFolder || extensions.isEmpty())
        return true;
    const QString suffix = QFileInfo(fileName).suffix();
    return !suffix.isEmpty() && extensions.contains(QLatin1Char('.') + suffix.toLower());
}

QRect FitPictureRect(QSize picture, QSize area)
{
    if (picture.isEmpty() || area.isEmpty())
        return {};
    // expandedTo keeps a very thin picture at least one pixel wide and one pixel high.
    const QSize fitted = picture.scaled(area, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    return {QPoint((area.width() - fitted.width()) / 2, (area.height() - fitted.height()) / 2), fitted};
}

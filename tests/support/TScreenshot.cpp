/*
 * Writes a widget's grab as a PNG into the folder named by PX5_SCREENSHOTS and creates that folder
 * when it is missing.
 */
#include "tests/support/TScreenshot.h"

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>

QString SaveScreenshot(QWidget *widget, const QString &name)
{
    const QString folder = qEnvironmentVariable("PX5_SCREENSHOTS");
    if (folder.isEmpty() || !widget)
        return QString();
    QDir().mkpath(folder);
    if (!widget->isVisible())
        widget->show();
    // Five passes over pending events let a newly shown widget lay out and paint before it is
    // grabbed.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    const QString file = QDir(folder).filePath(name + QStringLiteral(".png"));
    return widget->grab().save(file) ? file : QString();
}

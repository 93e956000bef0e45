#include "platform/TBusyCursor.h"

#include <QCursor>
#include <QGuiApplication>

TBusyCursor::TBusyCursor()
{
    // Without a GUI application (command-line use) there is no cursor to change.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        m_set = true;
    }
}

TBusyCursor::~TBusyCursor()
{
    if (m_set)
        QGuiApplication::restoreOverrideCursor();
}

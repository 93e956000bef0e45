#include "core/forms/TDockableDialog.h"

#include <QKeyEvent>

TDockableDialog::TDockableDialog(QWidget *owner, bool asDialog) : QDialog(owner), m_asDialog(asDialog)
{
    // A dialog asked for no window type becomes a window all the same.
    if (!asDialog)
        setWindowFlags(Qt::Widget);
}

void TDockableDialog::done(int result)
{
    if (m_asDialog)
        QDialog::done(result);
}

void TDockableDialog::keyPressEvent(QKeyEvent *event)
{
    if (m_asDialog)
        QDialog::keyPressEvent(event);
    else
        QWidget::keyPressEvent(event);
}

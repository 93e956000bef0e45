#include "core/forms/TMessageBoxPresenter.h"

#include <QApplication>
#include <QMessageBox>

void TMessageBoxPresenter::Show(eMessageKind kind, const QString &caption, const QString &text)
{
    const QMessageBox::Icon icon = kind == eMessageKind::Info      ? QMessageBox::Information
                                   : kind == eMessageKind::Warning ? QMessageBox::Warning
                                                                   : QMessageBox::Critical;
    QMessageBox box(icon, caption, text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

#pragma once
// The main window. For now a placeholder that the editors will fill.

#include "devices/forms/FR_Sending.h"

#include <QMainWindow>
#include <QPointer>

class TfMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit TfMain(const QString &startFile, QWidget *parent = nullptr);
    QString StartFile() const { return m_startFile; }
    // The docked sending window; while it sends, the main window refuses to close.
    void SetSendingWindow(TfSending *sending) { m_sending = sending; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QString m_startFile;
    QPointer<TfSending> m_sending;
};

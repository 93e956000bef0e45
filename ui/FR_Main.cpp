#include "ui/FR_Main.h"

#include "core/Ulngmessages.h"

#include <QCloseEvent>
#include <QLabel>

TfMain::TfMain(const QString &startFile, QWidget *parent) : QMainWindow(parent), m_startFile(startFile)
{
    setObjectName(QStringLiteral("fMain"));
    setWindowTitle(QString::fromLatin1(Identity::ApplicationTitle));
    auto *label = new QLabel(LngMessages[0], this);
    label->setAlignment(Qt::AlignCenter);
    setCentralWidget(label);
    resize(800, 500);
}

void TfMain::closeEvent(QCloseEvent *event)
{
    // The sender reads the composition and the display list until it ends.
    if (m_sending && m_sending->IsSending()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

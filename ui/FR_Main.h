#pragma once
// The main window. For now a placeholder that the editors will fill.

#include <QMainWindow>

class TfMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit TfMain(const QString &startFile, QWidget *parent = nullptr);
    QString StartFile() const { return m_startFile; }

private:
    QString m_startFile;
};

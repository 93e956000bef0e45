#pragma once
// The display time of the chosen frames in milliseconds, with the same time in seconds beside it.
// Confirm refuses a time out of range, and one that is no multiple of 500 ms when one of the
// frames is a special frame.

#include <QDialog>

class QLabel;
class QLineEdit;

class TfFrameTime : public QDialog
{
    Q_OBJECT
public:
    TfFrameTime(QWidget *owner, bool specialFrame, int currentMs);
    // The accepted time; the current time until OK accepts another.
    int GetNumber() const { return m_number; }

private:
    void ShowSeconds(const QString &text);
    void acOkExecute();

    bool m_special;
    int m_number;
    QLineEdit *edTime;
    QLabel *lbSeconds;
};

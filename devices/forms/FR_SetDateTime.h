#pragma once
// The date and time to set on a display: the computer's own at the moment of OK, or a date and a
// time chosen in the pickers. The pickers show the clock until the operator takes them over.

#include "platform/TClock.h"

#include <QDateTime>
#include <QDialog>
#include <QTimer>

class QAction;
class QDateEdit;
class QRadioButton;
class QTimeEdit;

class TfSetDateTime : public QDialog
{
    Q_OBJECT
public:
    explicit TfSetDateTime(QWidget *owner, const IClock &clock = SystemClock());

    // The clock's time when "Use system date" is checked, else the pickers' date and time.
    QDateTime ChosenDateTime() const;

private:
    void acOkExecute();
    void acCancelExecute();
    void TimerTimer();
    void rbUseSystemDateClick();
    void ShowClock();
    void PickerEdited();

    const IClock &m_clock;
    // Set once the operator changed a picker: the clock no longer overwrites it.
    bool m_edited = false;
    bool m_showingClock = false;
    QRadioButton *rbUseSystemDate;
    QRadioButton *rbUseDTFromControls;
    QDateEdit *dtpDate;
    QTimeEdit *dtpTime;
    QAction *acOk;
    QAction *acCancel;
    QTimer Timer{this};
};

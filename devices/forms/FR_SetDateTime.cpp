/*
 * Builds a dialog that chooses between the computer's clock and a date and time picked by hand,
 * and keeps the pickers showing the clock every second until the operator edits them or selects
 * his own date. ShowClock fills the pickers while m_showingClock is set, so PickerEdited can tell
 * its own writes from the operator's. OK and Cancel stop the timer before closing, and the caller
 * reads ChosenDateTime after OK.
 */
#include "devices/forms/FR_SetDateTime.h"

#include "core/forms/Uformactions.h"
#include "core/forms/Utformtranslator.h"
#include "core/forms/Uwindowtitle.h"
#include "core/forms/uDM.h"

#include <QAction>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {
// The display stores the year as its distance from 2000 in one byte.
const QDate EarliestDate(2000, 1, 1);
// 2000 plus 255, the largest distance one byte holds.
const QDate LatestDate(2255, 12, 31);
} // namespace

TfSetDateTime::TfSetDateTime(QWidget *owner, const IClock &clock) : QDialog(owner), m_clock(clock)
{
    setObjectName(QStringLiteral("fSetDateTime"));
    acOk = MakeAction(this, "acOk");
    acCancel = MakeAction(this, "acCancel");
    connect(acOk, &QAction::triggered, this, &TfSetDateTime::acOkExecute);
    connect(acCancel, &QAction::triggered, this, &TfSetDateTime::acCancelExecute);

    auto *layout = new QVBoxLayout(this);
    rbUseSystemDate = new QRadioButton(this);
    rbUseSystemDate->setObjectName(QStringLiteral("rbUseSystemDate"));
    rbUseSystemDate->setChecked(true);
    rbUseDTFromControls = new QRadioButton(this);
    rbUseDTFromControls->setObjectName(QStringLiteral("rbUseDTFromControls"));
    // Both buttons share one slot, which enables the pickers only while the own-date button is
    // checked.
    for (QRadioButton *button : {rbUseSystemDate, rbUseDTFromControls}) {
        connect(button, &QRadioButton::clicked, this, &TfSetDateTime::rbUseSystemDateClick);
        layout->addWidget(button);
    }

    auto *pickers = new QHBoxLayout;
    pickers->setContentsMargins(20, 0, 0, 0);
    dtpDate = new QDateEdit(this);
    dtpDate->setObjectName(QStringLiteral("dtpDate"));
    dtpDate->setCalendarPopup(true);
    dtpDate->setDateRange(EarliestDate, LatestDate);
    dtpDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtpTime = new QTimeEdit(this);
    dtpTime->setObjectName(QStringLiteral("dtpTime"));
    dtpTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    pickers->addWidget(dtpDate, 1);
    pickers->addWidget(dtpTime, 1);
    layout->addLayout(pickers);
    // Filled before the change signals are connected, so the first fill never counts as an edit.
    ShowClock();
    connect(dtpDate, &QDateEdit::dateChanged, this, &TfSetDateTime::PickerEdited);
    connect(dtpTime, &QTimeEdit::timeChanged, this, &TfSetDateTime::PickerEdited);
    // System date is checked at start, so this disables both pickers.
    rbUseSystemDateClick();

    layout->addStretch(1);
    layout->addLayout(MakeButtonRow(this, {{"btnOk", acOk}, {"btnCancel", acCancel}}, acOk));
    resize(340, 160);

    Timer.setObjectName(QStringLiteral("Timer"));
    Timer.setInterval(1000);
    connect(&Timer, &QTimer::timeout, this, &TfSetDateTime::TimerTimer);
    Timer.start();
    TranslateControl(DM->LanguageChanger, this, objectName());
    FitWidthToTitle(this);
}

QDateTime TfSetDateTime::ChosenDateTime() const
{
    // The clock is read at this call, so OK gets the time of the moment it is pressed and not the
    // time shown.
    if (rbUseSystemDate->isChecked())
        return m_clock.LocalTime();
    return QDateTime(dtpDate->date(), dtpTime->time());
}

void TfSetDateTime::acOkExecute()
{
    Timer.stop();
    accept();
}

void TfSetDateTime::acCancelExecute()
{
    Timer.stop();
    reject();
}

void TfSetDateTime::TimerTimer()
{
    // Once the operator chose his own date and time, or works in a picker, the clock keeps off.
    if (m_edited || rbUseDTFromControls->isChecked() || dtpDate->hasFocus() || dtpTime->hasFocus())
        return;
    ShowClock();
}

void TfSetDateTime::rbUseSystemDateClick()
{
    const bool own = rbUseDTFromControls->isChecked();
    dtpDate->setEnabled(own);
    dtpTime->setEnabled(own);
}

void TfSetDateTime::ShowClock()
{
    const QDateTime now = m_clock.LocalTime();
    // Raised around the two writes so that their change signals leave m_edited unset.
    m_showingClock = true;
    dtpDate->setDate(now.date());
    dtpTime->setTime(now.time());
    m_showingClock = false;
}

void TfSetDateTime::PickerEdited()
{
    // Once set, m_edited stays set for the dialog's life, even if the operator returns to the
    // system date.
    if (!m_showingClock)
        m_edited = true;
}

/*
 * Builds the brightness schedule editor: a check box for a per-day schedule, a row of day buttons,
 * the hourly chart with the auto strip under it, and a button panel. The chart and the strip both
 * work on m_schedule, which is constructed from the Display member, and each change they signal
 * only leads to a repaint through ShowDay. LoadFromDisplay sets the controls from Display and
 * selects the first day, and StoreToDisplay only asks m_schedule to store. The sensor button edits
 * the four sensor values of Display in a separate modal dialog.
 */
#include "devices/forms/FR_DisplayBrightness.h"

#include "core/forms/Uformactions.h"
#include "core/forms/Utformtranslator.h"
#include "core/forms/uDM.h"
#include "devices/forms/FR_DisplayBrightnessSensor.h"
#include "devices/forms/TBrightnessChart.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

TfDisplayBrightness::TfDisplayBrightness(QWidget *owner, bool asDialog) : TDockableDialog(owner, asDialog)
{
    setObjectName(QStringLiteral("fDisplayBrightness"));
    setSizeGripEnabled(asDialog);

    auto *layout = new QVBoxLayout(this);
    chbAllDay = new QCheckBox(this);
    chbAllDay->setObjectName(QStringLiteral("chbAllDay"));
    // Connected to clicked rather than toggled, so the setChecked in LoadFromDisplay does not run
    // this handler and leaves the schedule's per-day mode alone.
    connect(chbAllDay, &QCheckBox::clicked, this, &TfDisplayBrightness::chbAllDayClick);
    layout->addWidget(chbAllDay);

    rgDays = new QGroupBox(this);
    rgDays->setObjectName(QStringLiteral("rgDays"));
    auto *days = new QHBoxLayout(rgDays);
    for (int day = 0; day < BrightnessDays; ++day) {
        m_dayButtons[day] = new QRadioButton(rgDays);
        days->addWidget(m_dayButtons[day]);
        // The day is captured by value, so each button reports its own index.
        connect(m_dayButtons[day], &QRadioButton::clicked, this, [this, day] { rgDaysClick(day); });
    }
    layout->addWidget(rgDays);

    // The chart and the strip are given the same schedule; the strip also receives the chart
    // itself.
    Chart = new TBrightnessChart(m_schedule, this);
    pbAutoB = new TBrightnessAutoStrip(m_schedule, *Chart, this);
    connect(Chart, &TBrightnessChart::Changed, this, &TfDisplayBrightness::ShowDay);
    connect(pbAutoB, &TBrightnessAutoStrip::Changed, this, &TfDisplayBrightness::ShowDay);
    layout->addWidget(Chart, 1);
    layout->addWidget(pbAutoB);

    acOk = MakeAction(this, "acOk");
    acCancel = MakeAction(this, "acCancel");
    acSetBrightnessSensor = MakeAction(this, "acSetBrightnessSensor");
    // Esc reaches Cancel through the dialog's reject.
    connect(acOk, &QAction::triggered, this, &QDialog::accept);
    connect(acCancel, &QAction::triggered, this, &QDialog::reject);
    connect(acSetBrightnessSensor, &QAction::triggered, this,
            &TfDisplayBrightness::acSetBrightnessSensorExecute);
    pBottom = MakeButtonPanel(this, "pBottom", {{"btnSetBrightnessSensor", acSetBrightnessSensor}},
                              {{"btnOk", acOk}, {"btnCancel", acCancel}}, acOk);
    layout->addWidget(pBottom);

    // As a docked page the button panel is hidden and the margins are removed. As a dialog it
    // takes the owner window's geometry, or a fixed 720 by 460 when there is no owner.
    if (!asDialog) {
        pBottom->hide();
        layout->setContentsMargins(0, 0, 0, 0);
        MarkSelfTranslating(this);
    } else if (owner) {
        setGeometry(owner->window()->geometry());
    } else {
        resize(720, 460);
    }
    TranslateControl(DM->LanguageChanger, this, QStringLiteral("fDisplayBrightness"));
    // This runs on the Display the form was constructed with, so a caller that fills Display later
    // must call LoadFromDisplay again.
    LoadFromDisplay();
}

void TfDisplayBrightness::LoadFromDisplay()
{
    // The check box means per day, the inverse of the flag: if BrightnessForAllDays is true, the
    // box is unchecked and the day row is hidden.
    const bool perDay = !Display.BrightnessForAllDays;
    chbAllDay->setChecked(perDay);
    rgDays->setVisible(perDay);
    // Day 0 is chosen in the schedule and its button is checked, so the chart and the marked
    // button agree.
    m_schedule.ChooseDay(0);
    m_dayButtons[0]->setChecked(true);
    ShowDay();
}

void TfDisplayBrightness::StoreToDisplay()
{
    m_schedule.Store();
}

void TfDisplayBrightness::ShowDay()
{
    Chart->update();
    pbAutoB->update();
}

void TfDisplayBrightness::chbAllDayClick()
{
    const bool perDay = chbAllDay->isChecked();
    m_schedule.SetPerDay(perDay);
    rgDays->setVisible(perDay);
    // Leaving per-day mode hides the row with the first day marked, so showing the row again does
    // not mark a day other than the first.
    if (!perDay)
        m_dayButtons[0]->setChecked(true);
    ShowDay();
}

void TfDisplayBrightness::rgDaysClick(int day)
{
    m_schedule.ChooseDay(day);
    ShowDay();
}

void TfDisplayBrightness::acSetBrightnessSensorExecute()
{
    // Modal. The four values are written back only on Accepted, each narrowed to uint8_t.
    TfDisplayBrightnessSensor sensor(this, Display.Bright_xA, Display.Bright_yA, Display.Bright_xB,
                                     Display.Bright_yB);
    if (sensor.exec() != QDialog::Accepted)
        return;
    Display.Bright_xA = uint8_t(sensor.xA());
    Display.Bright_yA = uint8_t(sensor.yA());
    Display.Bright_xB = uint8_t(sensor.xB());
    Display.Bright_yB = uint8_t(sensor.yB());
}

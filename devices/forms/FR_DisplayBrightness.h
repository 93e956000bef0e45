#pragma once
// The brightness schedule of a display: for each hour a level from 0 to 10 or AUTO, the same for
// every day or separate for each day of the week. As a dialog it edits a copy of the display that
// the caller fills, shows with LoadFromDisplay and takes back after Confirm and StoreToDisplay;
// as a page of the new-display wizard it has no border and no buttons.

#include "core/Utpx5display.h"
#include "core/forms/TDockableDialog.h"
#include "devices/Ubrightnessschedule.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QRadioButton;
class QWidget;
class TBrightnessAutoStrip;
class TBrightnessChart;

class TfDisplayBrightness : public TDockableDialog
{
    Q_OBJECT
public:
    TfDisplayBrightness(QWidget *owner, bool asDialog);

    TPX5Display Display;

    void LoadFromDisplay();
    void StoreToDisplay();
    void ShowDay();

private:
    void chbAllDayClick();
    void rgDaysClick(int day);
    void acSetBrightnessSensorExecute();

    TBrightnessSchedule m_schedule{Display};
    QCheckBox *chbAllDay;
    QGroupBox *rgDays;
    QRadioButton *m_dayButtons[BrightnessDays];
    TBrightnessChart *Chart;
    TBrightnessAutoStrip *pbAutoB;
    QWidget *pBottom;
    QAction *acOk;
    QAction *acCancel;
    QAction *acSetBrightnessSensor;
};

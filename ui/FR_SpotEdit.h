#pragma once
// A spot's name and, by the composition mode, its repeat count (automatic mode) or its start
// time (daily mode) with its day of the week (weekly mode). OK writes them into the spot.

#include <QDialog>

#include <cstdint>

class QComboBox;
class QLineEdit;
class QTimeEdit;
class QWidget;
class TSpot;

class TfSpotEdit : public QDialog
{
    Q_OBJECT
public:
    TfSpotEdit(QWidget *owner, TSpot *spot, uint8_t mode);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void acOkExecute();

    TSpot *m_spot;
    QLineEdit *edName;
    QWidget *pRepeats;
    QLineEdit *edRepeats;
    QWidget *pTime;
    QTimeEdit *dtpTime;
    QWidget *pDay;
    QComboBox *cbDay;
};

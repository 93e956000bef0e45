#pragma once
// Where the text goes on a two-picture effect: 0 above the pictures, 1 on the first, 2 on the
// second.

#include "ui/TCommonSelector.h"

class QRadioButton;

class TfCommonTextOnTwoImageSelector : public TCommonSelector
{
    Q_OBJECT
public:
    explicit TfCommonTextOnTwoImageSelector(QWidget *parent = nullptr);
    // 0, 1 and 2 check their button; any value is stored.
    void SetValue(int value);
    int Value() const { return m_value; }

private:
    void Clicked();

    int m_value = 0;
    QRadioButton *rbFirst;
    QRadioButton *rbSecond;
    QRadioButton *rbAbove;
};

/*
 * Stacks three radio buttons vertically and keeps the placement as 0, 1 or 2; a user click works
 * the value out again from the checked button and reports it.
 */
#include "ui/FR_CommonTextOnTwoImageSelector.h"

#include <QRadioButton>
#include <QVBoxLayout>

TfCommonTextOnTwoImageSelector::TfCommonTextOnTwoImageSelector(QWidget *parent)
    : TCommonSelector(QSize(140, 71), parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 2, 2);
    layout->setSpacing(0);
    const auto radio = [this, layout](const char *name, const char *text) {
        auto *button = new QRadioButton(QString::fromLatin1(text), this);
        button->setObjectName(QString::fromLatin1(name));
        layout->addWidget(button);
        // clicked fires only on user activation, not on setChecked, so SetValue never reports a
        // change.
        connect(button, &QRadioButton::clicked, this, &TfCommonTextOnTwoImageSelector::Clicked);
        return button;
    };
    rbFirst = radio("rbFirst", "first image");
    rbSecond = radio("rbSecond", "second image");
    rbAbove = radio("rbAbove", "above image");
    rbAbove->setChecked(true);
}

void TfCommonTextOnTwoImageSelector::SetValue(int value)
{
    m_value = value;
    // Indexed by value, so 0 is above, 1 is the first image and 2 the second, which is not the
    // order in which the buttons were created.
    QRadioButton *buttons[] = {rbAbove, rbFirst, rbSecond};
    // An out-of-range value is stored, but the checked button stays as it was.
    if (value >= 0 && value < 3)
        buttons[value]->setChecked(true);
}

void TfCommonTextOnTwoImageSelector::Clicked()
{
    // Neither image button checked means above, so 0.
    m_value = rbFirst->isChecked() ? 1 : rbSecond->isChecked() ? 2 : 0;
    Notify();
}

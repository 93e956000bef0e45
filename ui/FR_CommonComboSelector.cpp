/*
 * Offers a combo box of integers that fills the whole frame: each item stores its integer as item
 * data, and a selection change made by the user is reported through Notify.
 */
#include "ui/FR_CommonComboSelector.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QVBoxLayout>

TfCommonComboSelector::TfCommonComboSelector(QWidget *parent) : TCommonSelector(QSize(146, 24), parent)
{
    cbValues = new QComboBox(this);
    cbValues->setObjectName(QStringLiteral("cbValues"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(cbValues);
    connect(cbValues, &QComboBox::currentIndexChanged, this, &TfCommonComboSelector::Notify);
}

void TfCommonComboSelector::SetItems(const std::vector<int32_t> &items, int selected)
{
    // Blocks signals so that clearing and refilling the list, and selecting the start item, do not
    // report a change.
    const QSignalBlocker blocker(cbValues);
    cbValues->clear();
    for (int32_t item : items)
        cbValues->addItem(QString::number(item), item);
    cbValues->setCurrentIndex(selected);
}

std::optional<int32_t> TfCommonComboSelector::Value() const
{
    if (cbValues->currentIndex() < 0)
        return std::nullopt;
    // Reads the integer stored as the item's data by addItem, not the shown text.
    return cbValues->currentData().toInt();
}

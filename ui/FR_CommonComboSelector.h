#pragma once
// A setting chosen from a list of integers.

#include "ui/TCommonSelector.h"

#include <cstdint>
#include <optional>
#include <vector>

class QComboBox;

class TfCommonComboSelector : public TCommonSelector
{
    Q_OBJECT
public:
    explicit TfCommonComboSelector(QWidget *parent = nullptr);
    // One item per integer, its decimal text shown; selects the item of the index (-1: none).
    void SetItems(const std::vector<int32_t> &items, int selected);
    // The integer of the selected item; none while nothing is selected.
    std::optional<int32_t> Value() const;

private:
    QComboBox *cbValues;
};

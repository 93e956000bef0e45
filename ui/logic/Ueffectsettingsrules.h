#pragma once
// How the effect settings panel starts each editor from the setting it edits: which item a choice
// list selects, the range and position of a slider, and the value each leaves in the setting.

#include "generation/Uteffect.h"

#include <cstdint>
#include <vector>

// The integers a choice list offers, in the order of the setting's options; none without options.
std::vector<int32_t> ChoiceItems(const TEffectSetting &setting);
// The index of the item a choice list starts on, -1 for none, and the value it stores: the first
// item for an empty value (0 when nothing is offered), else the item equal to the value. A value
// that is no longer offered (the options follow the display size) gives way to the first item, so
// the setting never keeps a value the list cannot show. Without options nothing is stored.
int StartChoice(TEffectSetting &setting, const std::vector<int32_t> &items);

struct TSliderStart
{
    int Minimum = 0;
    int Maximum = 100;
    int Position = 0;
};
// Options are the minimum, the starting position for an empty value and the maximum; without
// them the slider runs 0 to 100 from 0. The position, kept within the range, is stored.
TSliderStart StartSlider(TEffectSetting &setting);

/*
 * Turns an effect setting's optional options into what its editor starts with. For a choice list
 * that is an item index; for a slider it is a range and a position. Both functions write the value
 * they settle on back into the setting, so the editor and the setting agree from the first paint.
 */
#include "ui/logic/Ueffectsettingsrules.h"

#include <algorithm>

std::vector<int32_t> ChoiceItems(const TEffectSetting &setting)
{
    return setting.Options.value_or(std::vector<int32_t>{});
}

int StartChoice(TEffectSetting &setting, const std::vector<int32_t> &items)
{
    if (!setting.Options)
        return -1;
    if (setting.Value) {
        const auto found = std::find(items.begin(), items.end(), *setting.Value);
        if (found != items.end())
            return int(found - items.begin());
    }
    if (items.empty()) {
        if (!setting.Value)
            setting.Value = 0;
        return -1;
    }
    // Example: items {8, 16} with a stored value of 12 find no match, so 8 is stored and index 0
    // is selected.
    setting.Value = items.front();
    return 0;
}

TSliderStart StartSlider(TEffectSetting &setting)
{
    TSliderStart start;
    if (setting.Options && setting.Options->size() >= 3) {
        const std::vector<int32_t> &o = *setting.Options;
        start.Minimum = o[0];
        // The maximum is never below the minimum, which std::clamp needs. Options {10, 5, 3} give
        // the range 10 to 10, and an empty value starts at 5 and is clamped to 10.
        start.Maximum = std::max(o[0], o[2]);
        start.Position = setting.Value.value_or(o[1]);
    }
    start.Position = std::clamp(start.Position, start.Minimum, start.Maximum);
    setting.Value = start.Position;
    return start;
}

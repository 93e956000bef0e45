#pragma once
// Fills the effect catalogue: the 23 effects with their variants, parameters and settings, in the
// order the effect chooser shows them.

#include "generation/Uteffect.h"

#include <initializer_list>
#include <utility>

class TEffectFiller
{
public:
    // Appends the catalogue; does nothing for a null or non-empty vector.
    void Fill(std::vector<TEffect> *effects);
    // Empties the scratch effect (keeping its caption) and the scratch variant's parameters.
    void Reset();

private:
    using TParamList = std::initializer_list<std::pair<const char *, int32_t>>;

    void Begin(eEffectType id, const char *key, int caption);
    void AddSetting(const char *name, eEffectSettingType kind, int caption,
                    std::optional<std::vector<int32_t>> options = std::nullopt);
    void AddVariant(int caption, TParamList params = {});
    void End(std::vector<TEffect> &effects, uint8_t contentMask, bool pictureSet = false);

    TEffect m_effect;
    TEffectVar m_variant;
};

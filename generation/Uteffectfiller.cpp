/*
 * Builds the effect catalogue by filling one scratch effect and one scratch variant, then
 * appending copies of them. Each effect is built in the same order. Begin sets its id, key and
 * caption. AddSetting and AddVariant then add settings and variants, each variant being a copy of
 * the scratch variant at that moment. End stamps the content mask and picture-set flag, appends
 * the effect and calls Reset, so the next Begin starts empty. The catalogue order is therefore the
 * order of the Begin calls in Fill.
 */
#include "generation/Uteffectfiller.h"

// "Direction" of the variants captioned from the left, from the right, from the top, from the bottom.
static constexpr int32_t FourWays[4] = {1, 0, 2, 3};

void TEffectFiller::Reset()
{
    m_effect.Clear();
    m_variant.Params.clear();
}

// Sets only the identity; the settings and variants come from whatever the previous End or Reset
// left, so Begin must follow one of them.
void TEffectFiller::Begin(eEffectType id, const char *key, int caption)
{
    m_effect.Caption = caption;
    m_effect.Id = id;
    m_effect.Key = QString::fromLatin1(key);
}

void TEffectFiller::AddSetting(const char *name, eEffectSettingType kind, int caption,
                               std::optional<std::vector<int32_t>> options)
{
    TEffectSetting setting;
    setting.Kind = kind;
    setting.Caption = caption;
    setting.Options = std::move(options);
    // Keyed by name, so a second setting of the same name replaces the first.
    m_effect.Settings[name] = std::move(setting);
}

// The parameter map is emptied only between effects, so a variant keeps whatever its
// predecessor set and it does not overwrite.
void TEffectFiller::AddVariant(int caption, TParamList params)
{
    m_variant.Caption = caption;
    for (const auto &[name, value] : params)
        m_variant.Params[name] = value;
    // Appends a copy, so later changes to the scratch variant leave earlier variants as they were;
    // only the caption is overwritten on every call.
    m_effect.Variants.push_back(m_variant);
}

void TEffectFiller::End(std::vector<TEffect> &effects, uint8_t contentMask, bool pictureSet)
{
    m_effect.ContentMask = contentMask;
    m_effect.PictureSet = pictureSet;
    effects.push_back(m_effect);
    // Clears the scratch state after the copy is appended, which lets the next Begin start with no
    // settings or variants.
    Reset();
}

void TEffectFiller::Fill(std::vector<TEffect> *effects)
{
    // A null target or one already filled is left untouched, so calling Fill twice never
    // duplicates the catalogue.
    if (!effects || !effects->empty())
        return;
    std::vector<TEffect> &out = *effects;
    const auto textPlacement = [this] { AddSetting("TextPlacement", estTextPlacement, 234); };
    const auto strips = [this](int across, int down) {
        AddSetting("StripesH", estChoice, across);
        AddSetting("StripesV", estChoice, down);
    };
    // Four variants with consecutive captions; fourWays(126) gives captions 126 to 129 with
    // Direction 1, 0, 2 and 3 taken from FourWays.
    const auto fourWays = [this](int firstCaption) {
        for (int i = 0; i < 4; ++i)
            AddVariant(firstCaption + i, {{"Direction", FourWays[i]}});
    };

    Begin(eefStatic, "eefStatic", 77);
    for (int caption : {78, 79, 80, 81, 280, 270, 271})
        AddVariant(caption);
    End(out, eckText);

    Begin(eefPlasma, "eefPlasma", 82);
    for (int caption : {83, 84, 85, 86, 87, 88})
        AddVariant(caption);
    End(out, eckText);

    Begin(eefRotate, "eefRotate", 140);
    AddVariant(302, {{"Clockwise", 0}, {"FramesCount", 10}});
    AddVariant(303, {{"Clockwise", 1}, {"FramesCount", 10}});
    AddVariant(283, {{"Clockwise", 0}, {"FramesCount", 50}});
    AddVariant(284, {{"Clockwise", 1}, {"FramesCount", 50}});
    AddVariant(304, {{"Clockwise", 0}, {"FramesCount", 100}});
    AddVariant(305, {{"Clockwise", 1}, {"FramesCount", 100}});
    End(out, eckText);

    Begin(eefPictures, "eefPictures", 92);
    AddVariant(93, {{"Speed", 17}});
    AddVariant(94, {{"Speed", 500}});
    End(out, eckPicture, true);

    Begin(eefPicturesFromFlash, "eefPicturesFromFlash", 143);
    AddVariant(144);
    End(out, eckFlash);

    Begin(eefPicturesFromMovie, "eefPicturesFromMovie", 145);
    AddVariant(146);
    End(out, eckMovie);

    Begin(eefBlink, "eefBlink", 95);
    AddVariant(96, {{"Repeats", 4}, {"FRG", 1}, {"BKG", 0}});
    AddVariant(97, {{"Repeats", 4}, {"FRG", 0}, {"BKG", 1}});
    AddVariant(98, {{"Repeats", 4}, {"FRG", 1}, {"BKG", 1}});
    End(out, eckText);

    Begin(eefMove, "eefMove", 99);
    // Caption 100 + d carries Direction d, so captions 100 to 103 map to directions 0 to 3.
    for (int32_t direction = 0; direction < 4; ++direction)
        AddVariant(100 + direction, {{"Direction", direction}});
    End(out, eckText | eckPicture);

    Begin(eefMove_In_Out, "eefMove_In_Out", 104);
    const int32_t inOutShow[8] = {0, 1, 1, 0, 1, 0, 0, 1};
    // Captions run from 105 to 112, Direction cycles through 0 to 3 twice, and Show comes from the
    // table; i = 2 gives caption 107, Direction 2, Show 1.
    for (int32_t i = 0; i < 8; ++i)
        AddVariant(105 + i, {{"Direction", i % 4}, {"Show", inOutShow[i]}});
    End(out, eckText | eckPicture);

    Begin(eefZoom, "eefZoom", 113);
    AddVariant(114, {{"From", 0}, {"To", 1}});
    AddVariant(115, {{"From", 1}, {"To", 3}});
    AddVariant(116, {{"From", 3}, {"To", 1}});
    AddVariant(117, {{"From", 1}, {"To", 0}});
    End(out, eckText | eckPicture);

    Begin(eefImageTransform, "eefImageTransform", 123);
    textPlacement();
    for (int32_t direction : {1, 1, 0, 2, 3, 3})
        AddVariant(124, {{"Direction", direction}});
    End(out, eckTwoPictures);

    Begin(eefFlare, "eefFlare", 125);
    AddSetting("Flare", estColor, 229);
    textPlacement();
    fourWays(126);
    End(out, eckTwoPictures);

    Begin(eefShutters, "eefShutters", 135);
    strips(232, 233);
    textPlacement();
    fourWays(136);
    End(out, eckTwoPictures);

    Begin(eefStripes, "eefStripes", 130);
    strips(230, 231);
    textPlacement();
    fourWays(131);
    End(out, eckTwoPictures);

    Begin(eefReveal3, "eefReveal3", 118);
    strips(230, 231);
    // Show 1 comes first, then Show 0, with captions 286 to 289 repeated for each, making eight
    // variants in all.
    for (int32_t show : {1, 0})
        for (int i = 0; i < 4; ++i)
            AddVariant(286 + i, {{"Direction", FourWays[i]}, {"Show", show}});
    End(out, eckText | eckPicture);

    Begin(eefReveal4, "eefReveal4", 118);
    strips(230, 231);
    AddVariant(119, {{"Show", 1}});
    AddVariant(120, {{"Show", 0}});
    End(out, eckText | eckPicture, true);

    Begin(eefTextReflect, "eefTextReflect", 153);
    AddSetting("Transparency", estSlider, 236, std::vector<int32_t>{0, 32, 100});
    // The captions are not in direction order: 155 carries Direction 0 and 154 carries Direction
    // 1.
    AddVariant(155, {{"Direction", 0}});
    AddVariant(154, {{"Direction", 1}});
    AddVariant(156, {{"Direction", 2}});
    AddVariant(157, {{"Direction", 3}});
    End(out, eckText);

    Begin(eefLasVegas, "eefLasVegas", 292);
    // Eight variants: four captioned 284 with Clockwise 0, then four captioned 283 with Clockwise
    // 1.
    for (int i = 0; i < 4; ++i)
        AddVariant(284, {{"Clockwise", 0}});
    for (int i = 0; i < 4; ++i)
        AddVariant(283, {{"Clockwise", 1}});
    End(out, eckText | eckPicture);

    Begin(eefLaser, "eefLaser", 293);
    fourWays(286);
    End(out, eckText);

    Begin(eefWinter, "eefWinter", 294);
    for (int32_t duration = 1; duration <= 3; ++duration)
        AddVariant(294 + duration, {{"Duration", duration}});
    End(out, eckText | eckPicture);

    Begin(eefRandomDisappear, "eefRandomDisappear", 298);
    // The key is spelled "Treshold", the name the random-disappear renderer reads. The variants
    // come in the order (20, 1), (20, 0), (60, 1), (60, 0), all captioned 298.
    for (int32_t threshold : {20, 60})
        for (int32_t show : {1, 0})
            AddVariant(298, {{"Show", show}, {"Treshold", threshold}});
    End(out, eckText | eckPicture);

    Begin(eefManyLines, "eefManyLines", 299);
    AddVariant(299);
    // Content mask 0, and the generator's dispatch table has no renderer for this id, so
    // generating it adds no frames.
    End(out, 0);

    Begin(eefMosaic, "eefMosaic", 300);
    AddVariant(300, {{"Show", 1}});
    AddVariant(300, {{"Show", 0}});
    End(out, eckText | eckPicture);
}

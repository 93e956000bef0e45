/*
 * Checks the effect catalogue that TEffectFiller builds: how many effects there are and in what
 * order, each effect's id, content mask, picture-set flag and variant count, the parameter names
 * every variant carries, and the settings each effect offers. It then pins the parameter values
 * and captions that tell variants apart. Expected holds one row per effect in fill order, and the
 * tests pair Expected[i] with effects[i]. The language test switches the global LngMessages table
 * through TDM and loads English again at its end. The last two tests cover TEffect::Clear and the
 * colour-to-ARGB conversion that the text brushes use.
 */
#include "core/Ulngmessages.h"
#include "core/forms/uDM.h"
#include "generation/Uteffectfiller.h"

#include <gtest/gtest.h>
#include <set>

namespace {
using TNames = std::set<std::string>;

// Fills a new vector on each call, so every test owns its catalogue and can hold references into
// it for the whole test.
std::vector<TEffect> Catalogue()
{
    std::vector<TEffect> effects;
    TEffectFiller().Fill(&effects);
    return effects;
}

// Searches linearly by Key. An unknown key throws std::runtime_error with the key as its message,
// so a misspelt key fails the test instead of returning an invalid reference.
const TEffect &ByKey(const std::vector<TEffect> &effects, const char *key)
{
    for (const TEffect &e : effects)
        if (e.Key == QLatin1String(key))
            return e;
    throw std::runtime_error(key);
}

// What each effect's renderer looks up: the variant parameters (a missing one fails with 11)
// and the effect settings (12). Every variant must carry exactly these.
struct TEntry
{
    // Compared against TEffect::Key. It also names the SCOPED_TRACE, so a failure shows which
    // effect broke.
    const char *key;
    eEffectType id;
    // Compared exactly with ContentMask, so a combined value such as 3 must match bit for bit.
    uint8_t mask;
    bool pictureSet;
    // Exact number of variants. The 23 rows sum to 96, the total that FillsOnceInOrder checks.
    size_t variants;
    // Names of the keys in each variant's Params, compared as a set: order does not matter, but an
    // extra or a missing name fails.
    TNames params;
    // Names of the keys in the effect's Settings map, compared the same way as params.
    TNames settings;
};
// Rows follow the order in which the filler appends effects. Reordering either side breaks both
// FillsOnceInOrder and EveryVariantCarriesWhatItsRendererNeeds.
const std::vector<TEntry> Expected = {
    {"eefStatic", eefStatic, 1, false, 7, {}, {}},
    {"eefPlasma", eefPlasma, 1, false, 6, {}, {}},
    {"eefRotate", eefRotate, 1, false, 6, {"Clockwise", "FramesCount"}, {}},
    {"eefPictures", eefPictures, 2, true, 2, {"Speed"}, {}},
    {"eefPicturesFromFlash", eefPicturesFromFlash, 32, false, 1, {}, {}},
    {"eefPicturesFromMovie", eefPicturesFromMovie, 64, false, 1, {}, {}},
    {"eefBlink", eefBlink, 1, false, 3, {"Repeats", "FRG", "BKG"}, {}},
    {"eefMove", eefMove, 3, false, 4, {"Direction"}, {}},
    {"eefMove_In_Out", eefMove_In_Out, 3, false, 8, {"Direction", "Show"}, {}},
    {"eefZoom", eefZoom, 3, false, 4, {"From", "To"}, {}},
    {"eefImageTransform", eefImageTransform, 16, false, 6, {"Direction"}, {"TextPlacement"}},
    {"eefFlare", eefFlare, 16, false, 4, {"Direction"}, {"Flare", "TextPlacement"}},
    {"eefShutters", eefShutters, 16, false, 4, {"Direction"}, {"StripesH", "StripesV", "TextPlacement"}},
    {"eefStripes", eefStripes, 16, false, 4, {"Direction"}, {"StripesH", "StripesV", "TextPlacement"}},
    {"eefReveal3", eefReveal3, 3, false, 8, {"Direction", "Show"}, {"StripesH", "StripesV"}},
    {"eefReveal4", eefReveal4, 3, true, 2, {"Show"}, {"StripesH", "StripesV"}},
    {"eefTextReflect", eefTextReflect, 1, false, 4, {"Direction"}, {"Transparency"}},
    {"eefLasVegas", eefLasVegas, 3, false, 8, {"Clockwise"}, {}},
    {"eefLaser", eefLaser, 1, false, 4, {"Direction"}, {}},
    {"eefWinter", eefWinter, 3, false, 3, {"Duration"}, {}},
    {"eefRandomDisappear", eefRandomDisappear, 3, false, 4, {"Show", "Treshold"}, {}},
    {"eefManyLines", eefManyLines, 0, false, 1, {}, {}},
    {"eefMosaic", eefMosaic, 3, false, 2, {"Show"}, {}},
};

// Collects one parameter from every variant, in variant order. Params.at throws when a variant
// lacks the name, so a missing parameter fails the test too.
std::vector<int32_t> Values(const TEffect &effect, const char *param)
{
    std::vector<int32_t> out;
    for (const TEffectVar &v : effect.Variants)
        out.push_back(v.Params.at(param));
    return out;
}

// Returns the variant captions in order. They are compared where the captions fix which variant
// comes first or which parameter value goes with which text.
std::vector<int> Captions(const TEffect &effect)
{
    std::vector<int> out;
    for (const TEffectVar &v : effect.Variants)
        out.push_back(v.Caption);
    return out;
}
} // namespace

TEST(EffectCatalogue, FillsOnceInOrder)
{
    std::vector<TEffect> effects;
    TEffectFiller filler;
    // A null target must be ignored without using up the fill, because the next call still has to
    // yield 23 effects.
    filler.Fill(nullptr);
    filler.Fill(&effects);
    // Uses ASSERT so the order loop below never indexes past a short vector.
    ASSERT_EQ(effects.size(), 23u);
    size_t variants = 0;
    for (const TEffect &e : effects)
        variants += e.Variants.size();
    EXPECT_EQ(variants, 96u);
    // Filling again into the vector that is already filled must not append a second copy of the
    // catalogue.
    filler.Fill(&effects);
    EXPECT_EQ(effects.size(), 23u);
    for (size_t i = 0; i < Expected.size(); ++i)
        EXPECT_EQ(effects[i].Key, QLatin1String(Expected[i].key)) << i;
}

TEST(EffectCatalogue, EveryVariantCarriesWhatItsRendererNeeds)
{
    const std::vector<TEffect> effects = Catalogue();
    ASSERT_EQ(effects.size(), Expected.size());
    for (size_t i = 0; i < Expected.size(); ++i) {
        const TEntry &want = Expected[i];
        const TEffect &e = effects[i];
        SCOPED_TRACE(want.key);
        EXPECT_EQ(e.Id, want.id);
        EXPECT_EQ(e.ContentMask, want.mask);
        EXPECT_EQ(e.PictureSet, want.pictureSet);
        ASSERT_EQ(e.Variants.size(), want.variants);
        for (const TEffectVar &v : e.Variants) {
            TNames names;
            // Only the names are gathered here; the values are pinned in
            // VariantParametersFollowTheirCaptions.
            for (const auto &[name, value] : v.Params)
                names.insert(name);
            EXPECT_EQ(names, want.params);
            // A freshly filled variant carries no tile.
            EXPECT_EQ(v.Tile, nullptr);
        }
        TNames settings;
        for (const auto &[name, setting] : e.Settings) {
            settings.insert(name);
            // Settings start with no value and no editor. Only Transparency comes with Options
            // already filled, and the next test pins them as 0, 32, 100.
            EXPECT_FALSE(setting.Value.has_value()) << name;
            EXPECT_EQ(setting.Editor, nullptr);
            EXPECT_EQ(setting.Options.has_value(), name == "Transparency") << name;
        }
        EXPECT_EQ(settings, want.settings);
    }
}

TEST(EffectCatalogue, SettingsHaveTheirEditorsCaptionsAndRanges)
{
    const std::vector<TEffect> effects = Catalogue();
    // Shutters and Stripes share their setting names but not their caption ids: 232/233 against
    // 230/231.
    const TEffectSettings &shutters = ByKey(effects, "eefShutters").Settings;
    const TEffectSettings &stripes = ByKey(effects, "eefStripes").Settings;
    EXPECT_EQ(shutters.at("StripesH").Caption, 232);
    EXPECT_EQ(shutters.at("StripesV").Caption, 233);
    EXPECT_EQ(stripes.at("StripesH").Caption, 230);
    EXPECT_EQ(stripes.at("StripesV").Caption, 231);
    EXPECT_EQ(stripes.at("StripesH").Kind, estChoice);
    EXPECT_EQ(stripes.at("TextPlacement").Kind, estTextPlacement);
    EXPECT_EQ(stripes.at("TextPlacement").Caption, 234);
    const TEffectSetting &flare = ByKey(effects, "eefFlare").Settings.at("Flare");
    EXPECT_EQ(flare.Kind, estColor);
    EXPECT_EQ(flare.Caption, 229);
    const TEffectSetting &transparency = ByKey(effects, "eefTextReflect").Settings.at("Transparency");
    EXPECT_EQ(transparency.Kind, estSlider);
    EXPECT_EQ(transparency.Caption, 236);
    EXPECT_EQ(transparency.Options, (std::vector<int32_t>{0, 32, 100}));
}

// The values that tell variants apart, where a wrong number would turn the effect the wrong way.
TEST(EffectCatalogue, VariantParametersFollowTheirCaptions)
{
    const std::vector<TEffect> e = Catalogue();
    // Flare, Shutters, Stripes and Laser list their first variant with Direction 1 and their
    // second with 0. Move and TextReflect run 0 to 3 in order.
    const std::vector<int32_t> leftRightTopBottom = {1, 0, 2, 3};
    for (const char *key : {"eefFlare", "eefShutters", "eefStripes", "eefLaser"})
        EXPECT_EQ(Values(ByKey(e, key), "Direction"), leftRightTopBottom) << key;
    EXPECT_EQ(Values(ByKey(e, "eefMove"), "Direction"), (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(Values(ByKey(e, "eefTextReflect"), "Direction"), (std::vector<int32_t>{0, 1, 2, 3}));
    // TextReflect's captions are not ascending (155 before 154) while its Direction runs 0 to 3.
    // This pins which caption belongs to each direction.
    EXPECT_EQ(Captions(ByKey(e, "eefTextReflect")), (std::vector<int>{155, 154, 156, 157}));
    EXPECT_EQ(Values(ByKey(e, "eefMove_In_Out"), "Direction"),
              (std::vector<int32_t>{0, 1, 2, 3, 0, 1, 2, 3}));
    // The eight variants use each Direction twice with opposite Show values: directions 0 to 3
    // with Show 0,1,1,0, then again with 1,0,0,1.
    EXPECT_EQ(Values(ByKey(e, "eefMove_In_Out"), "Show"), (std::vector<int32_t>{0, 1, 1, 0, 1, 0, 0, 1}));
    EXPECT_EQ(Values(ByKey(e, "eefReveal3"), "Direction"), (std::vector<int32_t>{1, 0, 2, 3, 1, 0, 2, 3}));
    // The first four Reveal3 variants have Show 1 and the last four have Show 0, with the same
    // Direction order 1,0,2,3 in each half.
    EXPECT_EQ(Values(ByKey(e, "eefReveal3"), "Show"), (std::vector<int32_t>{1, 1, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(Values(ByKey(e, "eefImageTransform"), "Direction"), (std::vector<int32_t>{1, 1, 0, 2, 3, 3}));
    // Zoom's variants pair From and To as 0→1, 1→3, 3→1 and 1→0.
    EXPECT_EQ(Values(ByKey(e, "eefZoom"), "From"), (std::vector<int32_t>{0, 1, 3, 1}));
    EXPECT_EQ(Values(ByKey(e, "eefZoom"), "To"), (std::vector<int32_t>{1, 3, 1, 0}));
    // Blink's FRG/BKG pairs are (1,0), (0,1) and (1,1).
    EXPECT_EQ(Values(ByKey(e, "eefBlink"), "FRG"), (std::vector<int32_t>{1, 0, 1}));
    EXPECT_EQ(Values(ByKey(e, "eefBlink"), "BKG"), (std::vector<int32_t>{0, 1, 1}));
    EXPECT_EQ(Values(ByKey(e, "eefPictures"), "Speed"), (std::vector<int32_t>{17, 500}));
    EXPECT_EQ(Values(ByKey(e, "eefWinter"), "Duration"), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(Values(ByKey(e, "eefRandomDisappear"), "Show"), (std::vector<int32_t>{1, 0, 1, 0}));
    EXPECT_EQ(Values(ByKey(e, "eefRandomDisappear"), "Treshold"), (std::vector<int32_t>{20, 20, 60, 60}));
    EXPECT_EQ(Values(ByKey(e, "eefMosaic"), "Show"), (std::vector<int32_t>{1, 0}));
    // Clockwise = 0 turns clockwise in the rotation, but lights run clockwise with 1 in Las Vegas.
    EXPECT_EQ(Captions(ByKey(e, "eefRotate")), (std::vector<int>{302, 303, 283, 284, 304, 305}));
    // Rotate takes each frame count (10, 50, 100) once with Clockwise 0 and once with 1.
    EXPECT_EQ(Values(ByKey(e, "eefRotate"), "Clockwise"), (std::vector<int32_t>{0, 1, 0, 1, 0, 1}));
    EXPECT_EQ(Values(ByKey(e, "eefRotate"), "FramesCount"), (std::vector<int32_t>{10, 10, 50, 50, 100, 100}));
    // Caption 283 goes with Clockwise 0 in Rotate but with Clockwise 1 in all four of its Las
    // Vegas variants, and 284 the other way round.
    EXPECT_EQ(Captions(ByKey(e, "eefLasVegas")), (std::vector<int>{284, 284, 284, 284, 283, 283, 283, 283}));
    EXPECT_EQ(Values(ByKey(e, "eefLasVegas"), "Clockwise"), (std::vector<int32_t>{0, 0, 0, 0, 1, 1, 1, 1}));
}

TEST(EffectCatalogue, CaptionsFollowTheLoadedLanguage)
{
    const std::vector<TEffect> effects = Catalogue();
    // Reveal3 and Reveal4 share caption id 118, so only the key distinguishes them.
    EXPECT_EQ(ByKey(effects, "eefReveal3").Caption, 118);
    EXPECT_EQ(ByKey(effects, "eefReveal4").Caption, 118);
    // SetLanguage loads the table for AppSettings.LanguageCode into the global LngMessages.
    // Captions are ids, so the same catalogue reads differently after each switch.
    TDM dm;
    dm.AppSettings.LanguageCode = "EN";
    ASSERT_TRUE(dm.SetLanguage());
    const TEffect &stat = effects[0];
    // effects[0] is eefStatic, the first row of Expected.
    EXPECT_EQ(LngMessages[stat.Caption], "Static");
    EXPECT_EQ(LngMessages[stat.Variants[0].Caption], "Static object presentation");
    EXPECT_EQ(LngMessages[ByKey(effects, "eefLasVegas").Caption], "Las Vegas");
    const QString english = LngMessages[ByKey(effects, "eefMove").Caption];
    dm.AppSettings.LanguageCode = "PL";
    ASSERT_TRUE(dm.SetLanguage());
    // Only inequality is checked, so the Polish text itself is not pinned.
    EXPECT_NE(LngMessages[ByKey(effects, "eefMove").Caption], english);
    // Loads English again so the global table is left in English for whatever runs next.
    dm.AppSettings.LanguageCode = "EN";
    ASSERT_TRUE(dm.SetLanguage());
}

TEST(EffectModel, ClearKeepsTheCaptionOnly)
{
    std::vector<TEffect> effects = Catalogue();
    // Takes a copy, so clearing it leaves the catalogue vector untouched.
    TEffect e = ByKey(effects, "eefShutters");
    e.Clear();
    // Clear resets every other field but keeps Caption, which is 135 for Shutters.
    EXPECT_EQ(e.Caption, 135);
    EXPECT_EQ(e.Id, 0);
    EXPECT_TRUE(e.Key.isEmpty());
    EXPECT_EQ(e.ContentMask, 0);
    EXPECT_FALSE(e.PictureSet);
    EXPECT_TRUE(e.Variants.empty());
    EXPECT_TRUE(e.Settings.empty());
}

// Colour values keep red in the low byte, ARGB in the high one of the three colour bytes.
TEST(EffectModel, BrushesTakeTheArgbOfTheirColours)
{
    // The low byte 0x01 of 0x955901 becomes the red byte of 0xFF015995, and the high byte 0x95
    // becomes blue. Alpha defaults to 0xFF; an explicit 0x40 goes into the top byte.
    EXPECT_EQ(ColorToArgb(0x955901), 0xFF015995u);
    EXPECT_EQ(ColorToArgb(0x112233, 0x40), 0x40332211u);
    // A default-constructed creation helper must already have brushes and ARGB fields that agree
    // with its text and shadow colours.
    const TEffectCreationHelper creation;
    const TEffectTextOptions &t = creation.Text1;
    EXPECT_EQ(t.TextBrush.Argb, ColorToArgb(t.TextColor));
    EXPECT_EQ(t.TextArgb, ColorToArgb(t.TextColor));
    EXPECT_EQ(t.ShadowBrush.Argb, ColorToArgb(t.ShadowColor));
    EXPECT_EQ(t.ShadowArgb, ColorToArgb(t.ShadowColor));
}

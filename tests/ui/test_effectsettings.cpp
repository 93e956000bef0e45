// The effect settings panel and its selectors on the settings of the catalogue's effects.

#include "core/Ulngmessages.h"
#include "generation/Uteffectgenerator.h"
#include "tests/support/TEnglishDM.h"
#include "tests/support/TFormTestHelpers.h"
#include "tests/support/TScreenshot.h"
#include "ui/FR_CommonColorSelector.h"
#include "ui/FR_CommonComboSelector.h"
#include "ui/FR_CommonTextOnTwoImageSelector.h"
#include "ui/FR_CommonTrackSelector.h"
#include "ui/FR_EffectSettings.h"
#include "ui/logic/Ucolorpicker.h"
#include "ui/logic/Ueffectsettingsrules.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

// Checks both directions of the colour picker's mapping, where the program keeps red in the low
// byte (0x0000FF is red). PickerPositions gives a strip row, a saturation and a value position.
// Hue 0 sits on the strip's last row, 255, and larger hues sit higher. The value position counts
// down from full brightness: grey 0x80 gives 255 - 128 = 127, and black gives 255.
TEST(ColorPicker, PositionsAndColoursConvertBothWays)
{
    // Pure green is 120 degrees: row 255 - 85 of the strip, full value and saturation.
    EXPECT_EQ(PickerPositions(0x00FF00), (TPickerPositions{170, 255, 0}));
    EXPECT_EQ(PickerPositions(0x0000FF), (TPickerPositions{255, 255, 0})) << "red at the strip's foot";
    EXPECT_EQ(PickerPositions(0x808080), (TPickerPositions{255, 0, 127})) << "grey has no saturation";
    EXPECT_EQ(PickerPositions(0x000000), (TPickerPositions{255, 0, 255}));
    // PickerHue turns a strip row into degrees as (255 - row) * 359 / 255. Row 0 gives 359 and row
    // 255 gives 0.
    EXPECT_EQ(PickerHue(0), 359);
    EXPECT_EQ(PickerHue(255), 0);
    EXPECT_EQ(PickerHue(170), 119) << "85 * 359 / 255 truncated";
    EXPECT_EQ(PickerColor({255, 255, 0}), 0x0000FFu);
    // Row 170 comes back as hue 119, not 120, so the green keeps a small red part: 4 in the low
    // byte.
    EXPECT_EQ(PickerColor({170, 255, 0}), 0x00FF04u) << "the strip row is coarser than the hue";
    // All-zero positions are the top-left corner, which is white. Full saturation with value
    // position 255 is black whatever the hue.
    EXPECT_EQ(PickerColor({0, 0, 0}), 0xFFFFFFu);
    EXPECT_EQ(PickerColor({0, 255, 255}), 0u);
}

TEST(ColorPicker, StripAndSquarePictures)
{
    // The strip has one pixel row per strip position, 0 to 255, and is 20 pixels wide.
    const QImage strip = PickerStripImage();
    ASSERT_EQ(strip.size(), QSize(20, 256));
    struct TRow
    {
        int row;
        QRgb color;
    };
    // Sampled rows are read in the middle column and compared without the alpha byte.
    for (const TRow r :
         {TRow{0, qRgb(255, 0, 0)}, TRow{42, qRgb(255, 0, 255)}, TRow{85, qRgb(0, 0, 128)},
          TRow{127, qRgb(0, 255, 255)}, TRow{170, qRgb(0, 128, 0)}, TRow{212, qRgb(255, 255, 0)}})
        EXPECT_EQ(strip.pixel(10, r.row) & 0xFFFFFF, r.color & 0xFFFFFF) << r.row;
    // Only the red channel of the last row's last pixel is checked, so a strip that stops one row
    // short fails.
    EXPECT_EQ(strip.pixel(19, 255) & 0xFF0000, 0xFF0000u) << "the last row is painted too";

    QImage square = NewPickerSquare();
    // Strip row 255 is hue 0, as PickerHue shows.
    RenderPickerSquare(square, 255); // hue 0: red
    ASSERT_EQ(square.size(), QSize(255, 255));
    EXPECT_EQ(square.pixel(200, 0) & 0xFFFFFF, 0u) << "the top row is never drawn";
    // Value falls as the row grows: row 1 gives 254 and row 254 gives 1, i.e. 255 - row.
    // Saturation rises with the column.
    EXPECT_EQ(square.pixel(254, 1) & 0xFFFFFF, 0xFE0000u) << "j = 254: almost full value";
    EXPECT_EQ(square.pixel(0, 1) & 0xFFFFFF, 0xFEFEFEu) << "no saturation: grey";
    EXPECT_EQ(square.pixel(254, 254) & 0xFFFFFF, 0x010000u);
}

// ChoiceItems takes the offered list. StartChoice returns the index to select and may rewrite
// Value. With {8, 4, 2, 1} and no value it picks index 0 and stores 8. An empty list gives -1 and
// stores 0 only when nothing was stored. With no list at all it gives -1 and leaves Value
// untouched, even when that is nullopt.
TEST(EffectSettingsRules, ChoiceListsStartOnTheStoredValueOrTheFirstItem)
{
    struct TCase
    {
        std::optional<std::vector<int32_t>> options;
        std::optional<int32_t> value;
        int selected;
        std::optional<int32_t> stored;
    };
    const std::vector<int32_t> offered{8, 4, 2, 1};
    for (const TCase &c :
         {TCase{offered, std::nullopt, 0, 8}, TCase{offered, 2, 2, 2},
          // After the display size changed: the first item replaces a value not offered.
          TCase{offered, 5, 0, 8}, TCase{std::vector<int32_t>{}, std::nullopt, -1, 0},
          TCase{std::vector<int32_t>{}, 5, -1, 5}, TCase{std::nullopt, std::nullopt, -1, std::nullopt},
          TCase{std::nullopt, 3, -1, 3}}) {
        TEffectSetting setting;
        setting.Kind = estChoice;
        setting.Options = c.options;
        setting.Value = c.value;
        const std::vector<int32_t> items = ChoiceItems(setting);
        EXPECT_EQ(StartChoice(setting, items), c.selected);
        // Value is checked after StartChoice because StartChoice writes the value it starts on
        // back into the setting.
        EXPECT_EQ(setting.Value, c.stored);
    }
}

// The options are read as {minimum, starting position, maximum}: {0, 32, 100} starts an empty
// setting at 32. A stored 70 is kept, and 170 is clamped to 100. A list of two items, or no list,
// falls back to 0..100 at position 0.
TEST(EffectSettingsRules, SlidersStartWithinTheirRange)
{
    struct TCase
    {
        std::optional<std::vector<int32_t>> options;
        std::optional<int32_t> value;
        TSliderStart start;
    };
    for (const TCase &c :
         {TCase{std::vector<int32_t>{0, 32, 100}, std::nullopt, {0, 100, 32}},
          TCase{std::vector<int32_t>{0, 32, 100}, 70, {0, 100, 70}},
          TCase{std::vector<int32_t>{0, 32, 100}, 170, {0, 100, 100}},
          TCase{std::vector<int32_t>{10, 5}, 50, {0, 100, 0}}, TCase{std::nullopt, 50, {0, 100, 0}}}) {
        TEffectSetting setting;
        setting.Kind = estSlider;
        setting.Options = c.options;
        setting.Value = c.value;
        const TSliderStart start = StartSlider(setting);
        EXPECT_EQ(start.Minimum, c.start.Minimum);
        EXPECT_EQ(start.Maximum, c.start.Maximum);
        EXPECT_EQ(start.Position, c.start.Position);
        // In every case the start position is also written back into Value, so a clamped 170 is
        // stored as 100.
        EXPECT_EQ(setting.Value, c.start.Position);
    }
}

namespace {
class EffectSettingsTest : public testing::Test
{
protected:
    EffectSettingsTest()
    {
        dm.StartAborted = true;
        // Each change a selector reports is recorded with its sender, so tests can count reports
        // and check which selector sent them.
        panel.OnChange = [this](QObject *sender) { reports.push_back(sender); };
        panel.resize(420, 300);
        panel.show();
    }
    // Returns a reference to the catalogue's own settings, so what Build stores and changes can be
    // read back from the same map. For an unknown id it records a failure and hands out one shared
    // empty map, so the test can go on.
    TEffectSettings &SettingsOf(eEffectType id)
    {
        for (TEffect &effect : dm.Generator->Effects)
            if (effect.Id == id)
                return effect.Settings;
        ADD_FAILURE() << "no effect " << int(id);
        static TEffectSettings none;
        return none;
    }
    // Selectors are found by object name, which is the key of the setting they edit.
    template <typename T> T *Selector(const char *key) { return Child<T>(panel, key); }

    // dm is declared before panel, so the panel is destroyed first. Settings that still point at
    // its selectors through Editor therefore outlive it and can be cleared, as the last test
    // checks.
    TEnglishDM dm;
    TfEffectSettings panel;
    std::vector<QObject *> reports;
};
} // namespace

TEST_F(EffectSettingsTest, BuildsOneGroupPerSettingAndStoresTheStartingValues)
{
    TEffectSettings &stripes = SettingsOf(eefStripes);
    // Options are set before Build because Build fills the combo boxes from them and picks the
    // start value.
    stripes["StripesH"].Options = std::vector<int32_t>{8, 4, 2, 1};
    stripes["StripesV"].Options = std::vector<int32_t>{4, 2, 1};
    panel.Build(stripes);
    const QList<QGroupBox *> groups = panel.findChildren<QGroupBox *>();
    ASSERT_EQ(groups.size(), 3);
    QStringList titles;
    for (const QGroupBox *group : groups)
        titles << group->title();
    // Expected order follows the keys sorted: StripesH, StripesV, TextPlacement.
    EXPECT_EQ(titles, QStringList({LngMessages[230], LngMessages[231], LngMessages[234]})) << "in key order";
    auto *across = Selector<TfCommonComboSelector>("StripesH");
    ASSERT_NE(across, nullptr);
    auto *values = Child<QComboBox>(*across, "cbValues");
    QStringList items;
    for (int i = 0; i < values->count(); ++i)
        items << values->itemText(i);
    EXPECT_EQ(items, QStringList({"8", "4", "2", "1"}));
    EXPECT_EQ(values->currentText(), "8");
    // Build stores each start value: the first offered item for both choices, and 0 for the
    // placement.
    EXPECT_EQ(stripes["StripesH"].Value, 8);
    EXPECT_EQ(stripes["StripesV"].Value, 4);
    EXPECT_EQ(stripes["TextPlacement"].Value, 0);
    // Build points each setting's Editor at the selector made for it.
    EXPECT_EQ(stripes["StripesH"].Editor, across);
    // The needed height here is the header label's hint plus the height of the last group.
    EXPECT_EQ(panel.NeededHeight(),
              Child<QLabel>(panel, "Label1")->sizeHint().height() + groups[2]->height());
    EXPECT_TRUE(reports.empty()) << "building reports nothing";
    SaveScreenshot(&panel, "effect_settings_stripes");

    // A choice is stored and reported once; the same effect built again shows it.
    values->setCurrentIndex(2);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], across);
    EXPECT_EQ(stripes["StripesH"].Value, 2);
    // Building another effect removes the old selectors and resets their settings' Editor to null.
    panel.Build(SettingsOf(eefFlare));
    EXPECT_EQ(stripes["StripesH"].Editor, nullptr) << "the selectors of the build before are gone";
    panel.Build(stripes);
    // The rebuilt combo starts on the stored 2, not on the first item.
    EXPECT_EQ(Child<QComboBox>(*Selector<TfCommonComboSelector>("StripesH"), "cbValues")->currentText(), "2");
}

TEST_F(EffectSettingsTest, AnEffectWithoutSettingsBuildsNothingAndKeepsTheHeight)
{
    panel.Build(SettingsOf(eefFlare));
    const int height = panel.NeededHeight();
    // The flare settings give a tall panel, and that height serves as the floor for the builds
    // after it.
    EXPECT_GT(height, 267);
    panel.Build(SettingsOf(eefStatic));
    EXPECT_TRUE(panel.findChildren<QGroupBox *>().isEmpty());
    EXPECT_EQ(panel.NeededHeight(), height);
    panel.Build(SettingsOf(eefTextReflect));
    EXPECT_EQ(panel.NeededHeight(), height) << "never lowered";
}

TEST_F(EffectSettingsTest, ASliderStoresAtOnceAndReportsAtMostEveryDelay)
{
    TEffectSettings &reflect = SettingsOf(eefTextReflect);
    panel.Build(reflect);
    // Transparency is a slider with range 0..100 that starts at 32, from its options.
    auto *selector = Selector<TfCommonTrackSelector>("Transparency");
    ASSERT_NE(selector, nullptr);
    auto *slider = Child<QSlider>(*selector, "tbValue");
    EXPECT_EQ(slider->minimum(), 0);
    EXPECT_EQ(slider->maximum(), 100);
    EXPECT_EQ(slider->value(), 32);
    EXPECT_EQ(reflect["Transparency"].Value, 32);
    EXPECT_TRUE(reports.empty());
    SaveScreenshot(&panel, "effect_settings_reflect");

    // Each slider selector owns a timer that delays its report by 800 ms.
    auto *timer = Child<QTimer>(*selector, "Timer");
    EXPECT_EQ(timer->interval(), 800);
    slider->setValue(40);
    // A generation started now reads the new position, before the report is due.
    EXPECT_EQ(reflect["Transparency"].Value, 40);
    EXPECT_TRUE(timer->isActive());
    slider->setValue(45);
    slider->setValue(50);
    EXPECT_TRUE(reports.empty());
    // The timeout signal is emitted directly, so the report comes without waiting 800 ms.
    QMetaObject::invokeMethod(timer, "timeout");
    ASSERT_EQ(reports.size(), 1u) << "one report for the movements of one delay";
    EXPECT_EQ(reports[0], selector);
    // The timer stops after reporting, so a resting slider reports no more.
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(reflect["Transparency"].Value, 50);
    // A movement after the report starts the next delay.
    slider->setValue(60);
    EXPECT_TRUE(timer->isActive());
    QMetaObject::invokeMethod(timer, "timeout");
    EXPECT_EQ(reports.size(), 2u);

    // Dropped before its report, the slider still leaves its position in the setting.
    slider->setValue(70);
    // Rebuilding drops the selector while its timer is still pending; the setting already holds 70
    // because storing does not wait for the report.
    panel.Build(SettingsOf(eefFlare));
    EXPECT_EQ(reflect["Transparency"].Value, 70);
}

TEST_F(EffectSettingsTest, ColourPickerShowsAColourAndTakesTheMouse)
{
    TEffectSettings &flare = SettingsOf(eefFlare);
    panel.resize(420, 380);
    panel.Build(flare);
    // An unset colour starts as red, 0x0000FF in the program's byte order. The RGB box shows it as
    // FF0000, with red written first.
    EXPECT_EQ(flare["Flare"].Value, 0x0000FF) << "red while nothing was chosen";
    auto *picker = Selector<TfCommonColorSelector>("Flare");
    ASSERT_NE(picker, nullptr);
    auto *rgb = Child<QLineEdit>(*picker, "edRGB");
    EXPECT_EQ(rgb->text(), "FF0000");

    picker->SetColor(0x00FF00);
    // SetColor takes its positions from PickerPositions, the same as in the first test.
    EXPECT_EQ(picker->Positions(), (TPickerPositions{170, 255, 0}));
    // Color still returns the exact colour given, not the one the positions would give (0x00FF04),
    // until the mouse moves a position.
    EXPECT_EQ(picker->Color(), 0x00FF00u) << "kept exactly";
    EXPECT_EQ(rgb->text(), "00FF00");
    EXPECT_TRUE(reports.empty());
    SaveScreenshot(&panel, "effect_settings_flare");

    // A press picks the point; a release to the right of the square ends at its last column.
    auto *square = Child<QWidget>(*picker, "pbColor");
    // The press's x of 100 becomes the saturation and its y the value position.
    QTest::mousePress(square, Qt::LeftButton, {}, QPoint(100, 0));
    EXPECT_EQ(picker->Positions().Saturation, 100);
    EXPECT_TRUE(reports.empty()) << "a press alone takes no colour";
    // The release at x 300 lies beyond the 255-pixel square and is clamped to saturation 255. The
    // colour becomes PickerColor(170, 255, 0) = 0x00FF04, shown as 04FF00.
    QTest::mouseRelease(square, Qt::LeftButton, {}, QPoint(300, 0));
    EXPECT_EQ(picker->Positions().Saturation, 255);
    EXPECT_EQ(picker->Positions().Value, 0);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(flare["Flare"].Value, int32_t(PickerColor(picker->Positions())));
    EXPECT_EQ(rgb->text(), "04FF00");

    // The strip sets the hue; the colour follows at once.
    QTest::mousePress(Child<QWidget>(*picker, "pbPicker"), Qt::LeftButton, {}, QPoint(10, 255));
    EXPECT_EQ(picker->Positions().Hue, 255);
    EXPECT_EQ(picker->Color(), 0x0000FFu);
    EXPECT_EQ(reports.size(), 2u);

    panel.Build(flare);
    EXPECT_EQ(Selector<TfCommonColorSelector>("Flare")->Color(), 0x0000FFu) << "the value chosen before";
}

TEST_F(EffectSettingsTest, TextPlacementRadiosAndTheLanguage)
{
    TEffectSettings &transform = SettingsOf(eefImageTransform);
    panel.Build(transform);
    auto *placement = Selector<TfCommonTextOnTwoImageSelector>("TextPlacement");
    ASSERT_NE(placement, nullptr);
    // Placement 0 checks the above button.
    EXPECT_TRUE(Child<QRadioButton>(*placement, "rbAbove")->isChecked());
    EXPECT_EQ(Child<QRadioButton>(*placement, "rbFirst")->text(), "first image");
    Child<QRadioButton>(*placement, "rbFirst")->click();
    EXPECT_EQ(transform["TextPlacement"].Value, 1);
    EXPECT_EQ(reports.size(), 1u);
    // SetValue checks the matching button without reporting a change.
    placement->SetValue(2);
    EXPECT_TRUE(Child<QRadioButton>(*placement, "rbSecond")->isChecked());
    // 7 has no button, so the button checked before stays checked while Value returns 7.
    placement->SetValue(7);
    EXPECT_EQ(placement->Value(), 7) << "stored, with no button for it";
    EXPECT_TRUE(Child<QRadioButton>(*placement, "rbSecond")->isChecked());
    EXPECT_EQ(reports.size(), 1u);

    // SetLanguage loads the new texts and returns success; ApplyLanguage then retitles the panel
    // and its selectors.
    dm.AppSettings.LanguageCode = "FR";
    ASSERT_TRUE(dm.SetLanguage());
    panel.ApplyLanguage();
    EXPECT_EQ(Child<QLabel>(panel, "Label1")->text(), QString::fromUtf8("Paramètres de l'effet"));
    // LngMessages is read after the switch, so the group title is compared with the current
    // language's entry.
    EXPECT_EQ(panel.findChild<QGroupBox *>()->title(), LngMessages[234]);
    EXPECT_EQ(Child<QRadioButton>(*placement, "rbFirst")->text(), QString::fromUtf8("première image"));
}

TEST_F(EffectSettingsTest, TheSettingsForgetTheirEditorsWhenThePanelGoes)
{
    TEffectSettings &flare = SettingsOf(eefFlare);
    {
        TfEffectSettings other;
        // A second panel bound to the same settings points their Editor at its own selectors.
        other.Build(flare);
        EXPECT_NE(flare["Flare"].Editor, nullptr);
    }
    // Leaving the scope destroys the panel, and every setting it built, not just one, has its
    // Editor cleared.
    EXPECT_EQ(flare["Flare"].Editor, nullptr);
    EXPECT_EQ(flare["TextPlacement"].Editor, nullptr);
}

// The brightness schedule and the sensor curve: the models without a mouse, then the windows.

#include "devices/Ubrightnessschedule.h"
#include "devices/Ubrightnesssensor.h"
#include "devices/forms/FR_DisplayBrightness.h"
#include "devices/forms/FR_DisplayBrightnessSensor.h"
#include "devices/forms/TBrightnessChart.h"
#include "tests/support/TEnglishDM.h"
#include "tests/support/TFormTestHelpers.h"
#include "tests/support/TModalWatcher.h"
#include "tests/support/TScreenshot.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A plot of 240 x 100 pixels: 10 pixels an hour, 10 a level.
const TBrightnessChartGeometry Plot(QRect(40, 10, 240, 100));

} // namespace

TEST(BrightnessChartGeometry, PositionsBecomeHoursAndLevelsWithinTheTable)
{
    constexpr int None = TBrightnessChartGeometry::NoHour;
    struct TCase
    {
        int X, Y, Hour, Level;
    };
    // Right of the last column and a column's width or more left of the first there is no hour.
    const TCase cases[] = {
        {40, 110, 0, 0},    {49, 101, 0, 0},    {50, 100, 1, 1},  {279, 10, 23, 10}, {155, 55, 11, 5},
        {280, 60, None, 5}, {900, 60, None, 5}, {31, 60, 0, 5},   {30, 60, None, 5}, {-50, 60, None, 5},
        {100, 0, 6, 10},    {100, -300, 6, 10}, {100, 111, 6, 0}, {100, 500, 6, 0},
    };
    // Hours come from x - 40 divided by 10. 155 gives 115 / 10 = 11, and 31 still counts as hour
    // 0. Levels come from (110 - y) / 10, clamped to 0 to 10: y = 55 gives 5, y = 101 gives 0, and
    // y = 100 gives 1.
    for (const TCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.X << ", " << c.Y);
        EXPECT_EQ(Plot.HourAt(c.X), c.Hour);
        EXPECT_EQ(Plot.LevelAt(c.Y), c.Level);
    }
    // Hour 3 spans x 70 to 79. Its bar starts 3 pixels in and is 5 wide. A level-10 bar fills the
    // plot's 100-pixel height, and a level-0 bar has no height.
    EXPECT_EQ(Plot.BarRect(3, 10), QRect(73, 10, 5, 100));
    EXPECT_EQ(Plot.BarRect(3, 0).height(), 0);
}

TEST(BrightnessSchedule, EditsOfTheChartKeepAutoHours)
{
    TPX5Display display;
    TBrightnessSchedule schedule(display);
    display.Brightness[0][4] = BrightnessAuto;

    // The first point is x 45, y 60, which is hour 0 and level (110 - 60) / 10 = 5.
    schedule.PressChart(Plot, 45, 60); // hour 0, level 5
    EXPECT_EQ(display.Brightness[0][0], 5);
    schedule.DragChart(Plot, 75, 90); // hour 3, level 2
    EXPECT_EQ(display.Brightness[0][3], 2);
    schedule.DragChart(Plot, 275, 500); // past the bottom: the lowest level
    EXPECT_EQ(display.Brightness[0][23], 0);
    // Hour 4 was set to auto above, and a drag over it leaves it auto.
    schedule.DragChart(Plot, 85, 110);
    EXPECT_EQ(display.Brightness[0][4], BrightnessAuto);

    // Right of the last column, above the levels and below them a press changes nothing.
    const auto before = display.Brightness;
    // A drag outside the hours and presses outside the plot change nothing. The drag past the
    // bottom above was clamped only because its hour existed.
    schedule.DragChart(Plot, 1000, -5);
    for (const QPoint at : {QPoint(285, 60), QPoint(100, 5), QPoint(100, 125)})
        schedule.PressChart(Plot, at.x(), at.y());
    EXPECT_EQ(display.Brightness, before);

    // Left of the plot: the axis value goes to every hour that has a level.
    schedule.PressChart(Plot, 10, 80);
    // Clicking left of the plot at y 80 gives level 3. Every hour but auto hour 4 takes it. Other
    // days keep their 10.
    for (int h = 0; h < 24; ++h)
        EXPECT_EQ(display.Brightness[0][size_t(h)], h == 4 ? BrightnessAuto : 3) << h;
    for (int d = 1; d < 7; ++d)
        EXPECT_EQ(display.Brightness[size_t(d)][0], 10) << "only the shown day changes";
}

TEST(BrightnessSchedule, AutoStripTogglesAnHourOrTheWholeDay)
{
    TPX5Display display;
    TBrightnessSchedule schedule(display);
    for (int h = 0; h < 24; ++h)
        display.Brightness[0][size_t(h)] = h < 12 ? BrightnessAuto : 5;

    // Clicking left of the plot flips each hour: auto hours become 10 and set hours become auto.
    schedule.ClickStrip(Plot, 5); // the "AUTO" frame
    for (int h = 0; h < 24; ++h)
        EXPECT_EQ(display.Brightness[0][size_t(h)], h < 12 ? 10 : BrightnessAuto) << h;

    // A click at x 45 toggles hour 0 alone. A second click turns it back to 10.
    schedule.ClickStrip(Plot, 45);
    EXPECT_EQ(display.Brightness[0][0], BrightnessAuto);
    schedule.ClickStrip(Plot, 45);
    EXPECT_EQ(display.Brightness[0][0], 10);
    // Right of the last box is no hour.
    const auto before = display.Brightness;
    // x 281 lies just past hour 23's column, and 2000 lies far beyond it.
    for (const int x : {281, 2000}) {
        schedule.ClickStrip(Plot, x);
        EXPECT_EQ(display.Brightness, before) << x;
    }
}

TEST(BrightnessSchedule, OneDayForAllCopiesMondayOnStore)
{
    TPX5Display display;
    display.BrightnessForAllDays = false;
    TBrightnessSchedule schedule(display);
    // In per-day mode, SetDayLevel changes only day 1. Day 0 keeps its 10.
    schedule.ChooseDay(1);
    schedule.SetDayLevel(2);
    EXPECT_EQ(display.Brightness[1][7], 2);
    EXPECT_EQ(display.Brightness[0][7], 10);

    // Switching to one-for-all sets the flag and returns the schedule to day 0.
    schedule.SetPerDay(false);
    EXPECT_TRUE(display.BrightnessForAllDays);
    EXPECT_EQ(schedule.Day(), 0);
    // Store copies day 0's hours to all seven days.
    schedule.SetLevel(7, 4);
    schedule.Store();
    for (int d = 0; d < 7; ++d)
        EXPECT_EQ(display.Brightness[size_t(d)][7], 4) << d;

    // After going back to per-day, Store keeps each day's own values. Day 6 gets 9 and day 0 keeps
    // 4.
    schedule.SetPerDay(true);
    schedule.ChooseDay(6);
    schedule.SetLevel(7, 9);
    schedule.Store();
    EXPECT_FALSE(display.BrightnessForAllDays);
    EXPECT_EQ(display.Brightness[6][7], 9);
    EXPECT_EQ(display.Brightness[0][7], 4);
}

TEST(BrightnessSensorCurve, PointsRunOnTheirEdgesAndNeverPassEachOther)
{
    TBrightnessSensorCurve curve(0, 0, 100, 100);
    // A from the corner: the larger movement wins, whole per cent toward zero.
    curve.Drag(TBrightnessSensorCurve::ehA, {0, 0}, 41, -5);
    // One per cent is 4 pixels across and 3 pixels up. 41 pixels give 10 per cent because 41 is
    // larger than 5.
    EXPECT_EQ(curve.A(), (TSensorPoint{10, 0}));
    // Here the vertical move of 62 is larger. Minus 62 pixels goes up by 62 / 3 = 20 per cent.
    curve.Drag(TBrightnessSensorCurve::ehA, {0, 0}, 2, -62);
    EXPECT_EQ(curve.A(), (TSensorPoint{0, 20}));
    // On the left edge A moves only up and down, and not above B.
    curve.Drag(TBrightnessSensorCurve::ehA, {0, 20}, 300, -1000);
    // On the left edge, the x movement is ignored, and y stops at B's 100.
    EXPECT_EQ(curve.A(), (TSensorPoint{0, 100}));

    curve = TBrightnessSensorCurve(30, 0, 60, 100);
    // A is on the bottom edge, so it moves across, and it stops at 59 below B's 60.
    curve.Drag(TBrightnessSensorCurve::ehA, {30, 0}, 1000, 0);
    EXPECT_EQ(curve.A(), (TSensorPoint{59, 0})) << "A stops one per cent left of B";
    // A sits at 59, so B cannot move left of 60.
    curve.Drag(TBrightnessSensorCurve::ehB, {60, 100}, -1000, 0);
    EXPECT_EQ(curve.B(), (TSensorPoint{60, 100})) << "B stops one per cent right of A";
    // The horizontal 1000 wins over the vertical 3, and B stops at the right edge.
    curve.Drag(TBrightnessSensorCurve::ehB, {60, 100}, 1000, 3);
    EXPECT_EQ(curve.B(), (TSensorPoint{100, 100}));
    // On the right edge, a drag of plus 90 pixels moves B down 30 per cent.
    curve.Drag(TBrightnessSensorCurve::ehB, {100, 100}, 0, 90);
    EXPECT_EQ(curve.B(), (TSensorPoint{100, 70}));
    // The picture position is 70 + 4x across and 330 - 3y down, so (100, 70) gives (470, 120).
    EXPECT_EQ(TBrightnessSensorCurve::PicturePosition(curve.B()), QPoint(470, 120));
}

TEST(BrightnessSensorCurve, LoadedPointsAreClampedOntoTheirPaths)
{
    struct TCase
    {
        int xA, yA, xB, yB;
        TSensorPoint A, B;
    };
    // Each loaded point lands on its edges. A with (20, 50) goes to the left edge and A with (60,
    // 10) to the bottom. B with (80, 90) goes to the top edge and B with (90, 40) to the right.
    // When the two points cross, A is limited by B and B is then pushed 1 per cent right of A, as
    // (50, 0, 0, 100) shows.
    const TCase cases[] = {
        {0, 0, 100, 100, {0, 0}, {100, 100}}, {20, 50, 80, 90, {0, 50}, {80, 100}},
        {60, 10, 90, 40, {60, 0}, {100, 40}}, {255, 255, 255, 255, {0, 100}, {100, 100}},
        {0, 80, 100, 30, {0, 30}, {100, 30}}, {50, 0, 0, 100, {0, 0}, {1, 100}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.xA << " " << c.yA << " " << c.xB << " " << c.yB);
        const TBrightnessSensorCurve curve(c.xA, c.yA, c.xB, c.yB);
        EXPECT_EQ(curve.A(), c.A);
        EXPECT_EQ(curve.B(), c.B);
    }
}

// The form tests compare English captions and run under this fixture with a TEnglishDM member.
class BrightnessFormTest : public testing::Test
{
protected:
    TEnglishDM dm;
};

TEST_F(BrightnessFormTest, AllAutoDayShowsGreyBarsAndChecksAndTheBoxRulesTheDays)
{
    // The second argument true builds the dialog form. The checkbox is unticked while
    // BrightnessForAllDays is true, and the day group is hidden.
    TfDisplayBrightness form(nullptr, true);
    EXPECT_EQ(form.windowTitle(), "Brightness");
    for (auto &day : form.Display.Brightness)
        day.fill(BrightnessAuto);
    form.Display.BrightnessForAllDays = true;
    form.LoadFromDisplay();
    form.resize(760, 420);
    auto *perDay = Child<QCheckBox>(form, "chbAllDay");
    auto *days = Child<QGroupBox>(form, "rgDays");
    EXPECT_EQ(perDay->text(), "Separate settings for each day of the week");
    EXPECT_FALSE(perDay->isChecked());
    EXPECT_FALSE(days->isVisibleTo(&form));
    SaveScreenshot(&form, "brightness_all_auto");

    // Ticking shows the days; Tuesday gets its own levels; unticking goes back to Monday.
    perDay->click();
    // Ticking clears the flag and shows the seven day buttons.
    EXPECT_FALSE(form.Display.BrightnessForAllDays);
    EXPECT_TRUE(days->isVisibleTo(&form));
    const auto radios = days->findChildren<QRadioButton *>();
    ASSERT_EQ(radios.size(), 7);
    EXPECT_EQ(radios[1]->text(), "Tuesday");
    radios[1]->click();
    auto *strip = Child<QWidget>(form, "pbAutoB");
    auto *chart = Child<QWidget>(form, "Chart");
    form.show();
    // On the all-auto day, the "AUTO" frame turns Tuesday's hours into 10s.
    QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(5, 10)); // the "AUTO" frame
    EXPECT_EQ(form.Display.Brightness[1][0], 10);
    // The axis labels stand left of the plot: a click there sets the day.
    QTest::mouseClick(chart, Qt::LeftButton, {}, QPoint(3, chart->height() / 2));
    // Only after the frame click do Tuesday's hours hold levels that a click left of the plot can
    // lower. Monday stays auto.
    EXPECT_LT(form.Display.Brightness[1][12], 10);
    EXPECT_EQ(form.Display.Brightness[0][12], BrightnessAuto);
    SaveScreenshot(&form, "brightness_tuesday");

    // Unticking checks Monday again, and StoreToDisplay copies Monday's all-auto hours to every
    // day.
    perDay->click();
    EXPECT_TRUE(radios[0]->isChecked());
    form.StoreToDisplay();
    for (int d = 0; d < 7; ++d)
        EXPECT_EQ(form.Display.Brightness[size_t(d)][12], BrightnessAuto) << "Monday's hours on day " << d;
}

// The margins round the bars belong to no hour: a click there, on the chart or on the strip,
// changes nothing.
TEST_F(BrightnessFormTest, ClicksBesideTheBarsChangeNoHour)
{
    TfDisplayBrightness form(nullptr, true);
    form.resize(760, 420);
    form.show();
    auto *chart = Child<QWidget>(form, "Chart");
    auto *strip = Child<QWidget>(form, "pbAutoB");
    struct TCase
    {
        const char *Where;
        QWidget *Widget;
        QPoint At;
    };
    // The points are 3 pixels from the right edge of the chart and the strip, and 2 pixels above
    // the chart's bottom.
    const TCase cases[] = {
        {"right of the last bar", chart, QPoint(chart->width() - 3, chart->height() / 2)},
        {"under the hours' labels", chart, QPoint(chart->width() / 2, chart->height() - 2)},
        {"right of the last box", strip, QPoint(strip->width() - 3, strip->height() / 2)},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Where);
        const auto before = form.Display.Brightness;
        QTest::mouseClick(c.Widget, Qt::LeftButton, {}, c.At);
        EXPECT_EQ(form.Display.Brightness, before);
    }
    // The last box and the last bar are hour 23's.
    const TBrightnessChartGeometry plot = static_cast<TBrightnessChart *>(chart)->Geometry();
    // ColumnCentre(23) gives the x of hour 23 in the form's own chart geometry, so the test does
    // not depend on window size.
    const int last = plot.ColumnCentre(23);
    QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(last, strip->height() / 2));
    EXPECT_EQ(form.Display.Brightness[0][23], BrightnessAuto);
    // The second strip click gives hour 23 a level back. Without it, the chart click below would
    // leave an auto hour unchanged.
    QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(last, strip->height() / 2));
    // The point is two pixels above what LevelY gives for level 3, and the chart reads it as level
    // 3.
    QTest::mouseClick(chart, Qt::LeftButton, {}, QPoint(last, plot.LevelY(3) - 2));
    EXPECT_EQ(form.Display.Brightness[0][23], 3);
}

TEST_F(BrightnessFormTest, EmbeddedPageHasNoButtons)
{
    QWidget wizard;
    // With a parent and false, the form is a page inside the parent: not a window, and with its
    // pBottom panel hidden.
    auto *page = new TfDisplayBrightness(&wizard, false);
    EXPECT_FALSE(Child<QWidget>(*page, "pBottom")->isVisibleTo(page));
    EXPECT_FALSE(page->isWindow());
    // The dialog form shows pBottom and carries the action that opens the sensor settings.
    TfDisplayBrightness dialog(nullptr, true);
    EXPECT_TRUE(Child<QWidget>(dialog, "pBottom")->isVisibleTo(&dialog));
    EXPECT_EQ(Child<QAction>(dialog, "acSetBrightnessSensor")->text(), "Sensor settings");
}

TEST_F(BrightnessFormTest, SensorHandlesDragAndKeepTheirValuesAfterReopening)
{
    TfDisplayBrightness brightness(nullptr, true);
    brightness.Display.Bright_xA = 0;
    brightness.Display.Bright_yA = 20;
    brightness.Display.Bright_xB = 100;
    brightness.Display.Bright_yB = 90;
    int reopened = 0;
    // The callback runs once for each time the sensor dialog opens. reopened tells the first
    // opening from the second, and Handled counts both.
    TModalWatcher<TfDisplayBrightnessSensor> watcher([&](TfDisplayBrightnessSensor &sensor) {
        auto *a = Child<QWidget>(sensor, "S1");
        auto *b = Child<QWidget>(sensor, "S2");
        const QPoint centre(a->width() / 2, a->height() / 2);
        if (reopened++ == 0) {
            EXPECT_EQ(sensor.windowTitle(), "Brightness sensor settings");
            // Widget centres are the picture position moved by 10 both ways. A at (0, 20) gives
            // 330 - 60 and B at (100, 90) gives 330 - 270.
            EXPECT_EQ(a->geometry().center(), QPoint(10 + 70, 10 + 330 - 60));
            EXPECT_EQ(b->geometry().center(), QPoint(10 + 470, 10 + 330 - 270));
            QTest::mousePress(a, Qt::LeftButton, {}, centre);
            // 31 pixels up is 31 / 3 = 10 per cent, which takes A from 20 to 30. The position
            // label shows "0 30" only while the drag lasts.
            QTest::mouseMove(a, centre + QPoint(0, -31));
            EXPECT_TRUE(Child<QLabel>(sensor, "lbPos")->isVisible());
            EXPECT_EQ(Child<QLabel>(sensor, "lbPos")->text(), "0 30");
            QTest::mouseRelease(a, Qt::LeftButton, {}, centre + QPoint(0, -31));
            EXPECT_FALSE(Child<QLabel>(sensor, "lbPos")->isVisible());
            SaveScreenshot(&sensor, "brightness_sensor");
            // OK writes the new values back. After the first opening, yA reads 30 and yB stays 90.
            Child<QAction>(sensor, "acOk")->trigger();
        } else {
            // The reopened dialog starts from the stored 30, at 330 - 90.
            EXPECT_EQ(a->geometry().center(), QPoint(10 + 70, 10 + 330 - 90));
            EXPECT_EQ(b->geometry().center(), QPoint(10 + 470, 10 + 330 - 270));
            auto *defaults = Child<QPushButton>(sensor, "btnSetDefault");
            EXPECT_TRUE(defaults->font().italic());
            EXPECT_FALSE(Child<QPushButton>(sensor, "btnOk")->font().italic());
            // The italic defaults button moves A back to y 0, at 330. Cancel then drops that
            // change.
            QTest::mouseClick(defaults, Qt::LeftButton);
            EXPECT_EQ(a->geometry().center(), QPoint(10 + 70, 10 + 330));
            Child<QAction>(sensor, "acCancel")->trigger();
        }
        return true;
    });
    auto *open = Child<QAction>(brightness, "acSetBrightnessSensor");
    open->trigger();
    EXPECT_EQ(brightness.Display.Bright_yA, 30);
    EXPECT_EQ(brightness.Display.Bright_yB, 90);
    // After the second opening, Cancel leaves A at (0, 30).
    open->trigger();
    EXPECT_EQ(watcher.Handled(), 2);
    EXPECT_EQ(brightness.Display.Bright_yA, 30) << "Cancel keeps the values";
    EXPECT_EQ(brightness.Display.Bright_xA, 0);
}

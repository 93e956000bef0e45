/*
 * Maps pointer positions on a 24-column bar chart to hours and levels 0 to 10, and maps hours and
 * levels back to bar, strip and grid-line pixels. TBrightnessSchedule edits the display's
 * Brightness table in place for the row Day() picks, using the geometry to turn chart presses,
 * drags and strip clicks into SetLevel and ToggleAuto calls. Level edits leave AUTO (255) hours
 * alone. Without separate days, every edit lands in row 0, and Store copies that row to rows 1 to
 * 6.
 */
#include "devices/Ubrightnessschedule.h"

#include "core/Utpx5display.h"

#include <algorithm>
#include <cmath>

int TBrightnessChartGeometry::HourAt(int x) const
{
    // A zero-width plot has no columns, and this check also keeps the division below from dividing
    // by zero.
    if (m_plot.width() <= 0)
        return NoHour;
    // With plot left 10 and width 240, x 249 gives 23.9, which is hour 23. x 9 gives -0.1, which
    // truncates to hour 0, so a sliver one column wide left of the plot still reads as hour 0.
    const double value = (x - m_plot.left()) * double(BrightnessHours) / m_plot.width();
    if (value <= -1 || value >= BrightnessHours)
        return NoHour;
    return int(std::trunc(value));
}

int TBrightnessChartGeometry::LevelAt(int y) const
{
    if (m_plot.height() <= 0)
        return 0;
    // The plot's bottom edge is the line below its last row of pixels.
    const double value = (m_plot.top() + m_plot.height() - y) * double(BrightnessMaxLevel) / m_plot.height();
    // With plot top 0 and height 100, y 55 gives 4.5, which is level 4. y 100 is level 0 and y 0
    // is level 10. Heights outside the plot clamp to those ends.
    return std::clamp(int(std::trunc(value)), 0, BrightnessMaxLevel);
}

int TBrightnessChartGeometry::ColumnCentre(int hour) const
{
    // A 240-pixel plot has 10-pixel columns, so hour 3 centres at left + 35.
    return m_plot.left() + int(std::lround((hour + 0.5) * ColumnWidth()));
}

int TBrightnessChartGeometry::LevelY(int level) const
{
    // Counted up from the bottom line: with top 0 and height 100, level 4 lies at y 60 and level 0
    // at y 100.
    return m_plot.top() + m_plot.height() -
           int(std::lround(level * m_plot.height() / double(BrightnessMaxLevel)));
}

QRect TBrightnessChartGeometry::BarRect(int hour, int level) const
{
    // Half the column width, but never under one pixel: a 10-pixel column gives a 5-pixel bar.
    const int width = std::max(1, int(std::lround(ColumnWidth() / 2)));
    const int top = LevelY(std::clamp(level, 0, BrightnessMaxLevel));
    // The bar runs from the level's line down to the bottom line, so level 0 has zero height.
    return QRect(ColumnCentre(hour) - width / 2, top, width, m_plot.top() + m_plot.height() - top);
}

QRect TBrightnessChartGeometry::StripBox(int hour, int stripHeight) const
{
    // Level 0 is used only to take the bar's left edge and width. The box is inset 2 pixels at the
    // top and bottom of the strip, and its height never goes below 0.
    const QRect bar = BarRect(hour, 0);
    return QRect(bar.left(), 2, bar.width(), std::max(0, stripHeight - 4));
}

bool TBrightnessSchedule::PerDay() const
{
    return !m_display.BrightnessForAllDays;
}

void TBrightnessSchedule::SetPerDay(bool perDay)
{
    // The display stores the inverse flag. Leaving per-day mode resets the chosen day, so turning
    // it back on starts at row 0.
    m_display.BrightnessForAllDays = !perDay;
    if (!perDay)
        m_day = 0;
}

void TBrightnessSchedule::ChooseDay(int day)
{
    m_day = std::clamp(day, 0, BrightnessDays - 1);
}

uint8_t TBrightnessSchedule::Value(int hour) const
{
    // Hours outside the range read hour 0 or hour 23.
    return m_display.Brightness[size_t(Day())][size_t(std::clamp(hour, 0, BrightnessHours - 1))];
}

void TBrightnessSchedule::SetLevel(int hour, int level)
{
    uint8_t &value = m_display.Brightness[size_t(Day())][size_t(std::clamp(hour, 0, BrightnessHours - 1))];
    // An AUTO hour keeps AUTO; only ToggleAuto takes it out.
    if (value != BrightnessAuto)
        value = uint8_t(std::clamp(level, 0, BrightnessMaxLevel));
}

void TBrightnessSchedule::SetDayLevel(int level)
{
    // AUTO hours are skipped, because SetLevel skips them.
    for (int hour = 0; hour < BrightnessHours; ++hour)
        SetLevel(hour, level);
}

void TBrightnessSchedule::ToggleAuto(int hour)
{
    uint8_t &value = m_display.Brightness[size_t(Day())][size_t(std::clamp(hour, 0, BrightnessHours - 1))];
    // Leaving AUTO starts the hour at full level 10.
    value = value == BrightnessAuto ? uint8_t(BrightnessMaxLevel) : BrightnessAuto;
}

void TBrightnessSchedule::ToggleDayAuto()
{
    // Each hour flips on its own, so a mixed day stays mixed, with each hour inverted.
    for (int hour = 0; hour < BrightnessHours; ++hour)
        ToggleAuto(hour);
}

void TBrightnessSchedule::PressChart(const TBrightnessChartGeometry &geometry, int x, int y)
{
    // Presses above the top line or below the bottom line are ignored.
    if (!geometry.WithinLevels(y))
        return;
    // Left of the plot is tested first, so the sliver where HourAt would still give hour 0 sets
    // the whole day on a press.
    if (geometry.LeftOfPlot(x))
        SetDayLevel(geometry.LevelAt(y));
    else if (const int hour = geometry.HourAt(x); hour != TBrightnessChartGeometry::NoHour)
        SetLevel(hour, geometry.LevelAt(y));
}

// No height check and no left-of-plot test here: a drag just left of the plot moves hour 0, and
// LevelAt clamps the height.
void TBrightnessSchedule::DragChart(const TBrightnessChartGeometry &geometry, int x, int y)
{
    // A drag past the top or the bottom still means the highest or lowest level.
    if (const int hour = geometry.HourAt(x); hour != TBrightnessChartGeometry::NoHour)
        SetLevel(hour, geometry.LevelAt(y));
}

void TBrightnessSchedule::ClickStrip(const TBrightnessChartGeometry &geometry, int x)
{
    // NoHour right of the last column leaves the table unchanged.
    if (geometry.LeftOfPlot(x))
        ToggleDayAuto();
    else if (const int hour = geometry.HourAt(x); hour != TBrightnessChartGeometry::NoHour)
        ToggleAuto(hour);
}

void TBrightnessSchedule::Store()
{
    // Per-day tables are kept as edited; otherwise row 0 replaces every other row.
    if (PerDay())
        return;
    for (size_t day = 1; day < size_t(BrightnessDays); ++day)
        m_display.Brightness[day] = m_display.Brightness[0];
}

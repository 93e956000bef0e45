#pragma once
// The hourly brightness schedule of a display as its editor shows it: one day of 24 hours at a
// time, each a level from 0 to 10 or AUTO (the display follows its light sensor), and the bar
// chart's geometry that turns pointer positions into hours and levels.

#include <QRect>
#include <cstdint>

class TPX5Display;

inline constexpr uint8_t BrightnessAuto = 255;
inline constexpr int BrightnessMaxLevel = 10;
inline constexpr int BrightnessHours = 24;
inline constexpr int BrightnessDays = 7;

// Where the bars stand: hour h fills the h-th of 24 equal columns of the plot, its bar half the
// column's width in the middle; levels 0 to 10 go from the plot's bottom to its top.
class TBrightnessChartGeometry
{
public:
    static constexpr int NoHour = -1;
    explicit TBrightnessChartGeometry(const QRect &plot = QRect()) : m_plot(plot) {}
    const QRect &Plot() const { return m_plot; }
    bool LeftOfPlot(int x) const { return x < m_plot.left(); }
    // Between the plot's top (level 10) and its bottom line (level 0).
    bool WithinLevels(int y) const { return y >= m_plot.top() && y <= m_plot.top() + m_plot.height(); }
    // The whole hour under a position, truncated toward zero; NoHour where the hour axis reads -1
    // or less, or 24 or more: there is no column there.
    int HourAt(int x) const;
    // The whole level at a height, truncated toward zero and clamped to 0 to 10.
    int LevelAt(int y) const;
    double ColumnWidth() const { return m_plot.width() / double(BrightnessHours); }
    int ColumnCentre(int hour) const;
    // The bar of an hour at a level from 0 to 10.
    QRect BarRect(int hour, int level) const;
    // The box of an hour in a strip of the given height under the chart.
    QRect StripBox(int hour, int stripHeight) const;
    // The y of a level's grid line.
    int LevelY(int level) const;

private:
    QRect m_plot;
};

// Edits the brightness table of a display in place.
class TBrightnessSchedule
{
public:
    explicit TBrightnessSchedule(TPX5Display &display) : m_display(display) {}

    // Separate hours for each day; otherwise Monday's hours serve every day.
    bool PerDay() const;
    // Without separate days Monday is edited.
    void SetPerDay(bool perDay);
    // Monday while the days are not separate.
    int Day() const { return PerDay() ? m_day : 0; }
    void ChooseDay(int day);

    uint8_t Value(int hour) const;
    bool IsAuto(int hour) const { return Value(hour) == BrightnessAuto; }
    // AUTO hours keep AUTO; hours and levels out of range are clamped.
    void SetLevel(int hour, int level);
    void SetDayLevel(int level);
    // AUTO becomes level 10, any level AUTO.
    void ToggleAuto(int hour);
    // Every hour of the day toggled for itself.
    void ToggleDayAuto();

    // A left-button press on the chart: left of the plot it sets the whole day, otherwise the
    // hour under the pointer; above or below the levels, or right of the last column, nothing.
    // A move with the button held sets the hour under the pointer to the nearest level.
    void PressChart(const TBrightnessChartGeometry &geometry, int x, int y);
    void DragChart(const TBrightnessChartGeometry &geometry, int x, int y);
    // A click on the AUTO strip: left of the plot on the "AUTO" frame toggles the day, else the
    // hour under the pointer; right of the last column nothing.
    void ClickStrip(const TBrightnessChartGeometry &geometry, int x);

    // What Confirm keeps: without separate days, Monday's hours are copied to every day.
    void Store();

private:
    TPX5Display &m_display;
    int m_day = 0;
};

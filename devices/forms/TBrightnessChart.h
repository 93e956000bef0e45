#pragma once
// The painted parts of the brightness editor: the bar chart of one day's hours and the AUTO
// strip under it. Both show and edit a TBrightnessSchedule; every edit is reported by Changed.

#include "devices/Ubrightnessschedule.h"

#include <QWidget>

class TBrightnessChart : public QWidget
{
    Q_OBJECT
public:
    TBrightnessChart(TBrightnessSchedule &schedule, QWidget *parent);
    // The plot in the chart's coordinates; the strip lines up its boxes with it.
    TBrightnessChartGeometry Geometry() const;

signals:
    void Changed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void PaintAxes(class QPainter &painter, const TBrightnessChartGeometry &geometry);
    TBrightnessSchedule &m_schedule;
};

class TBrightnessAutoStrip : public QWidget
{
    Q_OBJECT
public:
    static constexpr int StripHeight = 28;
    TBrightnessAutoStrip(TBrightnessSchedule &schedule, const TBrightnessChart &chart, QWidget *parent);

signals:
    void Changed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    TBrightnessChartGeometry Geometry() const;
    TBrightnessSchedule &m_schedule;
    const TBrightnessChart &m_chart;
};

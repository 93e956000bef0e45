/*
 * Draws the hourly brightness schedule as a bar chart and, below it, a strip with one auto box per
 * hour; both widgets read and change the same TBrightnessSchedule. The chart computes the plot
 * area from its font and size, and the strip borrows that area, shifted by the horizontal offset
 * between the two widgets, so that its boxes line up with the bars. Presses and left-button drags
 * are passed with that geometry to the schedule, which decides the new values; the widget then
 * repaints and emits Changed.
 */
#include "devices/forms/TBrightnessChart.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

namespace {
const QColor BarColor(0, 64, 128);
const QColor AutoBarColor(128, 128, 128);
constexpr int RightOffset = 12;
constexpr int LabelGap = 6;

// Example: level 7 reads "70", and level 0 reads "0" rather than "00".
QString LevelLabel(int level)
{
    // The levels read as per cent of full brightness.
    return level == 0 ? QStringLiteral("0") : QString::number(level) + QLatin1Char('0');
}
} // namespace

TBrightnessChart::TBrightnessChart(TBrightnessSchedule &schedule, QWidget *parent)
    : QWidget(parent), m_schedule(schedule)
{
    setObjectName(QStringLiteral("Chart"));
    setMinimumSize(480, 220);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

TBrightnessChartGeometry TBrightnessChart::Geometry() const
{
    const QFontMetrics metrics(font());
    // Room for the level labels, and for the strip's "AUTO" frame that ends where the plot begins.
    QFont bold = font();
    bold.setBold(true);
    // The left margin fits the wider of "100" and bold "AUTO", so the strip's AUTO frame, which
    // ends at the plot's left edge, always has room for its text.
    const int labels = std::max(metrics.horizontalAdvance(QStringLiteral("100")),
                                QFontMetrics(bold).horizontalAdvance(QStringLiteral("AUTO")));
    const int left = labels + 2 * LabelGap;
    const int top = metrics.height() / 2 + LabelGap;
    const int bottom = metrics.height() + LabelGap;
    return TBrightnessChartGeometry(
        QRect(left, top, std::max(1, width() - left - RightOffset), std::max(1, height() - top - bottom)));
}

void TBrightnessChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QLinearGradient background(0, 0, 0, height());
    background.setColorAt(0, QColor(192, 192, 192));
    background.setColorAt(0.5, Qt::white);
    background.setColorAt(1, QColor(160, 160, 160));
    painter.fillRect(rect(), background);

    const TBrightnessChartGeometry geometry = Geometry();
    PaintAxes(painter, geometry);
    for (int hour = 0; hour < BrightnessHours; ++hour) {
        const bool automatic = m_schedule.IsAuto(hour);
        // An automatic hour is drawn at full height in grey, whatever its stored value.
        const QRect bar = geometry.BarRect(hour, automatic ? BrightnessMaxLevel : m_schedule.Value(hour));
        // A bar of no height, such as level 0, is skipped rather than drawn as a stray outline.
        if (bar.height() <= 0)
            continue;
        const QColor color = automatic ? AutoBarColor : BarColor;
        QLinearGradient fill(bar.topLeft(), bar.topRight());
        fill.setColorAt(0, color.lighter(170));
        fill.setColorAt(1, color);
        painter.fillRect(bar, fill);
        painter.setPen(color.darker(130));
        painter.drawRect(bar.adjusted(0, 0, -1, -1));
    }
}

void TBrightnessChart::PaintAxes(QPainter &painter, const TBrightnessChartGeometry &geometry)
{
    const QRect &plot = geometry.Plot();
    const QFontMetrics metrics(font());
    painter.setFont(font());
    for (int level = 0; level <= BrightnessMaxLevel; ++level) {
        const int y = geometry.LevelY(level);
        painter.setPen(QPen(QColor(150, 150, 150), 1, Qt::DotLine));
        painter.drawLine(plot.left(), y, plot.right(), y);
        painter.setPen(Qt::black);
        // Each label is right-aligned in the margin and vertically centred on its gridline.
        const QRect label(0, y - metrics.height() / 2, plot.left() - LabelGap, metrics.height());
        painter.drawText(label, Qt::AlignRight | Qt::AlignVCenter, LevelLabel(level));
    }
    const int bottom = plot.top() + plot.height();
    for (int hour = 0; hour < BrightnessHours; ++hour) {
        const int x = geometry.ColumnCentre(hour);
        // A 40-pixel box centred on the column holds each hour number under the axis.
        const QRect label(x - 20, bottom + LabelGap / 2, 40, metrics.height());
        painter.drawText(label, Qt::AlignHCenter | Qt::AlignTop, QString::number(hour));
    }
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(plot.left(), plot.top(), plot.left(), bottom);
    painter.drawLine(plot.left(), bottom, plot.right(), bottom);
}

void TBrightnessChart::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Geometry is recomputed on each press, so a resize between clicks still maps the point
    // correctly.
    m_schedule.PressChart(Geometry(), event->position().toPoint().x(), event->position().toPoint().y());
    update();
    emit Changed();
}

void TBrightnessChart::mouseMoveEvent(QMouseEvent *event)
{
    // Moves are acted on only while the left button is held.
    if (!(event->buttons() & Qt::LeftButton))
        return;
    m_schedule.DragChart(Geometry(), event->position().toPoint().x(), event->position().toPoint().y());
    update();
    emit Changed();
}

TBrightnessAutoStrip::TBrightnessAutoStrip(TBrightnessSchedule &schedule, const TBrightnessChart &chart,
                                           QWidget *parent)
    : QWidget(parent), m_schedule(schedule), m_chart(chart)
{
    setObjectName(QStringLiteral("pbAutoB"));
    setFixedHeight(StripHeight);
}

TBrightnessChartGeometry TBrightnessAutoStrip::Geometry() const
{
    // The strip stands under the chart: its x positions are the chart's shifted by their offset.
    const TBrightnessChartGeometry chart = m_chart.Geometry();
    // Example: chart at x 10 and strip at x 4 in the window give a shift of 6 added to the plot.
    const int shift = m_chart.mapTo(window(), QPoint()).x() - mapTo(window(), QPoint()).x();
    return TBrightnessChartGeometry(chart.Plot().translated(shift, 0));
}

void TBrightnessAutoStrip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const TBrightnessChartGeometry geometry = Geometry();

    // The "AUTO" frame, up to the left axis, with a sunken 2-pixel border.
    const QRect frame(0, 0, std::max(0, geometry.Plot().left() - 1), height());
    painter.setPen(QColor(128, 128, 128));
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    painter.setPen(QColor(192, 192, 192));
    painter.drawRect(frame.adjusted(1, 1, -2, -2));
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(Qt::black);
    painter.drawText(frame, Qt::AlignCenter, QStringLiteral("AUTO"));

    painter.setRenderHint(QPainter::Antialiasing);
    for (int hour = 0; hour < BrightnessHours; ++hour) {
        const QRect box = geometry.StripBox(hour, height());
        painter.setPen(Qt::black);
        painter.setBrush(Qt::white);
        painter.drawRect(box.adjusted(0, 0, -1, -1));
        painter.setPen(QColor(160, 160, 160));
        painter.drawLine(box.left() + 1, box.top() + 1, box.right() - 1, box.top() + 1);
        painter.drawLine(box.left() + 1, box.top() + 1, box.left() + 1, box.bottom() - 1);
        if (!m_schedule.IsAuto(hour))
            continue;
        painter.setPen(QPen(Qt::red, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // A three-point tick from the left middle, down to the bottom centre, then up to the top
        // right.
        const QPointF points[] = {{box.left() + 2.0, box.top() + box.height() / 2.0},
                                  {box.left() + box.width() / 2.0, box.bottom() - 3.0},
                                  {box.right() - 2.0, box.top() + 3.0}};
        painter.drawPolyline(points, 3);
    }
}

void TBrightnessAutoStrip::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Only the x position counts in the strip; the schedule finds the hour from it.
    m_schedule.ClickStrip(Geometry(), event->position().toPoint().x());
    update();
    emit Changed();
}

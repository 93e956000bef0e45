/*
 * Chooses a value on a horizontal slider, by default 0 to 100 with a tick every 10, and shows the
 * position in a tooltip above the handle while it is dragged. After ConnectDelay, each value
 * change goes to the callback at once and starts a single-shot timer if none is running; when the
 * timer fires, the change is reported through Notify.
 */
#include "ui/FR_CommonTrackSelector.h"

#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolTip>
#include <QVBoxLayout>

TfCommonTrackSelector::TfCommonTrackSelector(QWidget *parent) : TCommonSelector(QSize(295, 37), parent)
{
    tbValue = new QSlider(Qt::Horizontal, this);
    tbValue->setObjectName(QStringLiteral("tbValue"));
    tbValue->setRange(0, 100);
    tbValue->setTickPosition(QSlider::TicksAbove);
    tbValue->setTickInterval(10);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->addWidget(tbValue);
    Timer.setObjectName(QStringLiteral("Timer"));
    // Single-shot, so each started delay produces one report.
    Timer.setSingleShot(true);
    Timer.setInterval(ReportDelay);
    connect(&Timer, &QTimer::timeout, this, &TfCommonTrackSelector::TimerTimer);
    // The position rides above the handle while it is dragged.
    connect(tbValue, &QSlider::sliderMoved, this, [this](int position) {
        QStyleOptionSlider option;
        option.initFrom(tbValue);
        option.orientation = tbValue->orientation();
        option.minimum = tbValue->minimum();
        option.maximum = tbValue->maximum();
        option.sliderPosition = position;
        // The handle's rectangle is computed for the moved position passed in, not for the
        // slider's stored value.
        const QRect handle =
            tbValue->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, tbValue);
        // The tooltip is placed at the handle's top-left corner in screen coordinates.
        QToolTip::showText(tbValue->mapToGlobal(handle.topLeft()), QString::number(position), tbValue);
    });
}

void TfCommonTrackSelector::SetRange(int minimum, int maximum, int position)
{
    // Blocked, so neither a clamp by setRange nor the new position reaches Moved.
    const QSignalBlocker blocker(tbValue);
    tbValue->setRange(minimum, maximum);
    tbValue->setValue(position);
}

int TfCommonTrackSelector::Position() const
{
    return tbValue->value();
}

void TfCommonTrackSelector::ConnectDelay(std::function<void(int position)> onMove)
{
    m_onMove = std::move(onMove);
    // UniqueConnection keeps a second ConnectDelay from adding a second connection; it only
    // replaces the callback. Before the first call, changes are never reported.
    connect(tbValue, &QSlider::valueChanged, this, &TfCommonTrackSelector::Moved, Qt::UniqueConnection);
}

void TfCommonTrackSelector::Moved(int position)
{
    if (m_onMove)
        m_onMove(position);
    // A running delay is not started again.
    if (!Timer.isActive())
        Timer.start();
}

void TfCommonTrackSelector::TimerTimer()
{
    Timer.stop();
    Notify();
}

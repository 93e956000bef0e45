#pragma once
// A setting chosen on a slider. Moving it reports 800 ms after the first movement since the
// previous report, with the position at that moment; later movements do not postpone it, so a
// long drag reports about every 800 ms.

#include "ui/TCommonSelector.h"

#include <QTimer>

class QSlider;

class TfCommonTrackSelector : public TCommonSelector
{
    Q_OBJECT
public:
    static constexpr int ReportDelay = 800;

    explicit TfCommonTrackSelector(QWidget *parent = nullptr);
    // Range and position; reports nothing.
    void SetRange(int minimum, int maximum, int position);
    int Position() const;
    // From now on a movement starts the report's delay and is passed to onMove at once.
    void ConnectDelay(std::function<void(int position)> onMove);

private:
    void Moved(int position);
    void TimerTimer();

    QSlider *tbValue;
    QTimer Timer{this};
    std::function<void(int)> m_onMove;
};

#pragma once
// What the selector frames of the effect settings share: a borderless frame of a fixed design
// size that reports a change of its value to its owner.

#include <QWidget>
#include <functional>

class TCommonSelector : public QWidget
{
    Q_OBJECT
public:
    TCommonSelector(QSize designSize, QWidget *parent);
    // The change report; the frame is the sender.
    std::function<void(QWidget *sender)> OnChange;
    // The design size, larger where the texts of the language need it.
    void FitTexts();

protected:
    void Notify();

private:
    QSize m_designSize;
};

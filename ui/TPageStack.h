#pragma once
// A page control that asks only the page shown for its size. A plain stack measures every page,
// shown or not, each time the window around it lays itself out; here a page not shown is measured
// when it is shown. For the page shown the sizes are the plain stack's.

#include <QStackedWidget>

class TPageStack : public QStackedWidget
{
    Q_OBJECT
public:
    explicit TPageStack(QWidget *parent);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    // The page shown, when its size alone decides the stack's; null otherwise.
    const QWidget *MeasuredPage() const;
    QSize Margins() const;
};

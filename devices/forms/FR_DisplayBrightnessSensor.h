#pragma once
// The sensor curve of a display: the two points A and B, dragged by their handles along the
// edges of the plot. The caller gives the points and reads them back after Confirm.

#include "devices/Ubrightnesssensor.h"

#include <QDialog>

class QAction;
class QLabel;
class QWidget;

class TfDisplayBrightnessSensor : public QDialog
{
    Q_OBJECT
public:
    TfDisplayBrightnessSensor(QWidget *owner, int xA, int yA, int xB, int yB);

    int xA() const { return m_curve.A().x; }
    int yA() const { return m_curve.A().y; }
    int xB() const { return m_curve.B().x; }
    int yB() const { return m_curve.B().y; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void DrawBackground();
    void PlaceHandles();
    void acSetDefaultExecute();

    TBrightnessSensorCurve m_curve;
    QLabel *imBkg;
    QWidget *pbLine;
    QWidget *S1;
    QWidget *S2;
    QLabel *lbPos;
    QAction *acOk;
    QAction *acCancel;
    QAction *acSetDefault;
    // The drag in hand: the handle, where the pointer was pressed and where its point was then.
    QWidget *m_dragged = nullptr;
    QPoint m_pressPointer;
    TSensorPoint m_pressPoint;
};

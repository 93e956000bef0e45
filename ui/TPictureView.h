#pragma once
// A picture shown whole in a box of any size: scaled with its proportions kept and centred, on
// the box's background. The picture is kept as given, so a resize fits it again.

#include "platform/TBitmap24.h"

#include <QImage>
#include <QWidget>

class TPictureView : public QWidget
{
    Q_OBJECT
public:
    explicit TPictureView(QWidget *parent = nullptr);
    void SetPicture(TBitmap24 picture);
    void Clear();
    const TBitmap24 &Picture() const { return m_picture; }
    // What is painted, at the size and place it is painted.
    const QImage &Shown() const { return m_shown; }
    QRect ShownRect() const { return m_shownRect; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Fit();

    TBitmap24 m_picture;
    QImage m_shown;
    QRect m_shownRect;
};

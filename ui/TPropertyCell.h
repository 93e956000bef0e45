#pragma once
// A clickable panel of the alignment and shadow grids of the text properties panel, filled with
// its colour, with an optional picture in its middle.

#include <QColor>
#include <QFrame>
#include <QIcon>

class TPropertyCell : public QFrame
{
    Q_OBJECT
public:
    TPropertyCell(int tag, QSize size, QWidget *parent);
    int Tag() const { return m_tag; }
    void SetPicture(const QIcon &picture);
    void SetColor(const QColor &color);
    QColor Color() const { return m_color; }

signals:
    void Clicked(int tag);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int m_tag;
    QColor m_color;
    QIcon m_picture;
};

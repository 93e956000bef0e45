/*
 * Paints the colour fill and the optional picture inset by 2 pixels, then lets QFrame draw the
 * raised border over them. A left-button release inside the cell emits Clicked with the tag given
 * at construction.
 */
#include "ui/TPropertyCell.h"

#include <QMouseEvent>
#include <QPainter>

TPropertyCell::TPropertyCell(int tag, QSize size, QWidget *parent) : QFrame(parent), m_tag(tag)
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setFixedSize(size);
    setCursor(Qt::PointingHandCursor);
}

void TPropertyCell::SetPicture(const QIcon &picture)
{
    m_picture = picture;
    update();
}

void TPropertyCell::SetColor(const QColor &color)
{
    m_color = color;
    update();
}

void TPropertyCell::paintEvent(QPaintEvent *event)
{
    {
        QPainter p(this);
        p.fillRect(contentsRect(), m_color);
        if (!m_picture.isNull())
            m_picture.paint(&p, contentsRect().adjusted(2, 2, -2, -2));
    }
    QFrame::paintEvent(event);
}

void TPropertyCell::mouseReleaseEvent(QMouseEvent *event)
{
    QFrame::mouseReleaseEvent(event);
    // A release outside the cell's rectangle emits nothing, so dragging off the cell cancels the
    // click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Clicked(m_tag);
}

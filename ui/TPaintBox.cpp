/*
 * Passes each paint, resize, mouse and key event to the matching callback when one is set. Only a
 * key event falls back to the plain widget's handling when there is no callback or the callback
 * returns false.
 */
#include "ui/TPaintBox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

TPaintBox::TPaintBox(QWidget *parent) : QWidget(parent)
{
    // Qt does not clear the background before painting, so OnPaint has to cover the whole box.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(false);
}

void TPaintBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (OnPaint)
        OnPaint(painter);
}

void TPaintBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (OnResize)
        OnResize();
}

void TPaintBox::mousePressEvent(QMouseEvent *event)
{
    if (OnMouseDown)
        OnMouseDown(*event);
}

void TPaintBox::mouseMoveEvent(QMouseEvent *event)
{
    if (OnMouseMove)
        OnMouseMove(*event);
}

void TPaintBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (OnMouseUp)
        OnMouseUp(*event);
}

void TPaintBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (OnDblClick)
        OnDblClick(*event);
}

void TPaintBox::keyPressEvent(QKeyEvent *event)
{
    // A key that is not handled goes to QWidget, which ignores it so the parent receives it.
    if (!OnKeyDown || !OnKeyDown(*event))
        QWidget::keyPressEvent(event);
}

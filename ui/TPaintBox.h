#pragma once
// A surface that its owner paints and whose mouse and key events its owner handles, so a window
// can keep a painted control's handlers among its own.

#include <QWidget>
#include <functional>

class TPaintBox : public QWidget
{
    Q_OBJECT
public:
    explicit TPaintBox(QWidget *parent = nullptr);

    std::function<void(QPainter &painter)> OnPaint;
    std::function<void()> OnResize;
    std::function<void(QMouseEvent &event)> OnMouseDown;
    std::function<void(QMouseEvent &event)> OnMouseMove;
    std::function<void(QMouseEvent &event)> OnMouseUp;
    std::function<void(QMouseEvent &event)> OnDblClick;
    // True when the key was handled.
    std::function<bool(QKeyEvent &event)> OnKeyDown;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

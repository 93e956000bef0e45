#pragma once
// The picture that follows the pointer while frames are dragged: the drag image, with its top
// left corner at the pointer. Over a place that takes the drop the image shows and the pointer
// itself is hidden; elsewhere the image hides and the pointer says that nothing can be dropped.

#include <QPixmap>
#include <QPoint>
#include <memory>

class QLabel;
class QWidget;

class TTDragObject
{
public:
    // control: the control the drag started from, which shows the pointer shapes.
    TTDragObject(QWidget *control, const QPixmap &image);
    ~TTDragObject();
    TTDragObject(const TTDragObject &) = delete;
    TTDragObject &operator=(const TTDragObject &) = delete;

    // The pointer at a global position, over a place that takes the drop or not.
    void MoveTo(const QPoint &globalPos, bool accepted);
    const QPixmap &Image() const { return m_image; }

private:
    QWidget *m_control;
    QPixmap m_image;
    std::unique_ptr<QLabel> m_view;
};

#pragma once
// The main window's spot list: rows of a fixed height drawn whole by their owner, which can be
// reordered by dragging a row onto another. The drag is the list's own: it starts when the
// pointer moves far enough with the left button held on a row, ends with the release, and Esc
// cancels it. The view never moves rows itself: it reports the drop, and the owner changes the
// composition and rebuilds the list.

#include <QTreeWidget>
#include <functional>

class TSpotListView : public QTreeWidget
{
    Q_OBJECT
public:
    static constexpr int RowHeight = 48;

    explicit TSpotListView(QWidget *parent = nullptr);

    // Draws the whole row of the item into its rectangle.
    std::function<void(QPainter &painter, const QRect &rect, QTreeWidgetItem *item, bool selected)>
        OnDrawItem;
    // Whether a drag may start now.
    std::function<bool()> OnStartDrag;
    // A row dragged in this list was released over the item (never null).
    std::function<void(QTreeWidgetItem *target)> OnDragDrop;

    bool IsDragging() const { return m_dragging; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void EndDrag();

    QPoint m_pressAt;
    bool m_pressed = false;
    bool m_dragging = false;
};

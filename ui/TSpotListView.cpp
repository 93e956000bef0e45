/*
 * A delegate hands the painting of each row to OnDrawItem, and the mouse handlers run a drag of
 * their own. A press records its point and whether it hit a row. A move past the system drag
 * distance starts the drag if OnStartDrag allows it. A release over a row reports that row to
 * OnDragDrop. A release or Esc ends the drag through EndDrag, which resets both flags and the
 * cursor.
 */
#include "ui/TSpotListView.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {
// Hands the painting of every row to the view's owner.
class TSpotRowDelegate : public QStyledItemDelegate
{
public:
    explicit TSpotRowDelegate(TSpotListView *view) : QStyledItemDelegate(view), m_view(view) {}

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        // Every row is RowHeight tall, matching setUniformRowHeights in the constructor.
        return QSize(option.rect.width(), TSpotListView::RowHeight);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The row number is read as a top-level position, since the list has no nested rows shown.
        QTreeWidgetItem *item = m_view->topLevelItem(index.row());
        if (!item || !m_view->OnDrawItem)
            return;
        // The rectangle spans the viewport's full width from x 0, not only the cell of one column.
        const QRect row(0, option.rect.top(), m_view->viewport()->width(), option.rect.height());
        // Saving and restoring keeps changes the owner makes to the painter from reaching later
        // rows.
        painter->save();
        m_view->OnDrawItem(*painter, row, item, option.state.testFlag(QStyle::State_Selected));
        painter->restore();
    }

private:
    TSpotListView *m_view;
};
} // namespace

TSpotListView::TSpotListView(QWidget *parent) : QTreeWidget(parent)
{
    setItemDelegate(new TSpotRowDelegate(this));
    setUniformRowHeights(true);
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(false);
    setMouseTracking(false);
}

void TSpotListView::mousePressEvent(QMouseEvent *event)
{
    QTreeWidget::mousePressEvent(event);
    // Set only when the left button lands on a row, so a press on empty space cannot start a drag.
    m_pressed = event->button() == Qt::LeftButton && itemAt(event->position().toPoint());
    m_pressAt = event->position().toPoint();
}

void TSpotListView::mouseMoveEvent(QMouseEvent *event)
{
    // Moving with the button held drags the pressed row; it never moves the selection.
    if (!(event->buttons() & Qt::LeftButton)) {
        QTreeWidget::mouseMoveEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    // The distance is measured in Manhattan terms: with a drag distance of 10, a move from (5,5)
    // to (12,8) measures 7 + 3 = 10 and starts the drag. OnStartDrag is asked only once the
    // distance is reached, and a refusal is asked again on the next move.
    if (m_pressed && !m_dragging && (at - m_pressAt).manhattanLength() >= QApplication::startDragDistance() &&
        (!OnStartDrag || OnStartDrag())) {
        m_dragging = true;
        // Focus makes sure an Esc press reaches keyPressEvent while dragging.
        setFocus();
    }
    if (m_dragging)
        viewport()->setCursor(viewport()->rect().contains(at) ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
}

void TSpotListView::mouseReleaseEvent(QMouseEvent *event)
{
    // Without a drag the release is the ordinary one, so selection and clicks work as usual.
    if (!m_dragging) {
        m_pressed = false;
        QTreeWidget::mouseReleaseEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    // The target is read before EndDrag. A release outside the viewport or below the last row
    // reports nothing.
    QTreeWidgetItem *target = viewport()->rect().contains(at) ? itemAt(at) : nullptr;
    // The drag ends before the callback, so an owner that rebuilds the list sees no drag running.
    EndDrag();
    if (target && OnDragDrop)
        OnDragDrop(target);
}

void TSpotListView::keyPressEvent(QKeyEvent *event)
{
    if (m_dragging && event->key() == Qt::Key_Escape) {
        EndDrag();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void TSpotListView::EndDrag()
{
    m_dragging = false;
    m_pressed = false;
    viewport()->unsetCursor();
}

/*
 * A QLayout that owns its items, stacks the visible ones top to bottom at their preferred size,
 * and starts a new column when the next item would pass the bottom. Its size hint describes a
 * single column, and its minimum is the largest item.
 */
#include "ui/TColumnFlowLayout.h"

#include <QWidget>

TColumnFlowLayout::TColumnFlowLayout(QWidget *parent) : QLayout(parent) {}

TColumnFlowLayout::~TColumnFlowLayout()
{
    // Items are owned by the layout and deleted with it.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void TColumnFlowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

QLayoutItem *TColumnFlowLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem *TColumnFlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

QSize TColumnFlowLayout::sizeHint() const
{
    // One column of everything.
    QSize size;
    for (const QLayoutItem *item : m_items) {
        const QSize hint = item->sizeHint();
        size.setWidth(std::max(size.width(), hint.width()));
        // Spacing is added after every item, the last one included.
        size.setHeight(size.height() + hint.height() + spacing());
    }
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize TColumnFlowLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem *item : m_items)
        size = size.expandedTo(item->sizeHint());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void TColumnFlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    const QRect area = contentsRect();
    int x = area.left(), y = area.top(), columnWidth = 0;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        // y > top keeps an item that is taller than the area in its column instead of opening
        // empty ones. With area rows 0..99, an item of height 30 at y 80 ends at 110, so it moves
        // to a new column.
        if (y > area.top() && y + hint.height() > area.bottom() + 1) {
            x += columnWidth + spacing();
            y = area.top();
            columnWidth = 0;
        }
        item->setGeometry(QRect(QPoint(x, y), hint));
        y += hint.height() + spacing();
        columnWidth = std::max(columnWidth, hint.width());
    }
}

/*
 * Shows a TAddressGrid in a Qt table view: the model gives the grid's size and cell texts, and the
 * delegate paints each cell straight from the grid. Both keep a reference to the same grid and
 * copy nothing, so the grid must outlive them. After a change the owner calls Reload when the size
 * may differ, or CellsChanged when only the contents did. Grid cells are addressed from 1, column
 * first, while Qt indices start at 0 with the row first.
 */
#include "devices/forms/Uaddressgridview.h"

#include <QPainter>

TAddressGridModel::TAddressGridModel(const TAddressGrid &grid, QObject *parent)
    : QAbstractTableModel(parent), m_grid(grid)
{
}

int TAddressGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_grid.Rows();
}

int TAddressGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_grid.Columns();
}

QVariant TAddressGridModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return QVariant();
    // The grid takes the column before the row, so Qt row 2, column 0 reads cell (1, 3).
    return m_grid.Text(index.column() + 1, index.row() + 1);
}

QVariant TAddressGridModel::headerData(int section, Qt::Orientation, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        // Sections are numbered from 1 on both axes, so section 0 shows "1".
        return QString::number(section + 1);
    case Qt::FontRole: {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    default:
        return QVariant();
    }
}

void TAddressGridModel::Reload()
{
    // An empty reset is enough: the view then re-reads rowCount and columnCount from the grid as
    // it now stands.
    beginResetModel();
    endResetModel();
}

void TAddressGridModel::CellsChanged()
{
    // An empty grid has no valid corner index, so no signal is sent; otherwise one range covers
    // every cell.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DisplayRole});
}

TAddressCellDelegate::TAddressCellDelegate(const TAddressGrid &grid, QObject *parent)
    : QStyledItemDelegate(parent), m_grid(grid)
{
}

void TAddressCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    const int c = index.column() + 1;
    const int r = index.row() + 1;
    const QRect rect = option.rect;
    painter->save();
    // Empty cells get only their fill, with no text or edges; the restore before returning
    // balances the save.
    if (m_grid.IsEmptyCell(c, r)) {
        painter->fillRect(rect, EmptyCellColor);
        painter->restore();
        return;
    }
    const bool selected = option.state & QStyle::State_Selected;
    painter->fillRect(rect, PortColor(m_grid.Port(c, r), selected));
    const QString &text = m_grid.Text(c, r);
    // Red for an incomplete address wins over the selection's blue.
    painter->setPen(!IsCompleteAddress(text) ? QColor(Qt::red)
                    : selected               ? QColor(Qt::blue)
                                             : QColor(Qt::black));
    painter->setFont(option.font);
    painter->drawText(rect, Qt::AlignCenter, text);

    // Only the left and top sides get a dotted line; the face divider is a solid 2-pixel bar
    // inside the cell's right edge.
    const TCellEdges edges = m_grid.Edges(c, r);
    painter->setPen(QPen(Qt::black, 1, Qt::DotLine));
    if (edges.Left)
        painter->drawLine(rect.topLeft(), rect.bottomLeft());
    if (edges.Top)
        painter->drawLine(rect.topLeft(), rect.topRight());
    if (edges.FaceDivider)
        painter->fillRect(QRect(rect.right() - 1, rect.top(), 2, rect.height()), Qt::black);
    painter->restore();
}

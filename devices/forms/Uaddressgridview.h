#pragma once
// The table model and the cell painter through which the addressing editor's grid view shows a
// TAddressGrid: headers numbered from 1 in bold, cells in their port's colour, red addresses while
// incomplete, dotted module outlines, grey corners of a cross and the line between two faces.

#include "devices/Uaddressgrid.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>

class TAddressGridModel : public QAbstractTableModel
{
public:
    TAddressGridModel(const TAddressGrid &grid, QObject *parent);
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // After the grid was loaded with another display.
    void Reload();
    // After cells of the grid changed.
    void CellsChanged();

private:
    const TAddressGrid &m_grid;
};

class TAddressCellDelegate : public QStyledItemDelegate
{
public:
    TAddressCellDelegate(const TAddressGrid &grid, QObject *parent);
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    const TAddressGrid &m_grid;
};

/*
 * Holds helpers for tree-widget lists and combo boxes, and a colour combo box. The colour box
 * lists an editable own colour at index 0 and the standard colours after it, so standard colour i
 * sits at index i + 1. Colours are stored as 0x00BBGGRR, with red in the low byte.
 */
#include "core/forms/Ulistviewhelpers.h"

#include "core/Ucolornames.h"

#include <QColorDialog>
#include <QHeaderView>
#include <QPixmap>
#include <QTreeWidget>

void AutoSizeListViewColumns(QTreeWidget *view)
{
    const QFontMetrics metrics(view->header()->font());
    for (int c = 0; c < view->columnCount(); ++c) {
        view->resizeColumnToContents(c);
        const int contents = view->columnWidth(c);
        // The header needs the title's width plus two average characters and eight pixels; e.g. a
        // 40-pixel title with 6-pixel characters needs 60 pixels.
        const int header =
            metrics.horizontalAdvance(view->headerItem()->text(c)) + 2 * metrics.averageCharWidth() + 8;
        view->setColumnWidth(c, std::max(contents, header));
    }
}

void ChangeTicks(QTreeWidget *view, int column, eTickChange change)
{
    for (int r = 0; r < view->topLevelItemCount(); ++r) {
        QTreeWidgetItem *item = view->topLevelItem(r);
        // Invert flips each row; TickAll ticks every row, and any other change clears them. Only
        // top-level items are touched.
        const bool tick = change == eTickChange::Invert ? item->checkState(column) != Qt::Checked
                                                        : change == eTickChange::TickAll;
        item->setCheckState(column, tick ? Qt::Checked : Qt::Unchecked);
    }
}

void FitComboToEntries(QComboBox *combo)
{
    // A width of the operator's or the form's choice stays as it is.
    if (combo->sizeAdjustPolicy() == QComboBox::AdjustToContentsOnFirstShow)
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
}

TColorBox::TColorBox(QWidget *parent) : QComboBox(parent)
{
    // The colour names follow the language.
    FitComboToEntries(this);
    RebuildNames();
    connect(this, &QComboBox::activated, this, &TColorBox::Picked);
}

void TColorBox::Picked(int index)
{
    // Picking the own entry opens the colour dialog every time, even when that entry was already
    // selected. Changed is emitted in every case, including after a cancelled dialog.
    if (index == 0) {
        const QColor own(m_ownColor & 0xFF, (m_ownColor >> 8) & 0xFF, (m_ownColor >> 16) & 0xFF);
        const QColor chosen = QColorDialog::getColor(own, this);
        // A cancelled dialog keeps the own colour as it was.
        if (chosen.isValid()) {
            m_ownColor =
                uint32_t(chosen.red()) | uint32_t(chosen.green()) << 8 | uint32_t(chosen.blue()) << 16;
            RebuildNames();
        }
    }
    emit Changed();
}

uint32_t TColorBox::Selected() const
{
    const int i = currentIndex();
    // No selection (index -1) reads as the own colour.
    if (i <= 0)
        return m_ownColor;
    return StandardColors()[i - 1].Color;
}

void TColorBox::SetSelected(uint32_t color)
{
    const auto &colors = StandardColors();
    // A standard colour is selected at its own entry, and the own colour is left unchanged.
    for (size_t i = 0; i < colors.size(); ++i)
        if (colors[i].Color == color) {
            setCurrentIndex(int(i) + 1);
            return;
        }
    m_ownColor = color;
    // The own entry's swatch shows the new colour.
    RebuildNames();
    setCurrentIndex(0);
}

static QIcon Swatch(uint32_t color)
{
    QPixmap pixmap(16, 12);
    pixmap.fill(QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF));
    return QIcon(pixmap);
}

void TColorBox::RebuildNames()
{
    // Signals are blocked so that clearing and refilling emit no index changes. The previous index
    // is restored afterwards, and it still points to the same entry because the list keeps its
    // order.
    const QSignalBlocker blocker(this);
    const int selected = std::max(currentIndex(), 0);
    clear();
    const auto &colors = StandardColors();
    addItem(Swatch(m_ownColor), ColorName(OwnColorMessage));
    for (const auto &c : colors)
        addItem(Swatch(c.Color), ColorName(c.Message));
    setCurrentIndex(selected);
}

void RefreshColorBoxStyle(TColorBox *box)
{
    if (box)
        box->RebuildNames();
}

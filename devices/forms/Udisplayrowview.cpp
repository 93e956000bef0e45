/*
 * Fills one tree item from a display: the texts and colour from the row helpers go to every
 * column, the size column turns bold, and the name column gets its icon only while DM exists.
 */
#include "devices/forms/Udisplayrowview.h"

#include "core/forms/uDM.h"
#include "devices/Udisplayrows.h"

#include <QTreeWidgetItem>

void WriteDisplayRow(QTreeWidgetItem *item, const TPX5Display &display)
{
    const auto texts = DisplayRowTexts(display);
    const QColor color = DisplayRowFontColor(display);
    for (int c = 0; c < DisplayRow::ColumnCount; ++c) {
        item->setText(c, texts[size_t(c)]);
        item->setForeground(c, color);
    }
    QFont bold = item->font(DisplayRow::Size);
    bold.setBold(true);
    item->setFont(DisplayRow::Size, bold);
    if (DM)
        item->setIcon(DisplayRow::Name, DM->il16x16Std.Icon(DisplayRowImage(display)));
}

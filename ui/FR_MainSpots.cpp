// The spot list of the main window.

#include "ui/FR_Main.h"

#include "core/forms/uDM.h"

#include <QLabel>
#include <QTreeWidget>

void TfMain::RefreshSpotList()
{
    const QList<QTreeWidgetItem *> selected = lvSpots->selectedItems();
    const int keep = selected.isEmpty() ? 0 : lvSpots->indexOfTopLevelItem(selected.first());
    lvSpots->clear();
    const TComposition &composition = DM->Composition;
    uint64_t duration = 0;
    for (int i = 0; i < composition.GetSpotCount(); ++i) {
        const TSpot &spot = composition.Spots[size_t(i)];
        auto *item = new QTreeWidgetItem(lvSpots);
        item->setText(0, QString::number(i + 1));
        item->setText(1, spot.Name);
        item->setText(2, QString::number(spot.GetFrameCount()));
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        duration += spot.GetDuration();
    }
    lbSumOfDuration->setText(DurationToStr(duration));
    lbFrameCount->setText(QString::number(composition.GetFrameCount()));
    if (QTreeWidgetItem *item = lvSpots->topLevelItem(keep)) {
        lvSpots->setCurrentItem(item);
        lvSpots->scrollToItem(item);
    }
    for (int c = 0; c < lvSpots->columnCount(); ++c)
        if (c != 1)
            lvSpots->resizeColumnToContents(c);
}

/*
 * Estimates how full a display's memory card would get with the current composition. The window
 * lists each display of DM->Displays by IP and name. Estimate or a double-click on a row starts
 * m_query for that display's IP and shows the busy state, and the query's Finished signal brings
 * QueryFinished. QueryFinished clears the busy state, reports a failed query and asks for a card
 * size through TfGetCardSize when none came back. ShowEstimate then fills the pie with one slice
 * per spot and a last slice for the space left. Closing or destroying the window goes through
 * StopQuery, which cancels a running query and clears its busy state.
 */
#include "devices/forms/FR_EstMemAmount.h"

#include "core/Ulngmessages.h"
#include "core/Umsgroutines.h"
#include "core/forms/Uformactions.h"
#include "core/forms/Utformtranslator.h"
#include "core/forms/uDM.h"
#include "devices/Ucardestimate.h"
#include "devices/forms/FR_GetCardSize.h"

#include <QAction>
#include <QApplication>
#include <QChartView>
#include <QHBoxLayout>
#include <QLegendMarker>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TfEstMemAmount::TfEstMemAmount(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fEstMemAmount"));
    resize(820, 480);
    acEstimate = MakeAction(this, "acEstimate");
    acOk = MakeAction(this, "acOk");
    // The Estimate action and a double-click on a row lead to the same handler.
    connect(acEstimate, &QAction::triggered, this, &TfEstMemAmount::lvDisplaysDblClick);
    connect(acOk, &QAction::triggered, this, &QDialog::accept);
    connect(&m_query, &TCardSizeQuery::Finished, this, &TfEstMemAmount::QueryFinished);

    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    QPushButton *estimate = MakeActionButton(this, "btnEstimate", acEstimate);
    // Groups the action with its button so that lvDisplaysDblClick disables both while a query
    // runs and QueryFinished or StopQuery enables them again.
    m_estimating = TBusyControls({acEstimate, estimate});
    left->addWidget(estimate);
    lvDisplays = new QTreeWidget(this);
    lvDisplays->setObjectName(QStringLiteral("lvDisplays"));
    lvDisplays->setColumnCount(2);
    lvDisplays->setHeaderHidden(true);
    lvDisplays->setRootIsDecorated(false);
    lvDisplays->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvDisplays->setSelectionBehavior(QAbstractItemView::SelectRows);
    connect(lvDisplays, &QTreeWidget::itemDoubleClicked, this, &TfEstMemAmount::lvDisplaysDblClick);
    left->addWidget(lvDisplays, 1);
    left->addWidget(MakeActionButton(this, "btnOk", acOk));
    layout->addLayout(left, 2);

    m_pie = new QPieSeries;
    m_chart = new QChart;
    m_chart->addSeries(m_pie);
    m_chart->legend()->setAlignment(Qt::AlignRight);
    // Long spot names are cut in the legend; the whole name shows on the pointer.
    m_chart->legend()->setShowToolTips(true);
    m_chart->setBackgroundRoundness(0);
    m_chartView = new QChartView(m_chart, this);
    m_chartView->setObjectName(QStringLiteral("Chart"));
    m_chartView->setRenderHint(QPainter::Antialiasing);
    layout->addWidget(m_chartView, 5);

    // Rows are added in the order of DM->Displays, so lvDisplaysDblClick can use a row number as
    // an index into that list.
    for (const TPX5Display &display : DM->Displays) {
        auto *item = new QTreeWidgetItem(lvDisplays);
        item->setText(0, display.IP);
        item->setText(1, display.Name);
    }
    lvDisplays->resizeColumnToContents(0);
    TranslateControl(DM->LanguageChanger, this, QStringLiteral("fEstMemAmount"));
}

TfEstMemAmount::~TfEstMemAmount()
{
    // Cancelling here also pops the busy cursor, which otherwise would stay over the application
    // once the window is gone.
    StopQuery();
}

void TfEstMemAmount::done(int result)
{
    // done runs for both accept and reject, so any way of closing cancels the query.
    StopQuery();
    QDialog::done(result);
}

void TfEstMemAmount::StopQuery()
{
    // The cursor is restored only while a query runs, because each restoreOverrideCursor must
    // match the single setOverrideCursor in lvDisplaysDblClick.
    if (!m_query.Running())
        return;
    m_query.Cancel();
    QApplication::restoreOverrideCursor();
    m_estimating.SetEnabled(true);
}

void TfEstMemAmount::lvDisplaysDblClick()
{
    // A second request while asking is ignored, so at most one query and one override cursor exist
    // at a time.
    if (m_query.Running())
        return;
    const int row =
        lvDisplays->currentItem() ? lvDisplays->indexOfTopLevelItem(lvDisplays->currentItem()) : -1;
    // Shows an error and starts nothing when no row is current (row -1) or the row has no matching
    // entry in DM->Displays.
    if (row < 0 || size_t(row) >= DM->Displays.size()) {
        ShowErrorMessage(LngMessages[269]);
        return;
    }
    // Clears the previous estimate so that it is not shown while the new display is being asked.
    m_pie->clear();
    m_estimating.SetEnabled(false);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    m_query.Start(DM->Displays[size_t(row)].IP);
}

void TfEstMemAmount::QueryFinished(eCardQueryResult result, quint32 cardSizeMb)
{
    QApplication::restoreOverrideCursor();
    m_estimating.SetEnabled(true);
    if (result == eCardQueryResult::NoData)
        ShowErrorMessage(LngMessages[267]);
    else if (result == eCardQueryResult::NoConnection)
        ShowErrorMessage(LngMessages[190]);
    // A size of 0 opens the chooser whatever the result was, even after a failure message. For
    // example, NoConnection shows its error and then offers the sizes. Cancelling the chooser
    // shows nothing.
    if (cardSizeMb == 0) {
        TfGetCardSize chooser(this);
        if (chooser.exec() != QDialog::Accepted)
            return;
        cardSizeMb = chooser.CardSize();
    }
    // A chooser that returns 0 leaves the pie empty.
    if (cardSizeMb != 0)
        ShowEstimate(cardSizeMb);
}

void TfEstMemAmount::ShowEstimate(uint32_t cardSizeMb)
{
    const TCardEstimate estimate = EstimateCardUse(cardSizeMb, DM->Composition);
    m_pie->clear();
    for (const TCardSpotUse &spot : estimate.Spots)
        m_pie->append(spot.Name, qreal(spot.KB));
    // When the composition exceeds the card, the label of the last slice is formatted with
    // ExcessKB. Otherwise another message is used. The slice's size is RemainingKB in both cases.
    const QString remaining =
        estimate.ExcessKB > 0 ? FormatMessage(411, (long long)estimate.ExcessKB) : LngMessages[268];
    m_pie->append(remaining, qreal(estimate.RemainingKB));
    // Marks would cover the small slices; the legend names each with its share.
    for (QPieSlice *slice : m_pie->slices()) {
        // Runs after the last append because percentage() depends on the total of all slices. A
        // slice of 250 KB out of 1000 KB in all reads "25.00 % name".
        slice->setLabelVisible(false);
        slice->setLabel(
            QStringLiteral("%1 % %2").arg(slice->percentage() * 100, 0, 'f', 2).arg(slice->label()));
    }
}

void EstimateMemoryUsage(QWidget *owner)
{
    // An empty composition gets an information message and no window.
    if (DM->Composition.GetFrameCount() == 0) {
        ShowInfoMessage(LngMessages[266]);
        return;
    }
    TfEstMemAmount estimate(owner);
    estimate.exec();
}

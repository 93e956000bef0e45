#pragma once
// How much of a display's memory card the composition would fill: the card size is asked of the
// display, or chosen when it does not tell, and a pie shows each spot's share and the space left.

#include "core/forms/TBusyControls.h"
#include "devices/Ucardsizequery.h"

#include <QDialog>
#include <cstdint>

class QAction;
class QChart;
class QChartView;
class QPieSeries;
class QTreeWidget;
class QTreeWidgetItem;

class TfEstMemAmount : public QDialog
{
    Q_OBJECT
public:
    explicit TfEstMemAmount(QWidget *owner);
    ~TfEstMemAmount() override;

    // Where the card size is asked; tests point it at a simulator.
    TCardSizeQuery &CardSizeQuery() { return m_query; }
    // Queries the selected display and shows its estimate.
    void lvDisplaysDblClick();

protected:
    void done(int result) override;

private:
    // Drops a query in hand, so that nothing is shown after the window has closed.
    void StopQuery();
    void QueryFinished(eCardQueryResult result, quint32 cardSizeMb);
    void ShowEstimate(uint32_t cardSizeMb);

    TCardSizeQuery m_query;
    QTreeWidget *lvDisplays;
    QChartView *m_chartView;
    QChart *m_chart;
    QPieSeries *m_pie;
    QAction *acEstimate;
    // Estimate, disabled while the card size is asked for.
    TBusyControls m_estimating;
    QAction *acOk;
};

// The main window's entry: refuses an empty composition, else shows the estimate.
void EstimateMemoryUsage(QWidget *owner);

#pragma once
// The device search: asks every display on the network to answer, checks each one that does,
// downloads its configuration and state through the sending window and lists it, to be renamed
// and ticked. After OK the caller adds a copy of every ticked display (TickedDisplays).

#include "core/Utpx5display.h"
#include "core/forms/TBusyControls.h"
#include "devices/Utdevicesearch.h"
#include "devices/uTDataSender.h"

#include <QDialog>
#include <QTimer>
#include <vector>

class QAction;
class QTreeWidget;
class QTreeWidgetItem;

// What a row of the search list found: the display and how much of it was read.
struct TLV_TPX5Display_Placeholder
{
    enum eStatus : uint8_t
    {
        esComplete = 0,       // configuration and a complete composition
        esNoComposition = 1,  // configuration, no complete composition
        esNoConfiguration = 2 // the configuration could not be read
    };
    TPX5Display Display;
    uint8_t Status = esNoConfiguration;
};

class TfAutoFillDisplays : public QDialog
{
    Q_OBJECT
public:
    explicit TfAutoFillDisplays(QWidget *owner);
    ~TfAutoFillDisplays() override;

    // The query's address and port and the check's time-outs are settings of the search.
    TDeviceSearch &DeviceSearch() { return m_search; }
    // How the sending windows of the downloads wait and connect; tests shorten both.
    void SetSenderSeams(TSenderSeams seams) { m_seams = std::move(seams); }
    // The displays of the ticked rows, in row order.
    std::vector<TPX5Display> TickedDisplays() const;

    void acStartExecute();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void UDPServerUDPRead(const QString &host, quint16 port);
    void AnswerHandled();
    void lvDisplaysEdited(QTreeWidgetItem *item, int column);
    void ShowContextMenu(const QPoint &at);

    TDeviceSearch m_search;
    TSenderSeams m_seams;
    QTreeWidget *lvDisplays;
    QAction *acStart;
    // Start, disabled while the query runs and while an answer is handled.
    TBusyControls m_starting;
    QAction *acOk;
    QAction *acCancel;
    QAction *acSelectAll;
    QAction *acUnselectAll;
    QAction *acInvertSelection;
    // Find is offered again this long after a query that nobody answers.
    QTimer FindTimer{this};
    bool m_handling = false;
};

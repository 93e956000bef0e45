#pragma once
// A wizard: pages shown one at a time without tabs, and Previous, Next, Confirm and Cancel. A
// derived wizard adds its pages in its constructor, then calls StartPages; it is asked before
// every page change whether the page being left may be left.

#include <QDialog>

class QAction;
class QPushButton;
class QTabWidget;

class TfBaseCreator : public QDialog
{
    Q_OBJECT
public:
    explicit TfBaseCreator(QWidget *owner);

    void UpdateButtons();
    int PageIndex() const;
    int PageCount() const;

protected:
    // forward is false when the operator goes back.
    virtual bool ValidatePage(bool forward) = 0;
    virtual void SetupPages() = 0;
    // A new empty page at the end, its contents for the caller to lay out.
    QWidget *AddPage(const char *name);
    // Runs SetupPages and opens the first page.
    void StartPages();

    void acPrevExecute();
    void acNextExecute();
    void acFinnishExecute();
    void acCancelExecute();

    QTabWidget *pcMain;
    QWidget *pBottom;
    QAction *acCancel;
    QAction *acFinnish;
    QAction *acNext;
    QAction *acPrev;

private:
    QPushButton *btnPrev;
    QPushButton *btnNext;
    QPushButton *btnFinnish;
};

#pragma once
// The choice of the displays that an export writes or an import adds: one ticked row per display,
// renamed on the way with F2. Export and Import run the whole exchange with its file dialog.

#include "core/Utpx5display.h"

#include <QDialog>
#include <vector>

class QAction;
class QItemSelection;
class QMenu;
class QTreeWidget;

class TfExpImpDisplays : public QDialog
{
    Q_OBJECT
public:
    // list, owned by the caller, is replaced by the ticked displays on Confirm, under the names
    // the rows show; Cancel leaves it as it was.
    TfExpImpDisplays(QWidget *owner, const bool &exportMode, std::vector<TPX5Display> *list);

    void FillList();

    // Lets the operator choose among displays and writes the chosen ones to the export file he
    // names, asking before an existing file is replaced; false when he cancels a step, keeps the
    // existing file or it could not be written (reported).
    static bool Export(QWidget *owner, const std::vector<TPX5Display> &displays);
    // Reads the displays of the import file the operator names, lets him choose among them and
    // appends the chosen ones to displays; false, displays unchanged, when he cancels or the file
    // cannot be read.
    static bool Import(QWidget *owner, std::vector<TPX5Display> &displays);

private:
    void lvDisplaysSelectionChanged(const QItemSelection &selected, const QItemSelection &deselected);
    void acEditNameExecute();
    void acOkExecute();
    void ShowContextMenu(const QPoint &at);

    std::vector<TPX5Display> *m_list;
    QTreeWidget *lvDisplays;
    QMenu *pmDisplays;
    QAction *acSelectAll;
    QAction *acUnselectAll;
    QAction *acInvertSelection;
    QAction *acEditName;
    QAction *acOk;
    QAction *acCancel;
};

/*
 * Lets the operator tick and rename the displays of a list owned by the caller. FillList adds one
 * checkable, editable row per entry, ticked at first, and stores the entry's index in the Name
 * column. Ticks change through the context menu or by Ctrl-clicking rows. F2 edits a name through
 * a delegate that refuses empty text. Confirm rebuilds the list from the ticked rows under the
 * names they show. Export copies the displays, lets the operator choose and then asks for the
 * file. Import reads the file first, lets the operator choose and appends.
 */
#include "devices/forms/FR_ExpImpDisplays.h"

#include "core/Udisplaylistfile.h"
#include "core/Ufiledialogs.h"
#include "core/Ulngmessages.h"
#include "core/forms/Uformactions.h"
#include "core/forms/Ulistviewhelpers.h"
#include "core/forms/Utformtranslator.h"
#include "core/forms/uDM.h"
#include "devices/Udisplayrows.h"
#include "devices/forms/Udisplayrowview.h"

#include <QAction>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <set>

namespace {
constexpr int MsgFileFilter = 161;
constexpr int MsgImport = 227;
constexpr int MsgExport = 228;
// Data role on the Name column that holds the row's index into m_list.
constexpr int IndexRole = Qt::UserRole;

// An edited name ending empty is refused: the row keeps the name it had.
class TNameDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        // Only an empty line-edit text is dropped; other editors and non-empty text are stored as
        // usual.
        if (const auto *edit = qobject_cast<QLineEdit *>(editor); edit && edit->text().isEmpty())
            return;
        QStyledItemDelegate::setModelData(editor, model, index);
    }
};
} // namespace

// FillList dereferences list inside the constructor, so it must be valid from construction until
// the dialog is done.
TfExpImpDisplays::TfExpImpDisplays(QWidget *owner, const bool &exportMode, std::vector<TPX5Display> *list)
    : QDialog(owner), m_list(list)
{
    setObjectName(QStringLiteral("fExpImpDisplays"));
    resize(760, 360);
    setSizeGripEnabled(true);
    acSelectAll = MakeAction(this, "acSelectAll");
    acUnselectAll = MakeAction(this, "acUnselectAll");
    acInvertSelection = MakeAction(this, "acInvertSelection");
    acEditName = MakeAction(this, "acEditName");
    acOk = MakeAction(this, "acOk");
    acCancel = MakeAction(this, "acCancel");
    // Each of the three actions changes the ticks of the Name column in every row through
    // ChangeTicks.
    connect(acSelectAll, &QAction::triggered, this,
            [this] { ChangeTicks(lvDisplays, DisplayRow::Name, eTickChange::TickAll); });
    connect(acUnselectAll, &QAction::triggered, this,
            [this] { ChangeTicks(lvDisplays, DisplayRow::Name, eTickChange::UntickAll); });
    connect(acInvertSelection, &QAction::triggered, this,
            [this] { ChangeTicks(lvDisplays, DisplayRow::Name, eTickChange::Invert); });
    connect(acEditName, &QAction::triggered, this, &TfExpImpDisplays::acEditNameExecute);
    connect(acOk, &QAction::triggered, this, &TfExpImpDisplays::acOkExecute);
    connect(acCancel, &QAction::triggered, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    lvDisplays = new QTreeWidget(this);
    lvDisplays->setObjectName(QStringLiteral("lvDisplays"));
    lvDisplays->setColumnCount(DisplayRow::ColumnCount);
    lvDisplays->setRootIsDecorated(false);
    lvDisplays->setSortingEnabled(false);
    lvDisplays->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Ctrl with a click adds or takes away one row, so the rule below flips that row alone.
    lvDisplays->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // With no edit triggers, a name can only be edited through acEditName, which calls editItem
    // itself.
    lvDisplays->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvDisplays->setItemDelegate(new TNameDelegate(lvDisplays));
    // When DM is null, the icon size and the translation are skipped and the rest of the dialog is
    // still built.
    if (DM)
        lvDisplays->setIconSize(DM->il16x16Std.Size());
    connect(lvDisplays->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TfExpImpDisplays::lvDisplaysSelectionChanged);
    lvDisplays->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lvDisplays, &QTreeWidget::customContextMenuRequested, this, &TfExpImpDisplays::ShowContextMenu);
    acEditName->setShortcut(Qt::Key_F2);
    // With WidgetShortcut, F2 fires only while the list has focus. The action is added to
    // lvDisplays for that reason.
    acEditName->setShortcutContext(Qt::WidgetShortcut);
    lvDisplays->addAction(acEditName);
    layout->addWidget(lvDisplays, 1);

    pmDisplays = new QMenu(this);
    pmDisplays->setObjectName(QStringLiteral("pmDisplays"));
    pmDisplays->addActions({acSelectAll, acUnselectAll, acInvertSelection});

    layout->addWidget(MakeButtonPanel(this, "pBottom", {}, {{"btnOk", acOk}, {"btnCancel", acCancel}}, acOk));

    if (DM)
        TranslateControl(DM->LanguageChanger, this, QStringLiteral("fExpImpDisplays"));
    // Set last, so the title depends on the mode whatever TranslateControl set before it.
    setWindowTitle(LngMessages[exportMode ? MsgExport : MsgImport]);
    FillList();
}

void TfExpImpDisplays::FillList()
{
    // Clears first so that a repeated call does not double the rows.
    lvDisplays->clear();
    for (size_t i = 0; i < m_list->size(); ++i) {
        auto *item = new QTreeWidgetItem(lvDisplays);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsEditable);
        item->setCheckState(DisplayRow::Name, Qt::Checked);
        // Kept per row so that Confirm finds the list entry from the row and not from the text it
        // shows.
        item->setData(DisplayRow::Name, IndexRole, qulonglong(i));
        WriteDisplayRow(item, (*m_list)[i]);
    }
    AutoSizeListViewColumns(lvDisplays);
}

void TfExpImpDisplays::lvDisplaysSelectionChanged(const QItemSelection &selected,
                                                  const QItemSelection &deselected)
{
    // Plain clicks, Shift and arrow keys move the selection without touching any tick.
    if (!(QGuiApplication::keyboardModifiers() & Qt::ControlModifier))
        return;
    // indexes() gives one index per column of a row, so a row selected across four columns appears
    // four times. The set flips it once, where four flips would leave it as it was.
    std::set<int> rows;
    for (const QItemSelection *change : {&selected, &deselected})
        for (const QModelIndex &index : change->indexes())
            rows.insert(index.row());
    for (int row : rows) {
        QTreeWidgetItem *item = lvDisplays->topLevelItem(row);
        item->setCheckState(DisplayRow::Name,
                            item->checkState(DisplayRow::Name) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
}

void TfExpImpDisplays::acEditNameExecute()
{
    // Requires the current item to be selected too, so F2 after a Ctrl-click has deselected the
    // row does nothing.
    if (QTreeWidgetItem *item = lvDisplays->currentItem(); item && item->isSelected())
        lvDisplays->editItem(item, DisplayRow::Name);
}

void TfExpImpDisplays::acOkExecute()
{
    std::vector<TPX5Display> chosen;
    for (int r = 0; r < lvDisplays->topLevelItemCount(); ++r) {
        const QTreeWidgetItem *item = lvDisplays->topLevelItem(r);
        const size_t index = item->data(DisplayRow::Name, IndexRole).toULongLong();
        // Skips unticked rows and any stored index outside m_list. The chosen entries keep the
        // order of the rows.
        if (item->checkState(DisplayRow::Name) != Qt::Checked || index >= m_list->size())
            continue;
        chosen.push_back((*m_list)[index]);
        // The entry takes the name the row shows, whether or not it was edited.
        chosen.back().Name = item->text(DisplayRow::Name);
    }
    *m_list = std::move(chosen);
    accept();
}

void TfExpImpDisplays::ShowContextMenu(const QPoint &at)
{
    // The menu position arrives in viewport coordinates, and popup needs global ones.
    pmDisplays->popup(lvDisplays->viewport()->mapToGlobal(at));
}

bool TfExpImpDisplays::Export(QWidget *owner, const std::vector<TPX5Display> &displays)
{
    // Works on a copy, so renames and unticks reach only the written file and never the caller's
    // vector.
    std::vector<TPX5Display> chosen = displays;
    TfExpImpDisplays dialog(owner, true, &chosen);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QString picked = ChooseFile(
        {true, LngMessages[MsgExport], DM->DocumentsDir, LngMessages[MsgFileFilter], DisplayExportSuffix});
    if (picked.isEmpty())
        return false;
    const QString fileName = DisplayExportFileName(picked);
    // SaveDisplays runs only when MayWriteFile allows writing to that name.
    return MayWriteFile(fileName) && DM->SaveDisplays(fileName, &chosen);
}

bool TfExpImpDisplays::Import(QWidget *owner, std::vector<TPX5Display> &displays)
{
    const QString fileName = ChooseFile(
        {false, LngMessages[MsgImport], DM->DocumentsDir, LngMessages[MsgFileFilter], DisplayExportSuffix});
    if (fileName.isEmpty())
        return false;
    std::vector<TPX5Display> read;
    // The file is read before the dialog opens, so a read failure shows no choice.
    if (!DM->LoadDisplays(fileName, &read))
        return false;
    TfExpImpDisplays dialog(owner, false, &read);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The chosen entries are appended at the end as they are, whatever the list already holds.
    displays.insert(displays.end(), read.begin(), read.end());
    return true;
}

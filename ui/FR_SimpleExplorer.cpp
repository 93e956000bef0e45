/*
 * Builds the file explorer that the preview explorers derive from. A folder tree runs over one
 * file system model, and a list runs over a second, filtered and sorted by TExplorerFilter, on a
 * tab page with a toolbar of view styles. Picking a folder in the tree, or double-clicking one in
 * the list, shows it in the list; a file that becomes both current and selected is passed once to
 * the virtual FileChosen. The tree's model reads folders lazily and moves rows as it reads. So a
 * folder given by path waits in m_treeFolder until it has an index, and tree changes are followed
 * in a queued FollowTreeChange that marks the shown folder again and keeps it in view.
 */
#include "ui/FR_SimpleExplorer.h"

#include "core/forms/Uicons.h"
#include "core/forms/Utformtranslator.h"
#include "core/forms/uDM.h"
#include "ui/TFolderTree.h"
#include "ui/logic/Uexplorerrules.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QImageReader>
#include <QListView>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace {
// The program's own pictures for folders and for the kinds of file the explorers list.
class TExplorerIcons : public QAbstractFileIconProvider
{
public:
    TExplorerIcons()
        : m_folder(ResourceIcon("folder")), m_file(ResourceIcon("file")),
          m_picture(ResourceIcon("file_picture")), m_flash(ResourceIcon("file_flash")),
          m_movie(ResourceIcon("file_movie"))
    {
    }
    // Only the File type gets the file picture; every other type, drives and network places
    // included, gets the folder.
    QIcon icon(IconType type) const override { return type == File ? m_file : m_folder; }
    QIcon icon(const QFileInfo &info) const override
    {
        if (info.isDir())
            return m_folder;
        const QString suffix = info.suffix().toLower();
        // Suffixes are compared lower-cased, so .SWF and .Avi match as well.
        if (suffix == QLatin1String("swf"))
            return m_flash;
        if (suffix == QLatin1String("avi"))
            return m_movie;
        // Any suffix that Qt's image readers can load counts as a picture, so the set depends on
        // the image plugins present at run time.
        if (QImageReader::supportedImageFormats().contains(suffix.toLatin1()))
            return m_picture;
        return m_file;
    }

private:
    QIcon m_folder, m_file, m_picture, m_flash, m_movie;
};

QFileSystemModel *FileModel(QObject *parent, QDir::Filters filters)
{
    // It is static because each model keeps only a pointer to its provider, so the provider must
    // outlive every model; all models share this one.
    static TExplorerIcons icons;
    auto *model = new QFileSystemModel(parent);
    model->setIconProvider(&icons);
    model->setReadOnly(true);
    // NoDotAndDotDot keeps "." and ".." out of both the tree and the list, whatever filters the
    // caller passes.
    model->setFilter(filters | QDir::NoDotAndDotDot);
    model->setRootPath(QDir::rootPath());
    return model;
}

constexpr int TreeIndentation = 14;
// The folder tree's share of the explorer's width, in fifths.
constexpr int TreeFifths = 2;

QWidget *Named(QWidget *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}
} // namespace

TExplorerFilter::TExplorerFilter(QStringList extensions, QObject *parent)
    : QSortFilterProxyModel(parent), m_extensions(std::move(extensions))
{
}

QVariant TExplorerFilter::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only titles stored through setHeaderData replace the source's; every other section,
    // orientation and role falls through to the source model.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && m_headers.contains(section))
        return m_headers.value(section);
    return QSortFilterProxyModel::headerData(section, orientation, role);
}

bool TExplorerFilter::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    // Titles are kept in the proxy because the file system model below is read-only. Only
    // horizontal edit-role titles for columns that exist are taken.
    if (orientation != Qt::Horizontal || role != Qt::EditRole || section < 0 || section >= columnCount())
        return false;
    m_headers[section] = value;
    emit headerDataChanged(orientation, section, section);
    return true;
}

bool TExplorerFilter::filterAcceptsRow(int row, const QModelIndex &parent) const
{
    // The static cast relies on the constructor setting a QFileSystemModel as the source; lessThan
    // relies on the same.
    const auto *model = static_cast<const QFileSystemModel *>(sourceModel());
    const QModelIndex entry = model->index(row, 0, parent);
    return ExplorerListsEntry(model->isDir(entry), model->fileName(entry), m_extensions);
}

bool TExplorerFilter::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const auto *model = static_cast<const QFileSystemModel *>(sourceModel());
    const bool leftFolder = model->isDir(left), rightFolder = model->isDir(right);
    // Folders sort before files whatever their names; within each group, names compare without
    // case, so "b.swf" follows "A.swf".
    if (leftFolder != rightFolder)
        return leftFolder;
    return QString::compare(model->fileName(left), model->fileName(right), Qt::CaseInsensitive) < 0;
}

TfSimpleExplorer::TfSimpleExplorer(const char *name, QStringList extensions, QWidget *parent)
    : QWidget(parent), m_extensions(std::move(extensions))
{
    setObjectName(QString::fromLatin1(name));
    MarkSelfTranslating(this);

    // There are two models, one for each view: the tree's holds folders and drives only, the
    // list's holds every entry, which TExplorerFilter then narrows to folders and the listed
    // extensions.
    m_folders = FileModel(this, QDir::AllDirs | QDir::Drives);
    m_files = FileModel(this, QDir::AllEntries | QDir::AllDirs);
    m_filter = new TExplorerFilter(m_extensions, this);
    m_filter->setSourceModel(m_files);
    // Dynamic sorting filters and sorts again as the model reads a folder's entries in the
    // background, so late entries still land in order.
    m_filter->setDynamicSortFilter(true);
    m_filter->sort(0);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pcExplorer"));
    m_explorerPage = Named(new QWidget, "tbExplorer");
    m_settingsPage = Named(new QWidget, "tbSettings");
    auto *settingsLayout = new QVBoxLayout(m_settingsPage);
    settingsLayout->setContentsMargins(0, 0, 0, 0);
    m_pages->addTab(m_explorerPage, ResourceIcon("tab_explorer"), QStringLiteral("Explorer"));
    m_pages->addTab(m_settingsPage, ResourceIcon("tab_settings"), QStringLiteral("Settings"));

    m_toolBar = new QToolBar(m_explorerPage);
    m_toolBar->setObjectName(QStringLiteral("tlbExplorer"));
    m_toolBar->setIconSize(QSize(16, 16));
    m_viewGroup = new QActionGroup(this);
    AddViewAction("acIcons", "view_icons", evsIcons);
    AddViewAction("acSmallIcons", "view_smallicons", evsSmallIcons);
    // List is the starting style, matching the SetViewStyle(evsList) call at the end of the
    // constructor.
    AddViewAction("acList", "view_list", evsList)->setChecked(true);
    AddViewAction("acDetails", "view_details", evsDetails);

    m_tree = new TFolderTree;
    m_tree->setObjectName(QStringLiteral("tvFolders"));
    m_tree->setModel(m_folders);
    m_tree->setHeaderHidden(true);
    // The tree shows the name column only; the model's size, type and date columns are hidden.
    for (int c = 1; c < m_folders->columnCount(); ++c)
        m_tree->hideColumn(c);
    // Deep folders keep their whole names: the tree scrolls sideways instead of cutting them.
    m_tree->setIndentation(TreeIndentation);
    m_tree->setTextElideMode(Qt::ElideNone);
    m_tree->header()->setStretchLastSection(false);
    m_tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(m_tree, &TFolderTree::OperatorMoved, this, [this](const QModelIndex &folder) {
        // A folder the operator picks replaces any folder still waiting for its tree index, so a
        // late directoryLoaded cannot pull the mark away again.
        m_treeFolder.clear();
        ShowFolder(m_folders->filePath(folder));
    });
    // The model moves the tree's current row, or drops it with a branch it reads anew, as
    // folders beside it come and go, and folders it reads or sorts above the marked one push that
    // down. Once the model is through, the tree marks the folder shown again, and keeps it in
    // view where it was in view.
    const auto followLater = [this] {
        // The follow is queued once for each run of the event loop: the first change queues
        // FollowTreeChange, and later changes before it runs add nothing.
        if (!m_treeChangeQueued)
            QMetaObject::invokeMethod(this, &TfSimpleExplorer::FollowTreeChange, Qt::QueuedConnection);
        m_treeChangeQueued = true;
    };
    const auto noteBefore = [this, followLater] {
        if (!m_treeChangeQueued)
            m_markWasInView = MarkInView();
        followLater();
    };
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this, followLater);
    connect(m_folders, &QAbstractItemModel::rowsAboutToBeInserted, this, noteBefore);
    connect(m_folders, &QAbstractItemModel::rowsAboutToBeRemoved, this, noteBefore);
    connect(m_folders, &QAbstractItemModel::layoutAboutToBeChanged, this, noteBefore);
    connect(m_folders, &QFileSystemModel::directoryLoaded, this, [this](const QString &loaded) {
        // While a given folder still waits for its index, every folder the model finishes reading
        // is a new chance to find it.
        if (!m_treeFolder.isEmpty()) {
            SelectTreeFolder();
            return;
        }
        // Folders read on the way to the current one push it down: it stays in view.
        const QModelIndex current = m_tree->currentIndex();
        // A slash on both sides keeps "/a/bc" from counting as lying under "/a/b", while the
        // loaded folder itself still matches.
        const QString way = loaded.endsWith(QLatin1Char('/')) ? loaded : loaded + QLatin1Char('/');
        if (current.isValid() && (m_folders->filePath(current) + QLatin1Char('/')).startsWith(way))
            RevealInTree(current);
    });

    m_list = new QListView;
    m_list->setObjectName(QStringLiteral("lvFiles"));
    m_list->setModel(m_filter);
    // With Adjust, the items are laid out again on every resize, so the wrapping follows the
    // view's width.
    m_list->setResizeMode(QListView::Adjust);
    m_list->setWrapping(true);
    m_details = new QTreeView;
    m_details->setObjectName(QStringLiteral("lvDetails"));
    m_details->setModel(m_filter);
    m_details->setRootIsDecorated(false);
    m_details->setItemsExpandable(false);
    // Header clicks do not sort, so the order stays the proxy's, with folders first.
    m_details->setSortingEnabled(false);
    // One selection serves every view style.
    m_details->setSelectionModel(m_list->selectionModel());
    for (QAbstractItemView *view :
         {static_cast<QAbstractItemView *>(m_list), static_cast<QAbstractItemView *>(m_details)}) {
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        connect(view, &QAbstractItemView::doubleClicked, this, &TfSimpleExplorer::ListDoubleClicked);
    }
    // Both signals lead to one handler, because clicks and key presses make an entry current and
    // selected in opposite order.
    connect(Selection(), &QItemSelectionModel::selectionChanged, this,
            &TfSimpleExplorer::ListSelectionChanged);
    connect(Selection(), &QItemSelectionModel::currentChanged, this, &TfSimpleExplorer::ListSelectionChanged);
    m_views = new QStackedWidget;
    m_views->setObjectName(QStringLiteral("pFiles"));
    m_views->addWidget(m_list);
    m_views->addWidget(m_details);

    m_listSplitter = new QSplitter(Qt::Horizontal);
    m_listSplitter->setObjectName(QStringLiteral("spPreview"));
    // Neither pane can be dragged down to nothing.
    m_listSplitter->setChildrenCollapsible(false);
    m_listSplitter->addWidget(m_views);
    m_folderSplitter = new QSplitter(Qt::Horizontal);
    m_folderSplitter->setObjectName(QStringLiteral("spFolders"));
    m_folderSplitter->setChildrenCollapsible(false);
    m_folderSplitter->addWidget(m_tree);
    m_folderSplitter->addWidget(m_listSplitter);
    m_folderSplitter->setStretchFactor(1, 1);
    for (QSplitter *splitter : {m_folderSplitter, m_listSplitter})
        connect(splitter, &QSplitter::splitterMoved, this, &TfSimpleExplorer::RefreshList);

    auto *explorerLayout = new QVBoxLayout(m_explorerPage);
    explorerLayout->setContentsMargins(2, 2, 2, 2);
    explorerLayout->setSpacing(2);
    explorerLayout->addWidget(m_toolBar);
    explorerLayout->addWidget(m_folderSplitter, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);

    SetViewStyle(evsList);
    // The explorer starts in the home folder; SetFolder ignores any path that is not a folder.
    SetFolder(QDir::homePath());
}

QAction *TfSimpleExplorer::AddViewAction(const char *name, const char *icon, eViewStyle style)
{
    auto *action = new QAction(ResourceIcon(icon), QString(), this);
    action->setObjectName(QString::fromLatin1(name));
    action->setCheckable(true);
    m_viewGroup->addAction(action);
    m_toolBar->addAction(action);
    connect(action, &QAction::triggered, this, [this, style] { SetViewStyle(style); });
    return action;
}

void TfSimpleExplorer::SetViewStyle(eViewStyle style)
{
    m_viewStyle = style;
    // The action is picked by the style's value, so the actions must be added in eViewStyle order,
    // as the constructor does.
    m_viewGroup->actions().at(style)->setChecked(true);
    if (style == evsDetails) {
        m_views->setCurrentWidget(m_details);
        return;
    }
    const bool icons = style == evsIcons;
    m_list->setViewMode(icons ? QListView::IconMode : QListView::ListMode);
    m_list->setIconSize(icons ? QSize(32, 32) : QSize(16, 16));
    m_list->setFlow(style == evsList ? QListView::TopToBottom : QListView::LeftToRight);
    // Icons and small icons use a fixed grid so that the items line up; the list style has no grid
    // and sizes each item to its name.
    m_list->setGridSize(icons ? QSize(96, 64) : style == evsSmallIcons ? QSize(150, 20) : QSize());
    m_list->setWordWrap(icons);
    m_list->setMovement(QListView::Static);
    m_views->setCurrentWidget(m_list);
}

void TfSimpleExplorer::SetFolder(const QString &folder)
{
    // cleanPath drops trailing slashes and "." and ".." parts, so the same folder compares equal
    // in ShowFolder and in the tree lookup.
    const QString path = QDir::cleanPath(folder);
    if (!QFileInfo(path).isDir())
        return;
    ShowFolder(path);
    // It is remembered before the lookup: SelectTreeFolder clears it only once the tree has the
    // folder, and otherwise directoryLoaded keeps trying.
    m_treeFolder = path;
    SelectTreeFolder();
}

void TfSimpleExplorer::SelectTreeFolder()
{
    // The tree's model gives no index for a folder it has not read the way to, or has read but
    // does not show; the list shows the folder meanwhile, and no other folder is marked.
    const QModelIndex index = m_folders->index(m_treeFolder);
    if (!index.isValid()) {
        m_tree->selectionModel()->clear();
        return;
    }
    m_treeFolder.clear();
    m_tree->setCurrentIndex(index);
    m_tree->expand(index);
    RevealInTree(index);
}

bool TfSimpleExplorer::MarkInView() const
{
    const QModelIndex current = m_tree->currentIndex();
    const QRect item = m_tree->visualRect(current);
    // A row counts as in view when it is valid, laid out (a non-empty rectangle) and at least
    // partly inside the viewport.
    return current.isValid() && !item.isEmpty() && m_tree->viewport()->rect().intersects(item);
}

void TfSimpleExplorer::FollowTreeChange()
{
    m_treeChangeQueued = false;
    // A folder given and not yet found in the tree is marked once the tree has read the way.
    const QModelIndex shown = m_treeFolder.isEmpty() ? m_folders->index(m_folder) : QModelIndex();
    // The current row is marked again when the model moved or dropped it. Otherwise, a mark that
    // was in view before the change and is out of view now is brought back.
    if (shown.isValid() && shown != m_tree->currentIndex()) {
        m_tree->setCurrentIndex(shown);
        RevealInTree(shown);
    } else if (m_markWasInView && !MarkInView() && m_tree->currentIndex().isValid()) {
        RevealInTree(m_tree->currentIndex());
    }
    // This is reset so that the next burst of changes takes its own reading in noteBefore.
    m_markWasInView = false;
}

void TfSimpleExplorer::RevealInTree(const QModelIndex &folder)
{
    // Brought from out of view to the middle, so that a scroll bar that comes with the names
    // does not cover it again.
    const bool inView = m_tree->viewport()->rect().contains(m_tree->visualRect(folder));
    m_tree->scrollTo(folder, inView ? QAbstractItemView::EnsureVisible : QAbstractItemView::PositionAtCenter);
    // Sideways the tree shows its column from the left; the name may end right of the view.
    const QRect item = m_tree->visualRect(folder);
    const int icon = m_tree->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, m_tree);
    // The name ends at the row's left edge plus the icon, one indentation step as the gap, and the
    // name's width in the tree's font. For example, left 100, icon 16, indentation 14 and a
    // 120-pixel name end at 250; in a 200-pixel viewport, the tree scrolls 50 further.
    const int nameEnd = item.left() + icon + TreeIndentation +
                        m_tree->fontMetrics().horizontalAdvance(folder.data().toString());
    const int beyond = nameEnd - m_tree->viewport()->width();
    QScrollBar *sideways = m_tree->horizontalScrollBar();
    if (beyond > 0)
        sideways->setValue(sideways->value() + std::min(beyond, item.left()));
}

void TfSimpleExplorer::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The tree's share needs the width the explorer has once it is shown.
    if (!m_treePlaced) {
        m_treePlaced = true;
        const int width = m_folderSplitter->width();
        // For example, an explorer 1000 pixels wide gives 400 pixels to the tree and 600 to the
        // list side.
        m_folderSplitter->setSizes({width * TreeFifths / 5, width - width * TreeFifths / 5});
    }
    // Each time it shows, the tree marks the folder listed and brings it into view once it is
    // laid out at its size.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // This is set true so that FollowTreeChange reveals the mark even though no model
            // change recorded it as in view.
            m_markWasInView = true;
            FollowTreeChange();
        },
        Qt::QueuedConnection);
}

void TfSimpleExplorer::ShowFolder(const QString &folder)
{
    // When the same folder is shown again, the list keeps its root and the last chosen file, so
    // the same file is not reported again.
    if (folder == m_folder)
        return;
    m_folder = folder;
    // It is cleared so that going back to a folder and picking the file chosen there before
    // reports it again.
    m_lastChosen.clear();
    // setRootPath also starts the model reading that folder; its index is mapped through the proxy
    // before both views take it as their root.
    const QModelIndex root = m_filter->mapFromSource(m_files->setRootPath(folder));
    m_list->setRootIndex(root);
    m_details->setRootIndex(root);
}

QItemSelectionModel *TfSimpleExplorer::Selection() const
{
    return m_list->selectionModel();
}

QAbstractItemView *TfSimpleExplorer::ActiveView() const
{
    return m_viewStyle == evsDetails ? static_cast<QAbstractItemView *>(m_details) : m_list;
}

QModelIndexList TfSimpleExplorer::Entries() const
{
    QModelIndexList entries;
    const QModelIndex root = m_list->rootIndex();
    // Only rows the model has already read are counted, so a folder still loading gives fewer
    // entries, or none.
    for (int row = 0; row < m_filter->rowCount(root); ++row)
        entries << m_filter->index(row, 0, root);
    return entries;
}

bool TfSimpleExplorer::IsFolder(const QModelIndex &entry) const
{
    return m_files->isDir(m_filter->mapToSource(entry));
}

QString TfSimpleExplorer::PathOf(const QModelIndex &entry) const
{
    return m_files->filePath(m_filter->mapToSource(entry));
}

void TfSimpleExplorer::SetExtendedSelection(bool extended)
{
    const auto mode = extended ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection;
    m_list->setSelectionMode(mode);
    m_details->setSelectionMode(mode);
    if (!extended) {
        const QModelIndex current = Selection()->currentIndex();
        m_ignoreSelection = true;
        // Leaving extended selection keeps only the current entry selected; the flag stops this
        // reselection from reporting a file as chosen.
        Selection()->select(current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_ignoreSelection = false;
    }
}

void TfSimpleExplorer::ListSelectionChanged()
{
    if (m_ignoreSelection)
        return;
    // Clicks set the current entry before they select it, keys select before they move the
    // current entry: the entry counts once it is both.
    const QModelIndex current = Selection()->currentIndex();
    // Folders are never reported as chosen; they open on a double-click instead.
    if (!current.isValid() || !Selection()->isSelected(current) || IsFolder(current))
        return;
    const QString path = PathOf(current);
    // The handler runs on both selection and current changes; comparing paths keeps one choice
    // from being reported twice.
    if (path == m_lastChosen)
        return;
    m_lastChosen = path;
    FileChosen(path);
}

void TfSimpleExplorer::ListDoubleClicked(const QModelIndex &entry)
{
    if (entry.isValid() && IsFolder(entry))
        SetFolder(PathOf(entry));
}

void TfSimpleExplorer::RefreshList()
{
    // The view is laid out again so that its items wrap to the pane's new size.
    ActiveView()->doItemsLayout();
    ActiveView()->viewport()->update();
}

void TfSimpleExplorer::RaiseFileChange()
{
    if (OnFileChange)
        OnFileChange(this);
}

void TfSimpleExplorer::ApplyLanguage()
{
    if (DM)
        TranslateControl(DM->LanguageChanger, this, objectName());
}

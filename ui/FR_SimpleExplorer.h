#pragma once
// The file explorers docked in the main window's source pages. The simplest shows, on its page
// "Explorer", a folder tree beside the entries of the chosen folder, filtered by an extension
// list, in one of four view styles; its page "Settings" holds what the owner docks there. The
// explorers of pictures, Flash files and movies build on it (TfPreviewExplorer and the three
// after it).

#include <QSortFilterProxyModel>
#include <QStringList>
#include <QWidget>
#include <functional>

class QAbstractItemView;
class QAction;
class QActionGroup;
class QFileSystemModel;
class QItemSelectionModel;
class QListView;
class QSplitter;
class QStackedWidget;
class QTabWidget;
class QToolBar;
class QTreeView;
class TFolderTree;

// The entries a folder shows: every folder, and the files the extension list lets through;
// folders first, then by name. Its column headers are the language's.
class TExplorerFilter : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    TExplorerFilter(QStringList extensions, QObject *parent);
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role) override;

protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    QStringList m_extensions;
    QMap<int, QVariant> m_headers;
};

class TfSimpleExplorer : public QWidget
{
    Q_OBJECT
public:
    enum eViewStyle
    {
        evsIcons,
        evsSmallIcons,
        evsList,
        evsDetails
    };

    // The name is the form's object name and its language section.
    TfSimpleExplorer(const char *name, QStringList extensions, QWidget *parent = nullptr);

    // The list shows the folder's entries at once; the tree moves to it as soon as its own model
    // holds the way there.
    void SetFolder(const QString &folder);
    QString Folder() const { return m_folder; }
    void SetViewStyle(eViewStyle style);
    // The page the owner docks its settings panel into; it has a layout, empty at first.
    QWidget *SettingsPage() const { return m_settingsPage; }
    // Translates the form with its section; an explorer with colour boxes names their colours anew.
    virtual void ApplyLanguage();

    // Raised when what the explorer offers as the source changes; the explorer is the sender.
    std::function<void(QObject *sender)> OnFileChange;

protected:
    // The list's current entry became this file.
    virtual void FileChosen(const QString &path) = 0;

    void RaiseFileChange();
    void showEvent(QShowEvent *event) override;
    QTabWidget *Pages() const { return m_pages; }
    QToolBar *ToolBar() const { return m_toolBar; }
    // Holds the list and, for the explorers with a preview, the preview beside or below it.
    QSplitter *ListSplitter() const { return m_listSplitter; }
    QItemSelectionModel *Selection() const;
    QAbstractItemView *ActiveView() const;
    // The entries of the shown folder, in list order.
    QModelIndexList Entries() const;
    bool IsFolder(const QModelIndex &entry) const;
    QString PathOf(const QModelIndex &entry) const;
    // Single or extended selection in every view style.
    void SetExtendedSelection(bool extended);
    // While set, selection changes are not looked at (select all).
    bool m_ignoreSelection = false;

private:
    QAction *AddViewAction(const char *name, const char *icon, eViewStyle style);
    void ShowFolder(const QString &folder);
    void SelectTreeFolder();
    // After a change of the tree's model or current row: marks the folder shown where the current
    // row has left it, and brings the marked folder back into view where it was in view.
    void FollowTreeChange();
    bool MarkInView() const;
    // Scrolls the tree so that the folder's name shows whole where it can.
    void RevealInTree(const QModelIndex &folder);
    void ListSelectionChanged();
    void ListDoubleClicked(const QModelIndex &entry);
    void RefreshList();

    QStringList m_extensions;
    QString m_folder;
    // Given to SetFolder and not yet found in the tree.
    QString m_treeFolder;
    QString m_lastChosen;
    eViewStyle m_viewStyle = evsList;
    bool m_treePlaced = false;
    bool m_treeChangeQueued = false;
    bool m_markWasInView = false;
    QFileSystemModel *m_folders;
    QFileSystemModel *m_files;
    TExplorerFilter *m_filter;
    QTabWidget *m_pages;
    QWidget *m_explorerPage;
    QWidget *m_settingsPage;
    QToolBar *m_toolBar;
    QActionGroup *m_viewGroup;
    QSplitter *m_folderSplitter;
    QSplitter *m_listSplitter;
    TFolderTree *m_tree;
    QStackedWidget *m_views;
    QListView *m_list;
    QTreeView *m_details;
};

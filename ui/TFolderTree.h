#pragma once
// The folder tree of the explorers. Its current row moves as folders beside it are made or
// removed; only a move that the operator makes, with a click or a key, is told.

#include <QTreeView>

class TFolderTree : public QTreeView
{
    Q_OBJECT
public:
    using QTreeView::QTreeView;

signals:
    void OperatorMoved(const QModelIndex &folder);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Runs the view's own handling of an input event and tells where it moved the current row.
    template <typename THandling> void TellMove(THandling handling);
};

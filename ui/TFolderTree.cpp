/*
 * Reports OperatorMoved whenever a mouse press, mouse drag or key press moves the current index of
 * the tree to a different valid item.
 */
#include "ui/TFolderTree.h"

#include <QPersistentModelIndex>

template <typename THandling> void TFolderTree::TellMove(THandling handling)
{
    // A persistent index survives model changes made by the handler, so the comparison still holds
    // afterwards.
    const QPersistentModelIndex before = currentIndex();
    handling();
    if (currentIndex().isValid() && currentIndex() != before)
        emit OperatorMoved(currentIndex());
}

void TFolderTree::mousePressEvent(QMouseEvent *event)
{
    TellMove([this, event] { QTreeView::mousePressEvent(event); });
}

void TFolderTree::mouseMoveEvent(QMouseEvent *event)
{
    TellMove([this, event] { QTreeView::mouseMoveEvent(event); });
}

void TFolderTree::keyPressEvent(QKeyEvent *event)
{
    TellMove([this, event] { QTreeView::keyPressEvent(event); });
}

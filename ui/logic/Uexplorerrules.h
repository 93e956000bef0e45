#pragma once
// What the file explorers list and how their previews place a picture.

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

// Folders are always listed; a file when the extension list (lower case, with the leading point)
// is empty or holds the file's extension written in lower case.
bool ExplorerListsEntry(bool isFolder, const QString &fileName, const QStringList &extensions);

// The picture scaled to fit the area with its proportions kept, centred in it; empty when either
// size is empty.
QRect FitPictureRect(QSize picture, QSize area);

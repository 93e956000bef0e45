#pragma once
// The save and open dialogs for the program's own data files: a new dialog each time, starting
// in the documents folder, named "SaveDialog" or "OpenDialog" as a child of its parent.

#include <QString>

class QWidget;

// The file chosen, or an empty text when cancelled. filter is in the language files' form
// ("Caption|*.ext"); a save dialog asks before overwriting and adds the suffix to a bare name.
QString ChooseDataFile(QWidget *parent, bool save, const QString &suffix, const QString &filter,
                       const QString &title = QString());

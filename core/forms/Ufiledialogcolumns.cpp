#include "core/forms/Ufiledialogcolumns.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>

int ExecFileDialog(QFileDialog &dialog)
{
    // The titles follow the language of the moment, so a dialog kept between uses is fitted
    // each time it shows. The first column, the names, is the widest by far: it gives up what
    // the others gain, so that the list keeps the width the dialog gives it.
    for (QHeaderView *header : dialog.findChildren<QHeaderView *>()) {
        if (header->orientation() != Qt::Horizontal || header->count() == 0)
            continue;
        int gained = 0;
        for (int section = 1; section < header->count(); ++section) {
            const int size = header->sectionSize(section);
            const int fitted = std::max(size, header->sectionSizeHint(section));
            gained += fitted - size;
            header->resizeSection(section, fitted);
        }
        header->resizeSection(0, std::max(header->sectionSize(0) - gained, header->sectionSizeHint(0)));
    }
    // The name the line holds when the dialog opens (the one chosen before, or one the caller
    // offers) is selected, so that what the operator types takes its place.
    QTimer::singleShot(0, &dialog, [&dialog] {
        if (auto *name = qobject_cast<QLineEdit *>(dialog.focusWidget()))
            name->selectAll();
    });
    return dialog.exec();
}

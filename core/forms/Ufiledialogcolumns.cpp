#include "core/forms/Ufiledialogcolumns.h"

#include <QFileDialog>
#include <QHeaderView>
#include <algorithm>

int ExecFileDialog(QFileDialog &dialog)
{
    // The titles follow the language of the moment, so a dialog kept between uses is fitted
    // each time it shows.
    for (QHeaderView *header : dialog.findChildren<QHeaderView *>()) {
        if (header->orientation() != Qt::Horizontal)
            continue;
        for (int section = 0; section < header->count(); ++section)
            header->resizeSection(section, std::max(header->sectionSize(section), header->sectionSizeHint(section)));
    }
    return dialog.exec();
}

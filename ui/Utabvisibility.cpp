/*
 * Changes a page's tab only when its visibility really differs; a page that is not in the tab
 * widget is ignored.
 */
#include "ui/Utabvisibility.h"

#include <QTabWidget>

void SetTabShown(QTabWidget *tabs, QWidget *page, bool shown)
{
    const int index = tabs->indexOf(page);
    if (index >= 0 && tabs->isTabVisible(index) != shown)
        tabs->setTabVisible(index, shown);
}

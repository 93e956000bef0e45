#include "core/forms/Uwindowtitle.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <algorithm>

namespace {
// The window manager's icon left of the caption, its three buttons right of it and the margins.
constexpr int TitleBarButtons = 120;
} // namespace

int TitleBarWidth(const QWidget *window)
{
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(window->windowTitle()) + TitleBarButtons;
}

void FitWidthToTitle(QWidget *window)
{
    window->setMinimumWidth(std::max(window->minimumWidth(), TitleBarWidth(window)));
}

void FitWidthToTitle(QMessageBox *box)
{
    auto *grid = qobject_cast<QGridLayout *>(box->layout());
    if (!grid)
        return;
    const QMargins margins = grid->contentsMargins();
    const int room = TitleBarWidth(box) - margins.left() - margins.right();
    grid->addItem(new QSpacerItem(room, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

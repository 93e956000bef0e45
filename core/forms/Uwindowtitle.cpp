#include "core/forms/Uwindowtitle.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFontMetrics>
#include <QGridLayout>
#include <QSpacerItem>
#include <QWidget>

namespace {
// The window manager's icon and its three buttons, with their margins. Many managers centre the
// caption in the bar: it needs as much room on either side.
constexpr int TitleBarButtons = 160;
} // namespace

int TitleBarWidth(const QWidget *window)
{
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(window->windowTitle()) + TitleBarButtons;
}

void FitWidthToTitle(QWidget *window)
{
    // Message boxes and input dialogs take their size from their layout as they show, and an
    // input dialog builds its layout when it is first measured: the layout is given the room.
    window->minimumSizeHint();
    QLayout *layout = window->layout();
    if (!layout) {
        window->setMinimumWidth(TitleBarWidth(window));
        return;
    }
    const QMargins margins = layout->contentsMargins();
    auto *room = new QSpacerItem(TitleBarWidth(window) - margins.left() - margins.right(), 0,
                                 QSizePolicy::Minimum, QSizePolicy::Fixed);
    if (auto *grid = qobject_cast<QGridLayout *>(layout))
        grid->addItem(room, grid->rowCount(), 0, 1, grid->columnCount());
    else
        layout->addItem(room);
}

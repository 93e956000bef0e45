#include "ui/TPageStack.h"

#include <QLayout>

// A switch of pages shows one and hides the other, which lays the window around out again.
TPageStack::TPageStack(QWidget *parent) : QStackedWidget(parent) {}

const QWidget *TPageStack::MeasuredPage() const
{
    // A height that follows the width is asked of every page: the plain stack answers that.
    if (layout() && layout()->hasHeightForWidth())
        return nullptr;
    return currentWidget();
}

QSize TPageStack::Margins() const
{
    const QMargins m = contentsMargins();
    return {m.left() + m.right(), m.top() + m.bottom()};
}

QSize TPageStack::sizeHint() const
{
    const QWidget *page = MeasuredPage();
    if (!page)
        return QStackedWidget::sizeHint();
    QSize hint = page->sizeHint();
    const QSizePolicy policy = page->sizePolicy();
    if (policy.horizontalPolicy() == QSizePolicy::Ignored)
        hint.setWidth(0);
    if (policy.verticalPolicy() == QSizePolicy::Ignored)
        hint.setHeight(0);
    return hint.expandedTo(QSize(0, 0)) + Margins();
}

QSize TPageStack::minimumSizeHint() const
{
    const QWidget *page = MeasuredPage();
    if (!page)
        return QStackedWidget::minimumSizeHint();
    // The smallest size a layout gives a widget: its minimum hint where it may shrink, else its
    // hint; within its maximum; its own minimum where one is set.
    const QSize hint = page->sizeHint(), least = page->minimumSizeHint();
    const QSizePolicy policy = page->sizePolicy();
    auto side = [](QSizePolicy::Policy p, int hinted, int leastHinted) {
        if (p == QSizePolicy::Ignored)
            return 0;
        return (p & QSizePolicy::ShrinkFlag) ? leastHinted : std::max(hinted, leastHinted);
    };
    QSize size(side(policy.horizontalPolicy(), hint.width(), least.width()),
               side(policy.verticalPolicy(), hint.height(), least.height()));
    size = size.boundedTo(page->maximumSize());
    if (page->minimumWidth() > 0)
        size.setWidth(page->minimumWidth());
    if (page->minimumHeight() > 0)
        size.setHeight(page->minimumHeight());
    return size.expandedTo(QSize(0, 0)) + Margins();
}

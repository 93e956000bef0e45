// A page control sized by the page it shows.

#include "ui/TPageStack.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
// Checks that TPageStack reports the size hints of the page it shows alone, where a plain
// QStackedWidget takes all its pages into account, and that a window around it follows each
// switch. Page builds an unparented page whose label's minimum size sets the page's least size
// through its layout; the stack that adds it becomes its parent.
QWidget *Page(QSize least, QSizePolicy::Policy policy = QSizePolicy::Preferred)
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *content = new QLabel(QStringLiteral("page"));
    content->setMinimumSize(least);
    layout->addWidget(content);
    page->setSizePolicy(policy, policy);
    return page;
}
} // namespace

TEST(PageStackTest, ThePageShownHasThePlainStacksSizes)
{
    // Each page alone in a plain stack tells what the stack must answer while it is shown.
    for (QSizePolicy::Policy policy : {QSizePolicy::Preferred, QSizePolicy::Fixed, QSizePolicy::Minimum,
                                       QSizePolicy::Expanding, QSizePolicy::Ignored}) {
        // Both stacks get the same first page, then only TPageStack gets a larger 400 by 300 page
        // it does not show. Its hints must still match the plain stack's, for each size policy,
        // with and without a minimum set on the page itself.
        for (bool ownMinimum : {false, true}) {
            QStackedWidget plain;
            TPageStack pages(nullptr);
            for (QStackedWidget *stack :
                 {static_cast<QStackedWidget *>(&plain), static_cast<QStackedWidget *>(&pages)}) {
                QWidget *page = Page({120, 40}, policy);
                if (ownMinimum)
                    page->setMinimumSize(150, 20);
                stack->addWidget(page);
            }
            pages.addWidget(Page({400, 300}));
            EXPECT_EQ(pages.sizeHint(), plain.sizeHint()) << int(policy) << ownMinimum;
            EXPECT_EQ(pages.minimumSizeHint(), plain.minimumSizeHint()) << int(policy) << ownMinimum;
        }
    }
}

TEST(PageStackTest, TheWindowAroundTakesTheSizeOfThePageShownAfterEachSwitch)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *pages = new TPageStack(&window);
    layout->addWidget(pages);
    QWidget *small = Page({40, 30});
    QWidget *large = Page({200, 300});
    pages->addWidget(small);
    pages->addWidget(large);
    // Showing the window and processing events lets the layouts settle before the hints are read.
    window.show();
    QApplication::processEvents();
    const QSize least = window.minimumSizeHint();
    EXPECT_LT(least.height(), 300) << "the page not shown does not count";

    pages->setCurrentWidget(large);
    QApplication::processEvents();
    EXPECT_GE(window.minimumSizeHint().height(), 300);
    EXPECT_GE(window.height(), 300) << "the window grows to hold the page shown";

    pages->setCurrentWidget(small);
    QApplication::processEvents();
    // Switching back must return the minimum exactly to the small page's value rather than keep
    // the large one's.
    EXPECT_EQ(window.minimumSizeHint(), least);
}

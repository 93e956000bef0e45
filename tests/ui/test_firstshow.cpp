// Panels made when their page is first shown.

#include "ui/Ufirstshow.h"

#include <QTabWidget>
#include <QWidget>
#include <gtest/gtest.h>

TEST(FirstShowTest, TheCallRunsOnceWhenThePageFirstShowsAndWhatItMakesShowsWithIt)
{
    QTabWidget tabs;
    auto *first = new QWidget;
    auto *later = new QWidget;
    tabs.addTab(first, QStringLiteral("1"));
    tabs.addTab(later, QStringLiteral("2"));
    int calls = 0;
    QWidget *made = nullptr;
    // The callback builds a child inside the page and shows it, so the test can check that the
    // call count and the child's visibility both follow the page's first show.
    CallOnFirstShow(later, [&] {
        ++calls;
        made = new QWidget(later);
        made->show();
    });
    tabs.show();
    EXPECT_EQ(calls, 0) << "a tab not opened is not shown";

    tabs.setCurrentWidget(later);
    ASSERT_EQ(calls, 1);
    EXPECT_TRUE(made->isVisible());
    // Reopening the tab, then hiding and showing the window, shows the page again each time; the
    // count staying at one means the call runs only on the first show.
    tabs.setCurrentWidget(first);
    tabs.setCurrentWidget(later);
    tabs.hide();
    tabs.show();
    EXPECT_EQ(calls, 1);
}

// The program's style gives every standard icon as the style under it does.

#include "ui/TProgramStyle.h"

#include <QApplication>
#include <QStyleFactory>
#include <QStyleOption>
#include <gtest/gtest.h>
#include <memory>

namespace {
void ExpectSameIcon(const QIcon &expected, const QIcon &shown, const char *what)
{
    ASSERT_FALSE(expected.availableSizes().isEmpty()) << what;
    EXPECT_EQ(shown.availableSizes(), expected.availableSizes()) << what;
    // The sizes of the pictures and the ones between them, as the buttons ask for them.
    for (const int side : {5, 8, 10, 12, 16, 20, 24, 32, 48}) {
        const QSize size(side, side);
        EXPECT_EQ(shown.pixmap(size).toImage(), expected.pixmap(size).toImage()) << what << " at " << side;
        EXPECT_EQ(shown.pixmap(size, QIcon::Disabled).toImage(),
                  expected.pixmap(size, QIcon::Disabled).toImage())
            << what << " disabled at " << side;
    }
}
} // namespace

TEST(ProgramStyle, StandardIconsEqualThoseOfTheStyleBelow)
{
    // Fusion, whose chevrons the build took ahead, and another style, which keeps its own.
    for (const QString &key : {QStringLiteral("fusion"), QStringLiteral("windows")}) {
        const std::unique_ptr<QStyle> base(QStyleFactory::create(key));
        ASSERT_TRUE(base) << key.toStdString();
        TProgramStyle style(key);
        for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            QStyleOption option;
            option.direction = direction;
            for (const QStyle::StandardPixmap icon :
                 {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton,
                  QStyle::SP_MessageBoxQuestion}) {
                ExpectSameIcon(base->standardIcon(icon, &option), style.standardIcon(icon, &option),
                               "with option");
                // Without an option the application's direction counts.
                QApplication::setLayoutDirection(direction);
                ExpectSameIcon(base->standardIcon(icon), style.standardIcon(icon), "without option");
                QApplication::setLayoutDirection(Qt::LeftToRight);
            }
        }
    }
}

TEST(ProgramStyle, IsTheApplicationsStyleOnceAndOnlyOnce)
{
    UseProgramStyle();
    QStyle *first = QApplication::style();
    EXPECT_NE(qobject_cast<TProgramStyle *>(first), nullptr);
    UseProgramStyle();
    EXPECT_EQ(QApplication::style(), first);
}

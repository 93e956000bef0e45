#include "tests/support/TTempHome.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
#ifdef PX5_TEST_SCREENS
    // A test program may name the screens it is written for.
    const QByteArray platform = "offscreen:configfile=" PX5_TEST_SCREENS;
#else
    const QByteArray platform = "offscreen";
#endif
    // Screenshot runs (PX5_SCREENSHOTS set, under xvfb-run) keep the platform they are given.
    if (qEnvironmentVariableIsEmpty("PX5_SCREENSHOTS"))
        qputenv("QT_QPA_PLATFORM", platform);
    // A data module made by any test keeps its settings in a home of its own, never the real one.
    TTempHome home;
    QApplication app(argc, argv);
    QApplication::setApplicationName("TVX Pixmere 5");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

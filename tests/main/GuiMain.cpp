// Test entry point for the widget suites: a widget application on the
// offscreen platform unless the caller chose another.
#include <QApplication>
#include <gtest/gtest.h>

#include "mock/TestEnvironment.h"

int main(int argc, char** argv)
{
    TestEnvironment::isolateHome();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The web engine refuses to start as root inside its sandbox; only the
    // tests turn it off (ctest's ENVIRONMENT cannot carry a second variable
    // through gtest_discover_tests).
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

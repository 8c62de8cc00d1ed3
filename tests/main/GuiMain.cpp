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
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

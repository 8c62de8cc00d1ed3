// Test entry point for suites that need no display: a core application
// object so that timers, processes and translations work.
#include <QCoreApplication>
#include <gtest/gtest.h>

#include "mock/TestEnvironment.h"

int main(int argc, char** argv)
{
    TestEnvironment::isolateHome();
    TestEnvironment::useBundleXmpReader();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

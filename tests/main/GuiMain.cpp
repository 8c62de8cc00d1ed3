// Test entry point for the widget suites: a widget application on the
// offscreen platform unless the caller chose another.
#include <QApplication>
#include <gtest/gtest.h>

#include "mock/TestChangeLogOrigin.h"
#include "mock/TestEnvironment.h"
#include "shell/MainMenuBar.h"

#if defined(__SANITIZE_ADDRESS__)
// The web engine (Chromium inside Qt WebEngine, not built with the
// sanitizer) frees some of its own objects through a base type of another
// size when a page is torn down; AddressSanitizer sees that through its
// operator delete. That check is left to the engine's makers; every other
// check stays on, and ASAN_OPTIONS still overrides this.
extern "C" const char* __asan_default_options() {
    return "new_delete_type_mismatch=0";
}
#endif

int main(int argc, char** argv) {
    TestEnvironment::isolateHome();
    TestEnvironment::useBundleXmpReader();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The web engine refuses to start as root inside its sandbox; only the
    // tests turn it off (ctest's ENVIRONMENT cannot carry a second variable
    // through gtest_discover_tests). A caller that sets the variable, even
    // empty, keeps its own choice: the root case of the change log runs so.
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
    // The test programs lie outside the bundle; its change-log viewer
    // module is loaded from there.
    ChangeLogOrigin::install(&TestChangeLogOrigin::shared());
    QApplication app(argc, argv);
    // The windows show the program's menu bar, as after start-up.
    WindowMenuBar::install(&TheMainMenuBar());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

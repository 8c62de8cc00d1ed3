// On a desktop without a system tray a start without documents shows the
// Preferences window, so that the user has something to act on, and the
// program ends once that window is closed; a run under way ends it instead.
#include <QSystemTrayIcon>

#include "ShellFixture.h"
#include "shell/WindowWithoutTray.h"
#include "windows/preferences/PreferencesWindow.h"

namespace {

class WindowWithoutTrayTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        if (QSystemTrayIcon::isSystemTrayAvailable())
            GTEST_SKIP() << "this desktop has a tray";
    }
    void TearDown() override {
        ThePreferencesWindow()->hide();
        ShellTest::TearDown();
    }
};

TEST_F(WindowWithoutTrayTest, AStartWithoutDocumentsShowsPreferencesAndEndsWithIt) {
    ASSERT_TRUE(WindowWithoutTray::offer(*app));
    PreferencesWindow* preferences = ThePreferencesWindow();
    ASSERT_TRUE(waitUntil([&] { return preferences->isVisible(); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(host.quitCodes.isEmpty()) << "nothing ends while the window is up";

    preferences->close();
    ASSERT_TRUE(waitUntil([&] { return !host.quitCodes.isEmpty(); }));
    EXPECT_EQ(host.quitCodes, QList<int>{0});
}

TEST_F(WindowWithoutTrayTest, ARunUnderWayEndsTheProgramNotTheWindow) {
    app->countDrop = 1;
    EXPECT_FALSE(WindowWithoutTray::offer(*app)) << "documents came: no window in their place";

    app->countDrop = 0;
    ASSERT_TRUE(WindowWithoutTray::offer(*app));
    PreferencesWindow* preferences = ThePreferencesWindow();
    ASSERT_TRUE(waitUntil([&] { return preferences->isVisible(); }));
    app->countDrop = 1; // a hand-off started a run
    preferences->close();
    ASSERT_TRUE(waitUntil([&] { return !preferences->isVisible(); }));
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_TRUE(host.quitCodes.isEmpty()) << "the run's own end ends the program";
}

} // namespace

// The menu bar in the program's own windows: where each window shows it,
// what it holds, that the controls keep their places below it, and that its
// shortcuts reach the window.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <functional>

#include "gui/shell/ShellFixture.h"
#include "mock/TestChangeLogOrigin.h"
#include "shell/MainMenuBar.h"
#include "windows/changelog/ChangeLogWindow.h"
#include "windows/chooser/InfoWindow.h"
#include "windows/preferences/PreferencesWindow.h"

namespace {

class WindowMenuBarTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The change log asks nothing of the maker's site here.
        TestChangeLogOrigin::shared().siteUrl = QUrl(QStringLiteral("http://127.0.0.1:9"));
    }
    // Holding each window in a `QPointer` lets a window already deleted along with an earlier one
    // turn null, and deleting a null pointer does nothing.
    void TearDown() override {
        // Collected first: deleting a window also deletes the pop-ups it owns.
        QList<QPointer<QWidget>> windows;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<PreferencesWindow*>(widget) ||
                qobject_cast<ChangeLogWindow*>(widget) || qobject_cast<InfoWindow*>(widget))
                windows.append(widget);
        }
        for (const QPointer<QWidget>& window : windows)
            delete window.data();
        TestChangeLogOrigin::shared().siteUrl.reset();
        ShellTest::TearDown();
    }

    static QMenuBar* barOf(QWidget* window) {
        // Only a direct child counts, so a bar nested deeper in the window is not taken for the
        // window's own.
        return window->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
    }

    static void keep(QWidget* window, const QString& name) {
        // Screenshots are saved only when `TAVI_SHOT_DIR` is set; otherwise nothing is written.
        const QString dir = qEnvironmentVariable("TAVI_SHOT_DIR");
        if (!dir.isEmpty())
            window->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
};

// `open` returns a shown window. `frame` is the control's geometry inside its parent, so it stays
// the same whether or not a bar sits above.
struct WindowCase {
    const char* name;
    std::function<QWidget*()> open;
    // A control, and where it sits in the area below the bar.
    std::function<QWidget*(QWidget*)> control;
    QRect frame;
};

// For each window the bar spans the full width at the top, and each control keeps its own frame
// but sits lower in the window by the bar's height. With a bar of height h, the chooser's button
// at (370, 12) maps to (370, 12 + h).
TEST_F(WindowMenuBarTest, EachWindowShowsTheBarAboveItsControls) {
    const WindowCase cases[] = {
        {"chooser",
         [] {
             auto* window = new InfoWindow;
             window->show();
             return window;
         },
         [](QWidget* w) -> QWidget* { return static_cast<InfoWindow*>(w)->MoreButton(); },
         QRect(370, 12, 70, 20)},
        {"preferences", [] { return ThePreferencesWindow(); },
         [](QWidget* w) -> QWidget* {
             return static_cast<PreferencesWindow*>(w)->CheckBoxNotEPSCompatible();
         },
         QRect(26, 167, 509, 20)},
        {"changelog", [] { return TheChangeLogWindow(); },
         [](QWidget* w) -> QWidget* { return static_cast<ChangeLogWindow*>(w)->HTMLViewer1(); },
         QRect(0, 0, 600, 400)},
    };
    const QStringList titles = {QStringLiteral("File"), QStringLiteral("Edit"),
                                QStringLiteral("Window"), QStringLiteral("Help")};
    for (const WindowCase& c : cases) {
        QWidget* window = c.open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window)) << c.name;
        QMenuBar* bar = barOf(window);
        ASSERT_NE(bar, nullptr) << c.name;
        EXPECT_TRUE(bar->isVisible()) << c.name;
        QStringList shown;
        for (QAction* action : bar->actions()) {
            shown.append(action->text());
            // The same menus as everywhere, so their items' state is shared.
            EXPECT_TRUE(TheMainMenuBar().menus().contains(action->menu())) << c.name;
        }
        EXPECT_EQ(shown, titles) << c.name;

        const int height = MainMenuBar::barHeight(window);
        EXPECT_GT(height, 0) << c.name;
        EXPECT_EQ(bar->geometry(), QRect(0, 0, window->width(), height)) << c.name;
        QWidget* control = c.control(window);
        EXPECT_EQ(control->geometry(), c.frame) << c.name;
        EXPECT_EQ(control->mapTo(window, QPoint(0, 0)), c.frame.topLeft() + QPoint(0, height))
            << c.name;
        keep(window, QStringLiteral("menubar-%1").arg(QLatin1String(c.name)));
    }
}

// The window is never shown; `TearDown` still deletes it because it is a top-level widget.
TEST_F(WindowMenuBarTest, ChooserReachesTheItemsOfItsBarByName) {
    auto* window = new InfoWindow;
    const auto* bar = window->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    const QList<QAction*> menus = bar->actions();
    for (QAction* menu :
         {window->FileMenu(), window->EditMenu(), window->WindowMenu(), window->HelpMenu()})
        EXPECT_TRUE(menus.contains(menu));
    EXPECT_EQ(window->FileQuit()->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
    EXPECT_EQ(window->AppPreferences()->shortcut(), QKeySequence(QStringLiteral("Ctrl+,")));
    EXPECT_TRUE(window->UntitledSeparator0()->isSeparator());
    EXPECT_EQ(window->HelpChangeLog()->text(), QStringLiteral("Change Log"));
}

TEST_F(WindowMenuBarTest, ShortcutsWorkFromTheWindows) {
    // The menu handlers must be in place before the key presses, or the shortcuts would reach no
    // handler.
    app->_ApplicationAddMenuHandlers();
    app->Event_MenuBarSelected(); // no chooser window: Preferences is on

    // Command-comma in the change log opens the preferences.
    ChangeLogWindow* changeLog = TheChangeLogWindow();
    changeLog->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(changeLog));
    QTest::keyClick(changeLog, Qt::Key_Comma, Qt::ControlModifier);
    // The shortcut gives no pointer back, so the new Preferences window is found among the
    // top-level widgets. A `QPointer` is used so that if Command-W deletes the window, the pointer
    // turns null instead of dangling.
    QPointer<PreferencesWindow> preferences;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<PreferencesWindow*>(widget))
            preferences = window;
    }
    ASSERT_TRUE(preferences);

    // Command-W closes the window that has it.
    preferences->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(preferences));
    QTest::keyClick(preferences, Qt::Key_W, Qt::ControlModifier);
    // Either outcome passes: the window deleted, or only hidden.
    EXPECT_TRUE(!preferences || !preferences->isVisible());
    // Command-W acts only on the active window, so the change log stays open.
    EXPECT_TRUE(changeLog->isVisible());
}

} // namespace

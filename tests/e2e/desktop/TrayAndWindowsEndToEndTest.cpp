// The real program on a desktop with a window manager, with and without a
// system tray, driven the way a person would, with the mouse and the
// keyboard (xdotool): the tray and the windows it opens keep working for a
// chooser window's whole life, however many sheets come and go over it; the
// change log opened from a chooser window can be used and closed, and its
// Edit menu and the details sheet's list reach the desktop's clipboard from
// the keyboard; without a tray a start without documents shows the
// Preferences window and ends with it.
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QMenuBar>

#include "e2e/shell/EndToEndFixture.h"
#include "e2e/shell/XDesktop.h"
#include "shell/MainMenuBar.h"

namespace {

const QString kChooserTitle = QStringLiteral("Tavi Ai - Notification");
const QString kPreferencesTitle = QStringLiteral("Tavi Ai - Preferences");
const QString kChangeLogTitle = QStringLiteral("Change Log");

class DesktopEndToEnd : public ShellEndToEnd {
protected:
    explicit DesktopEndToEnd(int parts = XServer::WindowManager | XServer::Tray) : x(parts) {}

    void SetUp() override {
        ShellEndToEnd::SetUp();
        if (!x.hasXdotool())
            GTEST_SKIP() << "xdotool is not installed";
        if (x.display().isEmpty())
            GTEST_SKIP() << "no X server with openbox (and trayer) could be started";
        // The program's menu bar as this (offscreen) process lays it out with
        // the same fonts and style: where its titles sit in a window.
        m_bar.reset(TheMainMenuBar().createMenuBar());
        m_bar->resize(460, m_bar->sizeHint().height());
    }

    std::unique_ptr<QProcess> startOnDesktop(const QStringList& documents) {
        QProcessEnvironment env = environment();
        env.remove(QStringLiteral("TAVI_AI_TEST_AUTOCLOSE")); // nobody but the test answers
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), x.display());
        env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        env.remove(QStringLiteral("LANGUAGE"));
        env.remove(QStringLiteral("LC_ALL"));
        // The web viewer runs as root only with its sandbox off, which the
        // program never does itself.
        env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
        env.insert(QStringLiteral("TAVI_AI_TEST_PLACES"), QStringLiteral("1"));
        return startProcess(program(), documents, env);
    }

    int barHeight() const { return m_bar->height(); }

    // The middle of a menu's title in a window's bar.
    QPoint menuTitle(const QRect& window, const char* menuName) const {
        QAction* menu = TheMainMenuBar().item(QLatin1String(menuName));
        return window.topLeft() + m_bar->actionGeometry(menu).center();
    }

    // Opens the details sheet from the chooser window; the sheet's window.
    QString openTheSheet(qint64 pid, const QString& chooser) {
        const QStringList before = x.windowsOf(pid);
        const QRect frame = x.geometry(chooser);
        QString sheet;
        const auto sheetShown = [&] {
            for (const QString& window : x.windowsOf(pid)) {
                if (!before.contains(window) && x.geometry(window).width() >= 550)
                    sheet = window;
            }
            return !sheet.isEmpty();
        };
        // A window that has only just appeared may not take a click yet:
        // the click is repeated until the sheet is there (once it is, the
        // chooser takes no more clicks).
        XDesktop::waitFor([&] { return frame.contains(place("MoreButton")); });
        for (int attempt = 0; attempt < 10 && sheet.isEmpty(); ++attempt) {
            x.click(place("MoreButton").center());
            XDesktop::waitFor(sheetShown, 3000);
        }
        return sheet;
    }

    // Opens the details sheet from the chooser window and closes it again
    // with its Close button.
    void openAndCloseTheSheet(qint64 pid, const QString& chooser) {
        const QString sheet = openTheSheet(pid, chooser);
        ASSERT_FALSE(sheet.isEmpty()) << "the sheet did not open";
        const QRect sheetFrame = x.geometry(sheet);
        x.click(sheetFrame.topLeft() + QPoint(444 + 40, 382 + 10)); // Close
        ASSERT_TRUE(XDesktop::waitFor([&] { return !x.windowsOf(pid).contains(sheet); }))
            << "the sheet did not close";
    }

    // Opens a window's Edit menu from the keyboard (Alt gives the menu bar
    // the keyboard, Right walks to Edit, Down opens it); whether it opened.
    bool openEditMenuByKeyboard(qint64 pid) {
        const QStringList before = x.windowsOf(pid);
        x.keys({QStringLiteral("alt")});
        x.keys({QStringLiteral("Right"), QStringLiteral("Down")});
        return XDesktop::waitFor([&] {
            for (const QString& window : x.windowsOf(pid))
                if (!before.contains(window) && x.geometry(window).height() > 60)
                    return true;
            return false;
        });
    }

    // Opens the tray's menu and chooses its one item; the Preferences window.
    QString preferencesFromTheTray(qint64 pid) {
        const QStringList before = x.windowsOf(pid);
        QString menu;
        // The menu pops up at the tray, at the top of the screen; a click
        // that came too early for the tray is repeated.
        const auto menuShown = [&] {
            for (const QString& window : x.windowsOf(pid)) {
                if (!before.contains(window) && x.geometry(window).top() < 100)
                    menu = window;
            }
            return !menu.isEmpty();
        };
        for (int attempt = 0; attempt < 5 && menu.isEmpty(); ++attempt) {
            x.click(x.trayIcon(), 3);
            XDesktop::waitFor(menuShown, 3000);
        }
        if (menu.isEmpty())
            return {};
        x.shot(QStringLiteral("tray-menu"));
        x.click(x.geometry(menu).center());
        return x.waitForWindow(pid, kPreferencesTitle);
    }

    QJsonObject savedSettings() const {
        QFile file(path("data") + QStringLiteral("/Tavi Ai/Tavi Ai.pref"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    XDesktop x;
    std::unique_ptr<QMenuBar> m_bar;
};

class DesktopWithoutTrayEndToEnd : public DesktopEndToEnd {
protected:
    DesktopWithoutTrayEndToEnd() : DesktopEndToEnd(XServer::WindowManager) {}
};

TEST_F(DesktopEndToEnd, TheTrayAndItsWindowsKeepWorkingAfterSheetsOverTheChooser) {
    auto run = startOnDesktop({plainDocument(QStringLiteral("plain.pdf"))});
    const qint64 pid = run->processId();
    const QString chooser = x.waitForWindow(pid, kChooserTitle);
    ASSERT_FALSE(chooser.isEmpty()) << "no chooser window";
    x.shot(QStringLiteral("chooser"));

    for (int round = 0; round < 3; ++round)
        ASSERT_NO_FATAL_FAILURE(openAndCloseTheSheet(pid, chooser));

    // The tray's menu opens, and its Preferences window takes clicks.
    const QString preferences = preferencesFromTheTray(pid);
    ASSERT_FALSE(preferences.isEmpty()) << "the tray's menu did not open";
    const QRect prefsFrame = x.geometry(preferences);
    x.click(prefsFrame.topLeft() + QPoint(26 + 8, barHeight() + 200 + 10)); // the time limit
    x.shot(QStringLiteral("preferences-over-chooser"));
    // A sheet in between: the open Preferences window goes on taking clicks.
    ASSERT_NO_FATAL_FAILURE(openAndCloseTheSheet(pid, chooser));
    x.click(prefsFrame.topLeft() + QPoint(40 + 8, barHeight() + 81 + 9)); // the second condition

    // A click on the tray brings back the minimised chooser window.
    x.xdotool({QStringLiteral("windowminimize"), QStringLiteral("--sync"), chooser});
    ASSERT_TRUE(XDesktop::waitFor([&] { return !x.isViewable(chooser) && x.isIconic(chooser); }));
    x.click(x.trayIcon(), 1);
    EXPECT_TRUE(XDesktop::waitFor([&] { return x.isViewable(chooser); }))
        << "the tray's click did not bring the chooser back";

    // Cancelling the chooser ends the run, which saves what the Preferences
    // window took.
    x.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), chooser});
    x.xdotool(
        {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("Escape")});
    ASSERT_TRUE(run->waitForFinished(120000));
    EXPECT_EQ(run->exitCode(), 0);
    const QJsonObject saved = savedSettings();
    EXPECT_EQ(saved.value(QStringLiteral("UseTimeLimit")), QJsonValue(false))
        << "the Preferences window did not take the first click";
    EXPECT_EQ(saved.value(QStringLiteral("ConditionsForOpeningAiFile")), QJsonValue(1))
        << "the Preferences window did not take the click after the sheet";
}

TEST_F(DesktopEndToEnd, TheChangeLogFromAChooserCanBeUsedAndClosed) {
    auto run = startOnDesktop({plainDocument(QStringLiteral("plain.pdf"))});
    const qint64 pid = run->processId();
    const QString chooser = x.waitForWindow(pid, kChooserTitle);
    ASSERT_FALSE(chooser.isEmpty()) << "no chooser window";
    ASSERT_NO_FATAL_FAILURE(openAndCloseTheSheet(pid, chooser));

    // Help › Change Log from the chooser's menu bar.
    x.click(menuTitle(x.geometry(chooser), "HelpMenu"));
    x.xdotool({QStringLiteral("key"), QStringLiteral("Down"), QStringLiteral("Return")});
    const QString changeLog = x.waitForWindow(pid, kChangeLogTitle);
    ASSERT_FALSE(changeLog.isEmpty()) << "no change-log window";
    x.shot(QStringLiteral("change-log-over-chooser"));

    // It takes the keyboard and the mouse: a click into its page, then the
    // File menu's Close shortcut.
    x.click(x.geometry(changeLog).center());
    x.xdotool(
        {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("ctrl+w")});
    EXPECT_TRUE(XDesktop::waitFor([&] { return !x.windowsOf(pid).contains(changeLog); }))
        << "the change-log window could not be closed";
    EXPECT_TRUE(stillRunning(*run)) << "closing it must not end the run";

    x.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), chooser});
    x.xdotool(
        {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("Escape")});
    ASSERT_TRUE(run->waitForFinished(120000));
    EXPECT_EQ(run->exitCode(), 0);
}

// The change log's Edit menu, used from the keyboard as the page has it
// and on the desktop's own clipboard: Copy and Select All follow the page's
// selection, what a read-only page cannot do is off (the first item the menu
// offers is Copy with a selection, Select All without), and a menu left with
// Escape leaves Ctrl+A working.
TEST_F(DesktopEndToEnd, TheChangeLogsEditMenuFollowsThePage) {
    if (!x.hasClipboardTool())
        GTEST_SKIP() << "xclip is not installed";
    if (!QFile::exists(QStringLiteral(TAVI_BUNDLE_DIR "/Contents/PlugIns/" TAVI_CHANGELOG_MODULE)))
        GTEST_SKIP() << "the change log's web viewer is not built";
    auto run = startOnDesktop({plainDocument(QStringLiteral("plain.pdf"))});
    const qint64 pid = run->processId();
    const QString chooser = x.waitForWindow(pid, kChooserTitle);
    ASSERT_FALSE(chooser.isEmpty()) << "no chooser window";
    x.click(menuTitle(x.geometry(chooser), "HelpMenu"));
    x.keys({QStringLiteral("Down"), QStringLiteral("Return")});
    const QString changeLog = x.waitForWindow(pid, kChangeLogTitle);
    ASSERT_FALSE(changeLog.isEmpty()) << "no change-log window";
    ASSERT_TRUE(x.waitForKeyboard(changeLog)) << "the change log did not get the keyboard";

    const QString heading = QStringLiteral("Tavi Ai change log");
    const QString nothing = QStringLiteral("nothing copied");
    const QPoint page = x.geometry(changeLog).center();
    const auto copied = [&] {
        return XDesktop::waitFor([&] { return x.clipboard().startsWith(heading); }, 10000);
    };
    // The page loads on its own time: Select All and Copy until its text
    // comes.
    EXPECT_TRUE(XDesktop::waitFor([&] {
        x.keys({QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c")});
        return x.clipboard().startsWith(heading);
    })) << "the page's text never reached the clipboard";

    // A menu left with Escape: Ctrl+A and Ctrl+C still reach the page.
    x.click(page); // nothing selected
    x.setClipboard(nothing);
    ASSERT_TRUE(openEditMenuByKeyboard(pid)) << "the Edit menu did not open";
    x.keys({QStringLiteral("Escape")});
    x.keys({QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c")});
    EXPECT_TRUE(copied()) << "after Escape the clipboard holds " << x.clipboard().toStdString();

    // With the page selected, the menu's first item is Copy.
    x.keys({QStringLiteral("Escape")}); // the menu bar lets the keyboard go
    x.setClipboard(nothing);
    ASSERT_TRUE(openEditMenuByKeyboard(pid)) << "the Edit menu did not open";
    x.keys({QStringLiteral("Return")});
    EXPECT_TRUE(copied()) << "the first item was not Copy: the clipboard holds "
                          << x.clipboard().toStdString();

    // With nothing selected, it is Select All.
    x.click(page);
    x.setClipboard(nothing);
    ASSERT_TRUE(openEditMenuByKeyboard(pid)) << "the Edit menu did not open";
    x.keys({QStringLiteral("Return")});
    x.keys({QStringLiteral("ctrl+c")});
    EXPECT_TRUE(copied()) << "the first item was not Select All: the clipboard holds "
                          << x.clipboard().toStdString();

    x.keys({QStringLiteral("ctrl+w")});
    EXPECT_TRUE(XDesktop::waitFor([&] { return !x.windowsOf(pid).contains(changeLog); }));
    x.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), chooser});
    ASSERT_TRUE(x.waitForKeyboard(chooser));
    x.keys({QStringLiteral("Escape")});
    ASSERT_TRUE(run->waitForFinished(120000));
}

// Ctrl+C in the details sheet's list puts the row's caption and value on
// the desktop's clipboard.
TEST_F(DesktopEndToEnd, CtrlCInTheSheetsListCopiesTheRow) {
    if (!x.hasClipboardTool())
        GTEST_SKIP() << "xclip is not installed";
    const QString document = plainDocument(QStringLiteral("plain.pdf"));
    auto run = startOnDesktop({document});
    const qint64 pid = run->processId();
    const QString chooser = x.waitForWindow(pid, kChooserTitle);
    ASSERT_FALSE(chooser.isEmpty()) << "no chooser window";
    const QString sheet = openTheSheet(pid, chooser);
    ASSERT_FALSE(sheet.isEmpty()) << "the sheet did not open";
    ASSERT_TRUE(x.waitForKeyboard(sheet)) << "the sheet did not get the keyboard";
    x.setClipboard(QStringLiteral("nothing copied"));
    // The list's first row, "File Name", below its header.
    x.click(x.geometry(sheet).topLeft() + QPoint(20 + 100, 20 + 18 + 9));
    x.keys({QStringLiteral("ctrl+c")});
    const QString row = QStringLiteral("File Name\tplain.pdf");
    EXPECT_TRUE(XDesktop::waitFor([&] { return x.clipboard() == row; }))
        << "the clipboard holds " << x.clipboard().toStdString();
    run->kill();
    run->waitForFinished();
}

TEST_F(DesktopWithoutTrayEndToEnd, AStartWithoutDocumentsShowsThePreferencesAndEndsWithThem) {
    auto run = startOnDesktop({});
    const qint64 pid = run->processId();
    const QString preferences = x.waitForWindow(pid, kPreferencesTitle);
    ASSERT_FALSE(preferences.isEmpty()) << "nothing on the screen to act on";
    const QRect frame = x.geometry(preferences);
    x.click(frame.topLeft() + QPoint(26 + 8, barHeight() + 200 + 10)); // the time limit
    x.shot(QStringLiteral("preferences-without-tray"));

    x.click(QPoint(frame.right() - 10, frame.top() - 10)); // the window's close button
    ASSERT_TRUE(run->waitForFinished(120000)) << "the program outlived its last window";
    EXPECT_EQ(run->exitCode(), 0);
    EXPECT_EQ(savedSettings().value(QStringLiteral("UseTimeLimit")), QJsonValue(false));
}

} // namespace

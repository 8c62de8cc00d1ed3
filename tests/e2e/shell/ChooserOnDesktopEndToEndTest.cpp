// The chooser on a real desktop: an X server with the openbox window
// manager, a small screen, and a person's mouse and keys (xdotool). The
// warning bubble leaves the menus within reach of the mouse and the keyboard
// and stays on the screen, the window keeps its size when the manager
// maximises it, and the list shows that it has the keyboard.
#include <QImage>
#include <QRect>
#include <QRegularExpression>
#include <QStandardPaths>

#include "e2e/shell/EndToEndFixture.h"
#include "e2e/shell/XDesktop.h"

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 600;

class ChooserOnDesktop : public ShellEndToEnd {
protected:
    void SetUp() override {
        ShellEndToEnd::SetUp();
        if (m_xdotool.isEmpty() || m_xwininfo.isEmpty())
            GTEST_SKIP() << "xdotool or xwininfo is not installed";
        if (x.display().isEmpty())
            GTEST_SKIP() << "no X server with openbox could be started";
        // No installed version has the document's major: the chooser shows
        // the dark grey bubble, and no row is selected.
        const QString doc = illustratorDocument(QStringLiteral("a.ai"), QStringLiteral("27.1.0"));
        QProcessEnvironment env = environment();
        env.remove(QStringLiteral("TAVI_AI_TEST_AUTOCLOSE")); // a person answers
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), x.display());
        m_program = startProcess(program(), {doc}, env);
        ASSERT_TRUE(XDesktop::waitFor([&] { return !(m_chooser = chooser()).isEmpty(); }))
            << "the chooser did not show";
        ASSERT_TRUE(XDesktop::waitFor([&] { return !(m_bubble = bubble()).isEmpty(); }))
            << "the bubble did not show";
    }

    void TearDown() override {
        if (m_program && m_program->state() != QProcess::NotRunning) {
            m_program->kill();
            m_program->waitForFinished();
        }
        ShellEndToEnd::TearDown();
    }

    QString run(const QString& tool, const QStringList& arguments) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), x.display());
        process.setProcessEnvironment(env);
        process.start(tool, arguments);
        process.waitForFinished(20000);
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }
    QString xdotool(const QStringList& arguments) { return run(m_xdotool, arguments); }

    QStringList visibleWindows() {
        return xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                        QStringLiteral("--pid"), QString::number(m_program->processId())})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // A window's place on the screen, as the X server has it.
    QRect geometryOf(const QString& window) {
        const QString info = run(m_xwininfo, {QStringLiteral("-id"), window});
        auto value = [&](const char* name) {
            const QRegularExpression re(QLatin1String(name) + QStringLiteral(":\\s+(-?\\d+)"));
            return re.match(info).captured(1).toInt();
        };
        return QRect(value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"),
                     value("Height"));
    }

    // Where the chooser and its bubble are, for a failure's message.
    static std::string places(const QRect& chooser, const QRect& bubble) {
        return QStringLiteral("chooser at %1,%2, bubble at %3,%4 %5x%6")
            .arg(chooser.x())
            .arg(chooser.y())
            .arg(bubble.x())
            .arg(bubble.y())
            .arg(bubble.width())
            .arg(bubble.height())
            .toStdString();
    }

    QString chooser() {
        return xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                        QStringLiteral("--name"), QStringLiteral("Notification")})
            .section(QLatin1Char('\n'), 0, 0);
    }

    // The program's other small window at the top of the chooser.
    QString bubble() {
        for (const QString& window : visibleWindows()) {
            const QRect r = geometryOf(window);
            if (window != m_chooser && r.height() > 40 && r.height() < 80 && r.width() > 150)
                return window;
        }
        return {};
    }

    // Whether one of the program's menus is open: a window more than the
    // chooser, its bubble and nothing else.
    bool menuOpen() {
        for (const QString& window : visibleWindows())
            if (window != m_chooser && window != m_bubble && geometryOf(window).height() > 60)
                return true;
        return false;
    }

    void closeMenu() {
        xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        ASSERT_TRUE(XDesktop::waitFor([&] { return !menuOpen(); }));
    }

    XDesktop x{XServer::WindowManager,
               QStringLiteral("%1x%2x24").arg(kScreenWidth).arg(kScreenHeight)};
    QString m_xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    QString m_xwininfo = QStandardPaths::findExecutable(QStringLiteral("xwininfo"));
    std::unique_ptr<QProcess> m_program;
    QString m_chooser;
    QString m_bubble;
};

TEST_F(ChooserOnDesktop, MenusOpenByMouseWithTheBubbleShown) {
    // Where the window manager puts a new window, the bubble stands over
    // the menu bar's first titles: a click there opens the File menu.
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), m_chooser,
             QStringLiteral("12"), QStringLiteral("10"), QStringLiteral("click"),
             QStringLiteral("1")});
    EXPECT_TRUE(XDesktop::waitFor([&] { return menuOpen(); })) << "File did not open by mouse";
    closeMenu();

    EXPECT_TRUE(stillRunning(*m_program));
}

// Where the bubble lies over the menu bar's titles, the menus still open
// from the keyboard: Alt gives the bar the keyboard, the arrows walk it and
// Return chooses. Window › Minimize, then File › Quit.
TEST_F(ChooserOnDesktop, MenusOpenByKeyboardWithTheBubbleShown) {
    // At the top of the screen the bubble has no room above the bar.
    xdotool({QStringLiteral("windowmove"), m_chooser, QStringLiteral("100"), QStringLiteral("0")});
    // Where the manager puts the window's frame or the window itself at the
    // top depends on whether the window placed itself before: either way the
    // bubble then reaches below the window's top, over the menu bar.
    QRect w, b;
    ASSERT_TRUE(XDesktop::waitFor([&] {
        w = geometryOf(m_chooser);
        b = geometryOf(m_bubble);
        return w.top() <= 30 && b.bottom() > w.top();
    })) << "the bubble does not lie over the menu bar: "
        << places(w, b);
    // The window takes the keyboard as it comes: the bubble beside it takes
    // none.
    ASSERT_TRUE(x.waitForKeyboard(m_chooser)) << "the chooser did not get the keyboard";

    const auto openFirstMenu = [&] {
        x.keys({QStringLiteral("alt")});
        x.keys({QStringLiteral("Down")});
        return XDesktop::waitFor([&] { return menuOpen(); });
    };
    ASSERT_TRUE(openFirstMenu()) << "Alt and Down did not open the File menu";
    x.keys({QStringLiteral("Right"), QStringLiteral("Right"), QStringLiteral("Return")});
    EXPECT_TRUE(XDesktop::waitFor([&] { return !x.isViewable(m_chooser); }))
        << "Window › Minimize was not reached";

    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), m_chooser});
    ASSERT_TRUE(XDesktop::waitFor([&] { return x.isViewable(m_chooser); }));
    ASSERT_TRUE(x.waitForKeyboard(m_chooser));
    ASSERT_TRUE(openFirstMenu()) << "the menus did not open again";
    // Quit is the File menu's last item: one step up from its first.
    x.keys({QStringLiteral("Up"), QStringLiteral("Return")});
    EXPECT_TRUE(m_program->waitForFinished(120000)) << "File › Quit was not reached";
    EXPECT_EQ(m_program->exitCode(), 0);
}

TEST_F(ChooserOnDesktop, BubbleStaysOnTheScreenPointingAtTheIcon) {
    xdotool({QStringLiteral("windowmove"), m_chooser, QStringLiteral("0"), QStringLiteral("200")});
    // The bubble follows the window once the window has moved: what counts
    // is where it comes to rest.
    QRect w, b;
    EXPECT_TRUE(XDesktop::waitFor([&] {
        w = geometryOf(m_chooser);
        b = geometryOf(m_bubble);
        const int icon = w.left() + 17 + 23; // the middle of the document icon
        // On the screen, its arrow at the icon, and above the window, which
        // leaves the menu bar free.
        return w.left() <= 1 && b.left() >= 0 && b.left() + 12 <= icon && b.right() - 12 >= icon &&
               b.bottom() <= w.top();
    })) << places(w, b);
}

TEST_F(ChooserOnDesktop, MaximisingKeepsTheSize) {
    const QRect before = geometryOf(m_chooser);
    // Every change of the window's state as the window manager makes it,
    // in order: the test follows the manager's own steps, whatever the time
    // each takes.
    QProcess states;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), x.display());
    states.setProcessEnvironment(env);
    states.start(QStandardPaths::findExecutable(QStringLiteral("xprop")),
                 {QStringLiteral("-spy"), QStringLiteral("-id"), m_chooser,
                  QStringLiteral("_NET_WM_STATE")});
    ASSERT_TRUE(states.waitForStarted());
    QStringList seen;
    const auto stateLines = [&] {
        while (states.canReadLine())
            seen.append(QString::fromUtf8(states.readLine()).trimmed());
        return seen;
    };
    // xprop prints the state as it is before it follows the changes.
    ASSERT_TRUE(XDesktop::waitFor([&] {
        states.waitForReadyRead(100);
        return !stateLines().isEmpty();
    }));
    ASSERT_FALSE(seen.first().contains(QLatin1String("MAXIMIZED")));

    // The window manager's key for it (XServer gives openbox one), as a
    // double click on the title bar does.
    ASSERT_TRUE(x.waitForKeyboard(m_chooser)) << "the chooser did not get the keyboard";
    x.keys({QStringLiteral("super+F10")});
    const auto maximised = [](const QString& line) {
        return line.contains(QLatin1String("_NET_WM_STATE_MAXIMIZED_VERT"));
    };
    // xprop prints a line for each change but reads the state only when it
    // prints: on a loaded machine a state the window held for a moment is in
    // neither line. So the changes are counted: the manager maximises, the
    // window asks to be put back, and the manager takes the state away.
    ASSERT_TRUE(XDesktop::waitFor([&] {
        states.waitForReadyRead(100);
        return stateLines().size() >= 2;
    })) << "the window manager did not maximise the window";
    EXPECT_TRUE(XDesktop::waitFor([&] {
        states.waitForReadyRead(100);
        const QStringList lines = stateLines();
        return lines.size() >= 3 && !maximised(lines.last());
    })) << "the window stayed maximised";
    // Its own size again, which the manager gives back with the state.
    EXPECT_TRUE(XDesktop::waitFor([&] { return geometryOf(m_chooser).size() == before.size(); }))
        << "stretched to " << geometryOf(m_chooser).height();
    states.kill();
    states.waitForFinished();
    stateLines();
    EXPECT_FALSE(maximised(seen.last())) << "maximised again";
    EXPECT_EQ(geometryOf(m_chooser).size(), before.size());
    EXPECT_EQ(geometryOf(m_chooser).width(), 460);
}

TEST_F(ChooserOnDesktop, TheListShowsItHasTheKeyboard) {
    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), m_chooser});
    const QString shot = path("docs") + QStringLiteral("/screen.png");
    const QRect w = geometryOf(m_chooser);
    QColor edge;
    EXPECT_TRUE(XDesktop::waitFor([&] {
        run(QStandardPaths::findExecutable(QStringLiteral("import")),
            {QStringLiteral("-window"), QStringLiteral("root"), shot});
        const QImage screen(shot);
        if (screen.isNull())
            return false;
        // The list's left edge, half way down: the ring in the highlight
        // colour (a blue), where the plain border is grey.
        const int barAndTop = 94 + 40;
        edge = screen.pixelColor(w.left() + 21, w.top() + barAndTop);
        return edge.blue() > edge.red() + 60;
    })) << "the list's edge is "
        << edge.name().toStdString();
}

} // namespace

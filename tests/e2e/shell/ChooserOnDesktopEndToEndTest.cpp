// The chooser on a real desktop: an X server with the openbox window
// manager, a small screen, and a person's mouse and keys (xdotool). The menus
// are within reach of the mouse and the keyboard, the window keeps its size
// when the manager maximises it, and the list shows that it has the
// keyboard. (The warning bubble, drawn inside the window, is looked at with
// the other windows at their sizes, in tests/e2e/desktop.)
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
        env.insert(QStringLiteral("TAVI_AI_TEST_PLACES"), QStringLiteral("1"));
        m_program = startProcess(program(), {doc}, env);
        ASSERT_TRUE(XDesktop::waitFor([&] { return !(m_chooser = chooser()).isEmpty(); }))
            << "the chooser did not show";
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

    QString chooser() {
        return xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                        QStringLiteral("--name"), QStringLiteral("Notification")})
            .section(QLatin1Char('\n'), 0, 0);
    }

    // Whether one of the program's menus is open: a window more than the
    // chooser.
    bool menuOpen() {
        for (const QString& window : visibleWindows())
            if (window != m_chooser && geometryOf(window).height() > 60)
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
};

TEST_F(ChooserOnDesktop, MenusOpenByMouseWithTheBubbleShown) {
    // The bubble stands inside the window, below the menu bar: a click on
    // the bar's first title opens the File menu.
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), m_chooser,
             QStringLiteral("12"), QStringLiteral("10"), QStringLiteral("click"),
             QStringLiteral("1")});
    EXPECT_TRUE(XDesktop::waitFor([&] { return menuOpen(); })) << "File did not open by mouse";
    closeMenu();

    EXPECT_TRUE(stillRunning(*m_program));
}

// The menus open from the keyboard also at the top of the screen: Alt gives
// the bar the keyboard, the arrows walk it and Return chooses. Window ›
// Minimize, then File › Quit.
TEST_F(ChooserOnDesktop, MenusOpenByKeyboardWithTheBubbleShown) {
    xdotool({QStringLiteral("windowmove"), m_chooser, QStringLiteral("100"), QStringLiteral("0")});
    ASSERT_TRUE(XDesktop::waitFor([&] { return geometryOf(m_chooser).top() <= 30; }));
    // The window takes the keyboard as it comes.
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
        // The list's left edge, 40 pixels down: the ring in the highlight
        // colour (a blue), where the plain border is grey. The list starts
        // 94 pixels below the top of the controls' area, which lies 13
        // above the document's icon.
        const QRect icon = place("Canvas1");
        if (icon.isEmpty())
            return false;
        edge = screen.pixelColor(w.left() + 21, icon.top() - 13 + 94 + 40);
        return edge.blue() > edge.red() + 60;
    })) << "the list's edge is "
        << edge.name().toStdString();
}

} // namespace

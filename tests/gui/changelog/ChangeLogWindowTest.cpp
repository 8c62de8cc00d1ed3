// The change-log window: its address, its single instance, its frame, a page
// loaded from a small local web server that stands in for the maker's site,
// the change log of the bundle when the build names no site, and the message
// in place of the page where no web viewer can run.
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>

#include <unistd.h>

#include "mock/Fakes.h"
#include "mock/QtPrinters.h"
#include "mock/TestChangeLogOrigin.h"

#include "shell/MainMenuBar.h"
#include "texts/Localized.h"
#include "texts/Texts.h"
#include "windows/changelog/ChangeLogEngine.h"
#include "windows/changelog/ChangeLogPage.h"
#include "windows/changelog/ChangeLogWindow.h"

namespace {

// The page path every test expects from the site; the Japanese test expects the same path, so its
// "-ja" does not follow the installed translator.
const QString kPath = QStringLiteral("/nubo-tavi-ai/change-log-ja.html");
// Matches an upper-case UUID in version-4 form: 8-4-4-4-12 hex digits, the third group starting
// with 4 and the fourth with 8, 9, A or B. Lower-case hex would fail.
const QRegularExpression
    kUuid(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}$"));

// Serves one small page for every request and remembers the request lines.
class TinySite : public QObject {
public:
    TinySite() {
        // With no port given, any free port is taken; root() reads it back and SetUp asserts that
        // listening succeeded.
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal can stand for several pending sockets, so the loop drains
            // them all.
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                // The socket is the context object, so the handler goes away together with its
                // socket.
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // A request may come in several reads, so bytes pile up per socket until the
                    // header block is complete.
                    m_buffer[socket] += socket->readAll();
                    // Only the blank line that ends the headers is awaited; any request body is
                    // ignored.
                    if (!m_buffer[socket].contains("\r\n\r\n"))
                        return;
                    // Keeps just the request line, e.g. "GET
                    // /nubo-tavi-ai/change-log-ja.html?<uuid> HTTP/1.1", which
                    // LoadsThePageFromTheSite compares exactly.
                    requests.append(QString::fromLatin1(
                        m_buffer[socket].left(m_buffer[socket].indexOf("\r\n"))));
                    // The same page answers every path, icon requests included; its title is what
                    // titleOf waits for.
                    const QByteArray body =
                        "<html><head><title>Tavi Ai change log</title></head>"
                        "<body><h1>3.0.0</h1><p>First release.</p></body></html>";
                    // Content-Length is taken from the body, and "Connection: close" tells the
                    // engine not to reuse the socket.
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; "
                                  "charset=utf-8\r\nConnection: close\r\n"
                                  "Content-Length: " +
                                  QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    // Closing from this side ends each exchange after one response.
                    socket->disconnectFromHost();
                });
                // Frees each socket once it has disconnected.
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QUrl root() const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()));
    }
    bool listening() const { return m_server.isListening(); }

    // Request lines in arrival order, read directly by the tests.
    QStringList requests;

private:
    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_buffer;
};

// Whether the process has the web engine's library mapped.
bool engineMapped() {
    // Lists the files mapped into this process; where it cannot be read, the answer is false.
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    // A plain substring match on the library's name.
    return maps.readAll().contains("libQt6WebEngineCore");
}

class ChangeLogWindowTest : public ::testing::Test {
protected:
    // Every test starts with the site pointed at this test's own server; tests needing another
    // origin overwrite it afterwards.
    void SetUp() override {
        ASSERT_TRUE(site.listening());
        TestChangeLogOrigin::shared().siteUrl = site.root();
    }
    void TearDown() override {
        // Collected first: deleting a window also deletes the pop-ups it owns.
        QList<ChangeLogWindow*> windows;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* window = qobject_cast<ChangeLogWindow*>(widget))
                windows.append(window);
        }
        qDeleteAll(windows);
        // Resetting the optional means no override at all, which differs from the empty QUrl set
        // in the bundle test.
        TestChangeLogOrigin::shared().siteUrl.reset();
        // Puts back the plug-in folder that the viewer-module test points at a folder that does
        // not exist.
        TestChangeLogOrigin::shared().folder = QStringLiteral(TAVI_BUNDLE_DIR "/Contents/PlugIns");
        // Undoes the Japanese translator installed by TheAddressIsTheSameInJapanese.
        Texts::removeTranslator();
    }

    static QString queryOf(ChangeLogWindow* window) {
        // The query alone is the UUID, as AddressIsTheMakersPageWithAFreshUuid shows with "…html?"
        // + uuid.
        return window->Page()->requestedUrl().query();
    }

    // Waits for the viewer's page to finish loading; its success.
    static bool loaded(ChangeLogWindow* window) {
        // Waits up to 30000 ms for loadFinished and returns false on timeout; otherwise returns
        // the first emission's first argument.
        QSignalSpy finished(window->HTMLViewer1(), SIGNAL(loadFinished(bool)));
        if (finished.isEmpty() && !finished.wait(30000))
            return false;
        return finished.first().first().toBool();
    }

    static QString titleOf(ChangeLogWindow* window) {
        // Read as a property by name, so the test needs no declaration of the viewer's type.
        return window->HTMLViewer1()->property("title").toString();
    }

    // A fresh server per test, so requests starts empty and the port changes.
    TinySite site;
};

TEST_F(ChangeLogWindowTest, AddressIsTheMakersPageWithAFreshUuid) {
    // A fixed https origin keeps the expected address independent of the server's port.
    TestChangeLogOrigin::shared().siteUrl = QUrl(QStringLiteral("https://maker.example"));
    const QString uuid = ChangeLogWindow::GetUUID();
    EXPECT_TRUE(kUuid.match(uuid).hasMatch()) << uuid.toStdString();
    // Each call makes a new UUID.
    EXPECT_NE(ChangeLogWindow::GetUUID(), uuid);
    const QUrl address = ChangeLogWindow::PageAddress(uuid);
    // The UUID is the whole query, with no key name.
    EXPECT_EQ(address.toString(),
              QStringLiteral("https://maker.example/nubo-tavi-ai/change-log-ja.html?") + uuid);
}

TEST_F(ChangeLogWindowTest, TheBuildsHostNamesTheSite) {
    TestChangeLogOrigin::shared().siteUrl.reset();
    const QString host = QStringLiteral(TAVI_CHANGELOG_HOST);
    if (host.isEmpty())
        EXPECT_TRUE(ChangeLogWindow::Site().isEmpty());
    else
        EXPECT_EQ(ChangeLogWindow::Site(), QUrl(QStringLiteral("https://") + host));
}

TEST_F(ChangeLogWindowTest, LoadsThePageFromTheSite) {
    ChangeLogWindow* window = TheChangeLogWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    ASSERT_NE(window->HTMLViewer1(), nullptr);
    // In these tests a window has either a viewer or the unavailable message, never both.
    EXPECT_EQ(window->PageUnavailable(), nullptr);
    const QUrl requested = window->Page()->requestedUrl();
    EXPECT_EQ(requested.path(), kPath);
    EXPECT_TRUE(kUuid.match(requested.query()).hasMatch()) << requested.toString().toStdString();

    // Waiting for the load first means the server has already seen the request.
    EXPECT_TRUE(loaded(window));
    // The page itself, asked for once (the engine may ask for a site icon as well).
    ASSERT_FALSE(site.requests.isEmpty());
    EXPECT_EQ(site.requests.first(), QStringLiteral("GET ") + kPath + QLatin1Char('?') +
                                         requested.query() + QStringLiteral(" HTTP/1.1"));
    // Counts requests naming the page path, so an icon request does not count.
    EXPECT_EQ(site.requests.filter(kPath).size(), 1);
    // The title can arrive after loadFinished, so it is polled for up to 10 s.
    QTRY_COMPARE_WITH_TIMEOUT(titleOf(window), QStringLiteral("Tavi Ai change log"), 10000);
    // Here making a viewer loads the engine; the root child test expects the opposite.
    EXPECT_TRUE(engineMapped()) << "the viewer's module brings the engine";
}

TEST_F(ChangeLogWindowTest, WithoutASiteShowsTheChangeLogOfTheBundle) {
    FakeAppHost host;
    host.resources = QStringLiteral(TAVI_BUNDLE_DIR "/Contents/Resources");
    AppHost::ScopedOverride useHost(&host);
    // An empty site, not a missing override: the window then falls back to the bundle's
    // change-log.html in the host's resources.
    TestChangeLogOrigin::shared().siteUrl = QUrl();

    ChangeLogWindow* window = TheChangeLogWindow();
    ASSERT_NE(window->HTMLViewer1(), nullptr);
    const QUrl requested = window->Page()->requestedUrl();
    EXPECT_EQ(requested, QUrl::fromLocalFile(host.resources + QStringLiteral("/change-log.html")));
    EXPECT_TRUE(QFile::exists(requested.toLocalFile()));
    EXPECT_TRUE(loaded(window));
    QTRY_COMPARE_WITH_TIMEOUT(titleOf(window), QStringLiteral("Tavi Ai change log"), 10000);
    // The local fallback never reaches the server.
    EXPECT_TRUE(site.requests.isEmpty());

    // Its text is the program's own change log, not an error page.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    // invokeMethod returns false when no invokable of that name exists, so a renamed slot fails
    // here.
    ASSERT_TRUE(QMetaObject::invokeMethod(window->HTMLViewer1(), "selectAll"));
    ASSERT_TRUE(QMetaObject::invokeMethod(window->HTMLViewer1(), "copy"));
    QTRY_VERIFY_WITH_TIMEOUT(
        QGuiApplication::clipboard()->text().contains(QStringLiteral("3.0.0 (build 190)")), 10000);
}

TEST_F(ChangeLogWindowTest, EditCommandsActOnThePage) {
    ChangeLogWindow* window = TheChangeLogWindow();
    QWidget* viewer = window->HTMLViewer1();
    ASSERT_TRUE(loaded(window));
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    // The menu's commands arrive as these slots, by name.
    ASSERT_TRUE(QMetaObject::invokeMethod(viewer, "selectAll"));
    // The engine selects asynchronously, so hasSelection is polled.
    QTRY_VERIFY_WITH_TIMEOUT(viewer->property("hasSelection").toBool(), 10000);
    ASSERT_TRUE(QMetaObject::invokeMethod(viewer, "copy"));
    QTRY_VERIFY_WITH_TIMEOUT(
        QGuiApplication::clipboard()->text().contains(QStringLiteral("First release.")), 10000);
}

// The Edit menu as the user meets it over the page: what a page for reading
// cannot do is off, Copy waits for a selection, and a menu left with Escape
// (which leaves the keyboard in the menu bar) still means the page.
TEST_F(ChangeLogWindowTest, TheEditMenuFollowsThePagesSelectionAndFocus) {
    ChangeLogWindow* window = TheChangeLogWindow();
    QWidget* viewer = window->HTMLViewer1();
    ASSERT_TRUE(loaded(window));
    // The window must be active before focus and key presses reach the viewer.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    viewer->setFocus();
    // Focus may land on a widget inside the viewer rather than on the viewer itself.
    QTRY_VERIFY(viewer->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == viewer);

    MainMenuBar& bar = TheMainMenuBar();
    // Looks up menu-bar items by name; an unknown name would yield a null action here.
    const auto enabled = [&bar](const char* name) {
        return bar.item(QLatin1String(name))->isEnabled();
    };
    // A page for reading: the five editing commands stay off and only Select All is on.
    const auto expectReadingOnly = [&] {
        for (const char* name : {"EditCut", "EditPaste", "EditClear", "EditUndo", "EditRedo"})
            EXPECT_FALSE(enabled(name)) << name;
        EXPECT_TRUE(enabled("EditSelectAll"));
    };
    expectReadingOnly();
    EXPECT_FALSE(enabled("EditCopy")) << "nothing is selected yet";

    // The Edit menu opened from the window's bar and left with Escape.
    auto* menuBar = window->findChild<QMenuBar*>();
    ASSERT_NE(menuBar, nullptr);
    QAction* edit = bar.item(QStringLiteral("EditMenu"));
    // Clicks the centre of the Edit item in this window's own menu bar.
    QTest::mouseClick(menuBar, Qt::LeftButton, {}, menuBar->actionGeometry(edit).center());
    QTRY_VERIFY(edit->menu()->isVisible());
    QTest::keyClick(edit->menu(), Qt::Key_Escape);
    QTRY_VERIFY(!edit->menu()->isVisible());
    expectReadingOnly();

    // Select All from the keyboard reaches the page, and Copy follows.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTRY_VERIFY_WITH_TIMEOUT(viewer->property("hasSelection").toBool(), 10000);
    // Copy's state follows the selection and may lag behind it, hence the polling.
    QTRY_VERIFY_WITH_TIMEOUT(enabled("EditCopy"), 10000);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    // Goes through the menu-bar action rather than the viewer slot, unlike
    // EditCommandsActOnThePage.
    bar.item(QStringLiteral("EditCopy"))->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(
        QGuiApplication::clipboard()->text().contains(QStringLiteral("First release.")), 10000);
    expectReadingOnly();
}

TEST_F(ChangeLogWindowTest, ThereIsAtMostOneAndANewOneAsksWithANewUuid) {
    ChangeLogWindow* first = TheChangeLogWindow();
    const QString query = queryOf(first);
    // Showing again does not reload: the query stays the same.
    first->Show();
    EXPECT_EQ(TheChangeLogWindow(), first);
    EXPECT_EQ(queryOf(first), query) << "the open window keeps its address";

    QPointer<ChangeLogWindow> watch(first);
    EXPECT_TRUE(first->close());
    ChangeLogWindow* second = TheChangeLogWindow();
    EXPECT_NE(second, watch.data());
    // A window made after the close gets a new UUID.
    EXPECT_NE(queryOf(second), query);
    EXPECT_TRUE(kUuid.match(queryOf(second)).hasMatch());
    // Destruction after close happens later through the event loop, so it is polled.
    QTRY_VERIFY(watch.isNull());
}

TEST_F(ChangeLogWindowTest, FrameAndViewerFillingTheWindow) {
    ChangeLogWindow* window = TheChangeLogWindow();
    // The sizes are those of the area below the window's menu bar.
    const QSize bar(0, MainMenuBar::barHeight(window));
    EXPECT_EQ(window->size(), QSize(600, 400) + bar);
    EXPECT_EQ(window->minimumSize(), QSize(64, 64) + bar);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Change Log"));
    EXPECT_TRUE(window->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    QWidget* viewer = window->HTMLViewer1();
    // At (0, 0) within its parent yet at the bar's height within the window, so the viewer sits
    // just below the menu bar.
    EXPECT_EQ(viewer->geometry(), QRect(0, 0, 600, 400));
    EXPECT_EQ(viewer->mapTo(window, QPoint(0, 0)), QPoint(0, bar.height()));
    // Tries the minimum and a larger size; the viewer follows, polled because layout is deferred.
    for (const QSize size : {QSize(64, 64), QSize(900, 700)}) {
        window->resize(size + bar);
        QTRY_COMPARE(viewer->geometry(), QRect(QPoint(0, 0), size));
    }
    EXPECT_TRUE(viewer->focusPolicy() & Qt::TabFocus);
}

TEST_F(ChangeLogWindowTest, TheAddressIsTheSameInJapanese) {
    // TearDown removes this translator.
    ASSERT_TRUE(Texts::installTranslator(QLocale(QLocale::Japanese, QLocale::Japan)));
    ChangeLogWindow* window = TheChangeLogWindow();
    EXPECT_EQ(window->Page()->requestedUrl().path(), kPath);
    // Only the title changes with the language.
    EXPECT_NE(window->windowTitle(), QStringLiteral("Change Log"));
}

// Without its viewer module the window still opens, and says so in place of
// the page, with the address to open elsewhere.
TEST_F(ChangeLogWindowTest, WithoutTheViewerModuleAMessageTakesThePlaceOfThePage) {
    // A folder that does not exist, so the viewer module cannot load.
    TestChangeLogOrigin::shared().folder = QStringLiteral("/nonexistent/PlugIns");
    TestChangeLogOrigin::shared().siteUrl = QUrl(QStringLiteral("https://maker.example"));
    ChangeLogWindow* window = TheChangeLogWindow();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->HTMLViewer1(), nullptr);
    EXPECT_EQ(window->Page(), nullptr);
    QLabel* message = window->PageUnavailable();
    ASSERT_NE(message, nullptr);
    // The message text is compared in escaped form, as the label holds it.
    EXPECT_TRUE(message->text().contains(Localized::kChangeLog_NoViewer().toHtmlEscaped()));
    EXPECT_TRUE(message->text().contains(
        QStringLiteral("https://maker.example/nubo-tavi-ai/change-log-ja.html?")));
    // The tooltip carries the loader's error text.
    EXPECT_FALSE(message->toolTip().isEmpty()) << "the loader's own words";
    const QSize bar(0, MainMenuBar::barHeight(window));
    // The message fills the area below the menu bar.
    EXPECT_EQ(message->geometry(), QRect(QPoint(0, 0), window->size() - bar));
    EXPECT_TRUE(site.requests.isEmpty());
}

struct SandboxCase {
    const char* name;
    bool root;
    bool disableSandboxSet;
    // nullopt means the flags variable is unset; an empty string means set but empty, which still
    // refuses.
    std::optional<QString> flags;
    // The command line with the program's name first.
    QStringList arguments;
    bool refuses;
};

TEST(ChangeLogEngineTest, TheEngineRefusesRootOnlyWithItsSandboxOn) {
    const QString self = QStringLiteral("Tavi Ai");
    // By the table: only root refuses. A whole -no-sandbox or --no-sandbox word in the flags, even
    // quoted, lifts the refusal; --no-sandboxes does not. On the command line it counts only after
    // --webEngineArgs in any letter case, and not at all once the flags variable is set.
    const SandboxCase cases[] = {
        {"ordinary user", false, false, std::nullopt, {self}, false},
        {"root", true, false, std::nullopt, {self}, true},
        {"root, empty flags", true, false, QString(), {self}, true},
        {"root, QTWEBENGINE_DISABLE_SANDBOX", true, true, std::nullopt, {self}, false},
        {"root, --no-sandbox in the flags",
         true,
         false,
         QStringLiteral("--no-sandbox"),
         {self},
         false},
        {"root, -no-sandbox among other flags",
         true,
         false,
         QStringLiteral("--disable-gpu  -no-sandbox"),
         {self},
         false},
        {"root, quoted switch", true, false, QStringLiteral("\"--no-sandbox\""), {self}, false},
        {"root, another switch only", true, false, QStringLiteral("--no-sandboxes"), {self}, true},
        {"root, --no-sandbox as a document",
         true,
         false,
         std::nullopt,
         {self, QStringLiteral("--no-sandbox")},
         true},
        {"root, --no-sandbox after --webEngineArgs",
         true,
         false,
         std::nullopt,
         {self, QStringLiteral("a.ai"), QStringLiteral("--webengineargs"),
          QStringLiteral("--no-sandbox")},
         false},
        {"root, the flags hide the arguments",
         true,
         false,
         QStringLiteral("--disable-gpu"),
         {self, QStringLiteral("--webEngineArgs"), QStringLiteral("--no-sandbox")},
         true},
    };
    // A failure prints the case's name.
    for (const SandboxCase& c : cases)
        EXPECT_EQ(
            ChangeLogEngine::sandboxRefuses(c.root, c.disableSandboxSet, c.flags, c.arguments),
            c.refuses)
            << c.name;
}

// As root, with the sandbox left on as it ships, the engine would end the
// whole process the moment a viewer was made. The window must not make one:
// it shows why, and the program runs on. The case runs in a child process
// of this test program, with the engine's switches exactly as a user has them.
TEST(ChangeLogAsRoot, TheWindowSaysWhyAndTheProgramRunsOn) {
    // The other branch of the table cannot be reached without root.
    if (::getuid() != 0)
        GTEST_SKIP() << "the engine refuses only root";
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Marks the child so that ChildOpensTheWindow runs rather than skips.
    env.insert(QStringLiteral("TAVI_TEST_CHANGELOG_CHILD"), QStringLiteral("1"));
    // Empty flags, which still refuse as root.
    env.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QString());
    // With this removed, the sandbox stays on.
    env.remove(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
    child.setProcessEnvironment(env);
    // Merged, so the failure messages below show everything the child wrote.
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Reruns this same test program, filtered to the child's test.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=ChangeLogAsRoot.ChildOpensTheWindow")});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    // A crash in the child gives CrashExit here.
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // A skipped child still exits with 0 but prints "0 tests" as passed, so this line proves the
    // child test really ran.
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

TEST(ChangeLogAsRoot, ChildOpensTheWindow) {
    // Outside the child, the root test's environment is missing.
    if (!qEnvironmentVariableIsSet("TAVI_TEST_CHANGELOG_CHILD"))
        GTEST_SKIP() << "runs as the child of TheWindowSaysWhyAndTheProgramRunsOn";
    TestChangeLogOrigin::shared().siteUrl = QUrl(QStringLiteral("https://maker.example"));
    // Checks that this process really is in the refusing case before the window opens.
    ASSERT_TRUE(ChangeLogEngine::sandboxRefusesHere());
    ChangeLogWindow* window = TheChangeLogWindow();
    window->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_EQ(window->HTMLViewer1(), nullptr);
    QLabel* message = window->PageUnavailable();
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->isVisible());
    EXPECT_TRUE(message->text().contains(Localized::kChangeLog_RunningAsRoot().toHtmlEscaped()));
    EXPECT_TRUE(message->text().contains(
        QStringLiteral("https://maker.example/nubo-tavi-ai/change-log-ja.html?")));
    // The program goes on: events run, the window closes, another opens.
    QTest::qWait(500);
    EXPECT_TRUE(window->close());
    ChangeLogWindow* again = TheChangeLogWindow();
    EXPECT_NE(again->PageUnavailable(), nullptr);
    // Lets events run before checking that the engine's library was never mapped.
    QTest::qWait(200);
    EXPECT_FALSE(engineMapped());
    // A plain TEST has no fixture TearDown, so the window is deleted here.
    delete again;
}

} // namespace

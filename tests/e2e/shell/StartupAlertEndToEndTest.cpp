// On a real X server, with no test hook: documents handed over while the
// first start shows a modal alert at its opening join that start's run.
// The alert is answered the way a person would, with a key press.
#include <QStandardPaths>

#include "e2e/shell/EndToEndFixture.h"

namespace {

// An Xvfb server of this test's own. TAVI_TEST_XVFB_DISPLAY names the
// display to use; otherwise the first free one from :90 on.
class XServer {
public:
    XServer() {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return;
        QList<int> candidates;
        if (qEnvironmentVariableIsSet("TAVI_TEST_XVFB_DISPLAY"))
            candidates.append(qEnvironmentVariableIntValue("TAVI_TEST_XVFB_DISPLAY"));
        else
            for (int n = 90; n < 130; ++n)
                candidates.append(n);
        for (const int n : candidates) {
            if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
                continue;
            m_server.start(xvfb, {QStringLiteral(":%1").arg(n), QStringLiteral("-screen"),
                                  QStringLiteral("0"), QStringLiteral("1280x800x24"),
                                  QStringLiteral("-nolisten"), QStringLiteral("tcp")});
            if (!m_server.waitForStarted())
                return;
            const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(n);
            for (int waited = 0; waited < 10000; waited += 50) {
                if (QFile::exists(socket) && m_server.state() == QProcess::Running) {
                    m_display = QStringLiteral(":%1").arg(n);
                    return;
                }
                if (m_server.state() != QProcess::Running)
                    break; // taken meanwhile: the next one
                QThread::msleep(50);
            }
            m_server.kill();
            m_server.waitForFinished();
        }
    }
    ~XServer() {
        if (m_server.state() != QProcess::NotRunning) {
            m_server.terminate();
            if (!m_server.waitForFinished(5000))
                m_server.kill();
        }
    }

    QString display() const { return m_display; }

private:
    QProcess m_server;
    QString m_display;
};

class StartupAlertEndToEnd : public ShellEndToEnd {
protected:
    // Runs xdotool on the test's display; its standard output.
    QString xdotool(const QStringList& arguments) {
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), x.display());
        tool.setProcessEnvironment(env);
        tool.start(m_xdotool, arguments);
        tool.waitForFinished(20000);
        return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
    }

    // The visible windows of the process, once there is one.
    QString windowOf(const QProcess& process) {
        for (int waited = 0; waited < 30000; waited += 100) {
            const QString found =
                xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                         QStringLiteral("--pid"), QString::number(process.processId())});
            if (!found.isEmpty())
                return found.section(QLatin1Char('\n'), 0, 0);
            QThread::msleep(100);
        }
        return {};
    }

    XServer x;
    QString m_xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
};

TEST_F(StartupAlertEndToEnd, DocumentsHandedOverDuringAnOpeningAlertJoinTheFirstRun) {
    if (m_xdotool.isEmpty())
        GTEST_SKIP() << "xdotool is not installed";
    if (x.display().isEmpty())
        GTEST_SKIP() << "no X server could be started";
    // A known-bad release makes the opening show its warning.
    bundles.addIllustrator(QStringLiteral("Adobe Illustrator CC 2018"), QStringLiteral("22.0.0"));
    const QString a = illustratorDocument(QStringLiteral("a.ai"), QStringLiteral("24.0.0"));
    const QString b = illustratorDocument(QStringLiteral("b.ai"), QStringLiteral("24.0.0"));

    QProcessEnvironment env = environment();
    env.remove(QStringLiteral("TAVI_AI_TEST_AUTOCLOSE")); // real alerts, answered by no one
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), x.display());
    auto first = startProcess(program(), {a}, env);
    const QString alert = windowOf(*first);
    ASSERT_FALSE(alert.isEmpty()) << "the warning did not show";

    auto second = startProcess(program(), {b}, env);
    ASSERT_TRUE(second->waitForFinished(20000));
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(first->state(), QProcess::Running) << "the alert still waits";

    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), alert});
    xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("Return")});
    ASSERT_TRUE(first->waitForFinished(20000));
    EXPECT_EQ(first->exitCode(), 0);
    ASSERT_TRUE(waitForLaunches(1));
    QThread::msleep(200);
    ASSERT_EQ(launches().size(), 1);
    EXPECT_EQ(launches().first().exe, exeOf(il24));
    EXPECT_EQ(launches().first().args, (QStringList{a, b}));
}

} // namespace

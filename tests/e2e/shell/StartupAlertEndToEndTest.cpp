// On a real X server, with no test hook: documents handed over while the
// first start shows a modal alert at its opening join that start's run.
// The alert is answered the way a person would, with a key press.
#include <QStandardPaths>

#include "e2e/shell/EndToEndFixture.h"
#include "e2e/shell/XServer.h"

namespace {

class StartupAlertEndToEnd : public ShellEndToEnd {
protected:
    // Runs xdotool on the test's display; its standard output.
    QString xdotool(const QStringList& arguments) {
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), x.display());
        tool.setProcessEnvironment(env);
        tool.start(m_xdotool, arguments);
        tool.waitForFinished(120000);
        return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
    }

    // The first visible window of the process, once there is one.
    QString windowOf(const QProcess& process) {
        QString found;
        waitUntil([&] {
            found = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                             QStringLiteral("--pid"), QString::number(process.processId())});
            return !found.isEmpty();
        });
        return found.section(QLatin1Char('\n'), 0, 0);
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
    ASSERT_TRUE(second->waitForFinished(120000));
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_TRUE(stillRunning(*first)) << "the alert still waits";

    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), alert});
    xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("Return")});
    ASSERT_TRUE(first->waitForFinished(120000));
    EXPECT_EQ(first->exitCode(), 0);
    const QList<Launch> started = settledLaunches();
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started.first().exe, exeOf(il24));
    EXPECT_EQ(started.first().args, (QStringList{a, b}));
}

} // namespace

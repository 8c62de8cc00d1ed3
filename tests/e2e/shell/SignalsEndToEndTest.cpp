// A logout or a kill (SIGTERM), Ctrl-C (SIGINT) and a closed terminal
// (SIGHUP) end the program through its closing work: the settings are
// saved and the instance's socket and lock are gone.
#include <csignal>
#include <functional>
#include <vector>

#include "e2e/shell/EndToEndFixture.h"

namespace {

class SignalsEndToEnd : public ShellEndToEnd {
protected:
    QString instanceFile(const char* name) const {
        return path("runtime") + QStringLiteral("/tavi-ai/") + QLatin1String(name);
    }

    // Sends the signal, does then, and checks that the closing work ran.
    void endWith(QProcess& process, int signal, const std::function<void()>& then = {}) {
        ASSERT_FALSE(QFile::exists(settingsFile())) << "saved only by the closing work";
        ASSERT_TRUE(QFile::exists(instanceFile("instance")));
        ::kill(pid_t(process.processId()), signal);
        if (then)
            then();
        ASSERT_TRUE(process.waitForFinished(120000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << "not killed by the signal";
        EXPECT_EQ(process.exitCode(), 0);
        QFile settings(settingsFile());
        ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
        EXPECT_EQ(QJsonDocument::fromJson(settings.readAll()).object().size(), 11);
        EXPECT_FALSE(QFile::exists(instanceFile("instance")));
        EXPECT_FALSE(QFile::exists(instanceFile("instance.lock")));
    }
};

TEST_F(SignalsEndToEnd, EachSignalRunsTheClosingWorkWhileWaiting) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        QFile::remove(settingsFile());
        QFile::remove(path("test.log"));
        auto process = start({});
        ASSERT_TRUE(waitUntilWaitingForEvents(*process));
        endWith(*process, signal);
    }
}

TEST_F(SignalsEndToEnd, SigtermEndsAChooserWindowAndABusyRun) {
    const QString old = illustratorDocument(QStringLiteral("old.ai"), QStringLiteral("17.0.0"));
    auto chooser = start({old}, path("release"));
    ASSERT_TRUE(waitForLog(QStringLiteral("chooser: old.ai")));
    endWith(*chooser, SIGTERM);

    QFile::remove(settingsFile());
    QFile::remove(path("test.log"));
    // Held in the middle of its documents until the signal has been sent.
    auto busy = startBusyRun(nullptr, {}, holdingAt(QStringLiteral("/15000.ai")));
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(path("held")); }));
    endWith(*busy, SIGTERM, [&] { QFile(path("go on")).open(QIODevice::WriteOnly); });
    EXPECT_TRUE(settledLaunches().isEmpty()) << "ended between two documents, before the launches";
}

// The signals are held back from the first moment of the program until
// the handler is in place, so a signal sent at any point after the start has
// reached its own code ends it through the closing work too. Each point is
// an event seen from outside: the signals held back (the start is in main),
// the lock taken, the socket served.
TEST_F(SignalsEndToEnd, SigtermInTheFirstMomentsRunsTheClosingWork) {
    const auto heldBack = [](qint64 pid) {
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        if (!status.open(QIODevice::ReadOnly))
            return false;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("SigBlk:")) {
                const quint64 mask = line.mid(7).trimmed().toULongLong(nullptr, 16);
                const quint64 three =
                    (1ull << (SIGTERM - 1)) | (1ull << (SIGINT - 1)) | (1ull << (SIGHUP - 1));
                return (mask & three) == three;
            }
        }
        return false;
    };
    struct Point {
        const char* name;
        std::function<bool(qint64)> reached;
    };
    const std::vector<Point> points = {
        {"in main", heldBack},
        {"lock taken", [&](qint64) { return QFile::exists(instanceFile("instance.lock")); }},
        {"socket served", [&](qint64) { return QFile::exists(instanceFile("instance")); }},
    };
    for (const Point& point : points) {
        SCOPED_TRACE(point.name);
        auto process = start({});
        const qint64 pid = process->processId();
        bool reached = false;
        // waitForFinished keeps the process's state current: one that exits
        // before the point ends the wait instead of being waited for forever.
        while (!(reached = point.reached(pid)) && !process->waitForFinished(1)) {
        }
        ASSERT_TRUE(reached);
        ::kill(pid_t(pid), SIGTERM);
        ASSERT_TRUE(process->waitForFinished(120000));
        EXPECT_EQ(process->exitStatus(), QProcess::NormalExit) << "not killed by the signal";
        EXPECT_EQ(process->exitCode(), 0);
        EXPECT_FALSE(QFile::exists(instanceFile("instance")));
        EXPECT_FALSE(QFile::exists(instanceFile("instance.lock")));
    }
}

} // namespace

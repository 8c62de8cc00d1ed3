// A running instance that is stopped (Ctrl-Z, SIGSTOP, a debugger) takes
// no document it cannot answer for. A later start that finds it stopped,
// whether while it serves or before it serves, runs its documents itself;
// whether the instance then goes on or is killed, every document is
// launched exactly once.
#include <csignal>

#include "e2e/shell/EndToEndFixture.h"

namespace {

class StoppedInstanceEndToEnd : public ShellEndToEnd {
protected:
    // No stand-in and no record of one from a case before.
    void startAfresh() {
        for (const qint64 pid : standIns())
            ::kill(pid_t(pid), SIGKILL);
        ASSERT_TRUE(waitUntil([&] { return standIns().isEmpty(); }));
        for (const char* name : {"launches.log", "test.log", "release"})
            QFile::remove(path(name));
    }

    QProcessEnvironment stoppedBeforeServing() const {
        return preloading(QStringLiteral("stop_before_serving"), environment());
    }
};

TEST_F(StoppedInstanceEndToEnd, StoppedWhileServingTakesNoDocument) {
    const QString old = illustratorDocument(QStringLiteral("old.ai"), QStringLiteral("17.0.0"));
    const QString a = illustratorDocument(QStringLiteral("a.ai"), QStringLiteral("24.0.0"));
    for (const bool resumed : {true, false}) {
        SCOPED_TRACE(resumed ? "resumed" : "killed");
        startAfresh();
        // The instance waits in a chooser window until the test releases it.
        auto first = start({old}, path("release"));
        ASSERT_TRUE(waitForLog(QStringLiteral("chooser: old.ai")));
        ::kill(pid_t(first->processId()), SIGSTOP);
        ASSERT_TRUE(waitUntilStopped(*first));

        auto second = start({a});
        ASSERT_TRUE(second->waitForFinished(120000));
        EXPECT_EQ(second->exitCode(), 0);
        if (resumed) {
            ::kill(pid_t(first->processId()), SIGCONT);
            QFile(path("release")).open(QIODevice::WriteOnly);
        } else {
            ::kill(pid_t(first->processId()), SIGKILL);
        }
        ASSERT_TRUE(first->waitForFinished(120000));
        const QList<Launch> started = settledLaunches();
        ASSERT_EQ(started.size(), 1) << "launched once, by the later start";
        EXPECT_EQ(started[0].args, QStringList{a});
    }
}

TEST_F(StoppedInstanceEndToEnd, StoppedBeforeServingKeepsNoStartWaiting) {
    const QString own = illustratorDocument(QStringLiteral("own.ai"), QStringLiteral("24.0.0"));
    const QString a = illustratorDocument(QStringLiteral("a.ai"), QStringLiteral("24.0.0"));
    for (const bool resumed : {true, false}) {
        SCOPED_TRACE(resumed ? "resumed" : "killed");
        startAfresh();
        auto first = startProcess(program(), {own}, stoppedBeforeServing());
        ASSERT_TRUE(waitUntilStopped(*first));
        ASSERT_TRUE(QFile::exists(path("runtime") + QStringLiteral("/tavi-ai/instance.lock")));

        auto second = start({a});
        ASSERT_TRUE(second->waitForFinished(120000));
        EXPECT_EQ(second->exitCode(), 0);
        ASSERT_TRUE(waitForLaunches(1)) << "the later start launched its document itself";
        EXPECT_EQ(launches().first().args, QStringList{a});

        QStringList expected{a};
        if (resumed) {
            ::kill(pid_t(first->processId()), SIGCONT);
            ASSERT_TRUE(first->waitForFinished(120000));
            EXPECT_EQ(first->exitCode(), 0);
            expected.append(own);
        } else {
            ::kill(pid_t(first->processId()), SIGKILL);
            ASSERT_TRUE(first->waitForFinished(120000));
        }
        QStringList launched;
        for (const Launch& launch : settledLaunches())
            launched += launch.args;
        EXPECT_EQ(launched, expected);
    }
}

// Once a start has confirmed its request ("GO"), the documents are the
// instance's: a start that waits for the instance to say they joined ends
// on Ctrl-C or SIGTERM even while the instance is stopped, and the
// documents are launched once when the instance goes on.
TEST_F(StoppedInstanceEndToEnd, AStartWaitingAfterItsConfirmationEndsOnASignal) {
    const QString old = illustratorDocument(QStringLiteral("old.ai"), QStringLiteral("17.0.0"));
    const QString a = illustratorDocument(QStringLiteral("a.ai"), QStringLiteral("24.0.0"));
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        startAfresh();
        // The instance stops itself just before it tells the start its
        // request joined, and then waits in a chooser window.
        QProcessEnvironment env =
            preloading(QStringLiteral("stop_at_answer"), environment(path("release")));
        env.insert(QStringLiteral("TAVI_TEST_STOP_AT_ANSWER"), QStringLiteral("IN"));
        auto first = startProcess(program(), {old}, env);
        ASSERT_TRUE(waitForLog(QStringLiteral("chooser: old.ai")));

        auto second = start({a});
        ASSERT_TRUE(waitUntilStopped(*first));
        ::kill(pid_t(second->processId()), signal);
        const bool ended = second->waitForFinished(120000);
        ::kill(pid_t(first->processId()), SIGCONT);
        ASSERT_TRUE(ended) << "the start kept the signal held";
        EXPECT_EQ(second->exitStatus(), QProcess::CrashExit) << "ended by the signal";

        QFile(path("release")).open(QIODevice::WriteOnly);
        ASSERT_TRUE(first->waitForFinished(120000));
        EXPECT_EQ(first->exitCode(), 0);
        const QList<Launch> started = settledLaunches();
        ASSERT_EQ(started.size(), 1) << "launched once, by the instance";
        EXPECT_EQ(started[0].args, QStringList{a});
    }
}

// An instance whose serving thread cannot be started (the machine is at
// its limit of threads) serves nobody, and its lock says so: a later start
// runs its documents itself at once instead of waiting for an answer that
// never comes.
TEST_F(StoppedInstanceEndToEnd, AnInstanceThatCannotServeKeepsNoStartWaiting) {
    const QString old = illustratorDocument(QStringLiteral("old.ai"), QStringLiteral("17.0.0"));
    const QString a = illustratorDocument(QStringLiteral("a.ai"), QStringLiteral("24.0.0"));
    auto first = startProcess(
        program(), {old}, preloading(QStringLiteral("no_threads"), environment(path("release"))));
    ASSERT_TRUE(waitForLog(QStringLiteral("chooser: old.ai")));

    QProcess second;
    second.setProcessEnvironment(environment());
    second.start(program(), {a});
    ASSERT_TRUE(second.waitForFinished(120000));
    EXPECT_EQ(second.exitCode(), 0);
    const QString said = QString::fromLocal8Bit(second.readAllStandardError());
    EXPECT_FALSE(said.contains(QStringLiteral("does not answer"))) << said.toStdString();
    ASSERT_TRUE(waitForLaunches(1)) << "the later start launched its document itself";
    EXPECT_EQ(launches().first().args, QStringList{a});

    QFile(path("release")).open(QIODevice::WriteOnly);
    ASSERT_TRUE(first->waitForFinished(120000));
    EXPECT_EQ(first->exitCode(), 0);
    EXPECT_EQ(settledLaunches().size(), 1) << "nothing launched twice";
}

} // namespace

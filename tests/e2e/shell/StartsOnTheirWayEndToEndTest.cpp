// Starts of the program that are still loading when the running instance
// has read its documents: the instance waits for them, so that their
// documents join its one launch, and waits for nothing else.
#include <QFile>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>

#include "e2e/shell/EndToEndFixture.h"

namespace {

const QString kWaiting = QStringLiteral("waiting for starts on their way");

class StartsOnTheirWayEndToEnd : public ShellEndToEnd {
protected:
    bool logHas(const QString& line) const { return log().contains(line); }

    // A start held before main (running, as in a slow dynamic loader)
    // until the test creates the release file.
    std::unique_ptr<QProcess> heldStart(const QString& executable, const QStringList& documents,
                                        const QProcessEnvironment& env) {
        QProcessEnvironment held = preloading(QStringLiteral("slow_start"), env);
        held.insert(QStringLiteral("TAVI_TEST_START_HELD_UNTIL"), path("go"));
        return startProcess(executable, documents, held);
    }

    void releaseHeldStarts() { QFile(path("go")).open(QIODevice::WriteOnly); }
};

TEST_F(StartsOnTheirWayEndToEnd, AStartStillLoadingJoinsTheLaunch) {
    const QString a = illustratorDocument(QStringLiteral("a.ai"), QStringLiteral("24.0.0"));
    const QString b = illustratorDocument(QStringLiteral("b.ai"), QStringLiteral("24.0.0"));
    auto loading = heldStart(program(), {b}, environment());

    auto first = start({a});
    ASSERT_TRUE(waitForLog(kWaiting)) << "the run waits for the start on its way";
    EXPECT_TRUE(stillRunning(*first));
    releaseHeldStarts();
    ASSERT_TRUE(loading->waitForFinished(120000));
    EXPECT_EQ(loading->exitCode(), 0);
    ASSERT_TRUE(first->waitForFinished(120000));
    EXPECT_EQ(first->exitCode(), 0);
    EXPECT_TRUE(logHas(QStringLiteral("handed over: 1")));
    const QList<Launch> started = settledLaunches();
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0].args, (QStringList{a, b}));
}

// However long a start takes to come up, it is on its way as long as it
// runs: one slowed for seconds before main, and one that names the same
// runtime folder with a trailing "/", both join the launch.
TEST_F(StartsOnTheirWayEndToEnd, ASlowStartAndAnotherSpellingOfTheFolderJoin) {
    const QString a = illustratorDocument(QStringLiteral("a.ai"), QStringLiteral("24.0.0"));
    const QString b = illustratorDocument(QStringLiteral("b.ai"), QStringLiteral("24.0.0"));
    const QString c = illustratorDocument(QStringLiteral("c.ai"), QStringLiteral("24.0.0"));
    QProcessEnvironment slowed = preloading(QStringLiteral("slow_start"), environment());
    slowed.insert(QStringLiteral("TAVI_TEST_SLOW_START_MS"), QStringLiteral("5000"));
    auto slow = startProcess(program(), {b}, slowed);
    QProcessEnvironment spelled = environment();
    spelled.insert(QStringLiteral("XDG_RUNTIME_DIR"), path("runtime") + QStringLiteral("/"));
    auto other = heldStart(program(), {c}, spelled);

    auto first = start({a});
    ASSERT_TRUE(waitForLog(kWaiting));
    releaseHeldStarts();
    for (QProcess* process : {slow.get(), other.get(), first.get()}) {
        ASSERT_TRUE(process->waitForFinished(120000));
        EXPECT_EQ(process->exitCode(), 0);
    }
    const QList<Launch> started = settledLaunches();
    ASSERT_EQ(started.size(), 1);
    QStringList args = started[0].args;
    std::sort(args.begin(), args.end());
    EXPECT_EQ(args, (QStringList{a, b, c}));
}

// A stopped start (Ctrl-Z, SIGSTOP) does nothing until someone lets it go
// on: the run does not wait for it, and once it goes on it runs its own
// documents.
TEST_F(StartsOnTheirWayEndToEnd, AStoppedStartIsNotWaitedFor) {
    const QString a = illustratorDocument(QStringLiteral("a.ai"), QStringLiteral("24.0.0"));
    const QString b = illustratorDocument(QStringLiteral("b.ai"), QStringLiteral("24.0.0"));
    auto stopped = heldStart(program(), {b}, environment());
    ::kill(pid_t(stopped->processId()), SIGSTOP);
    releaseHeldStarts();

    EXPECT_EQ(run({a}), 0);
    EXPECT_FALSE(logHas(kWaiting));
    ASSERT_TRUE(waitForLaunches(1));
    EXPECT_EQ(launches().first().args, QStringList{a});

    ::kill(pid_t(stopped->processId()), SIGCONT);
    ASSERT_TRUE(stopped->waitForFinished(120000));
    EXPECT_EQ(stopped->exitCode(), 0);
    ASSERT_TRUE(waitForLaunches(2));
    EXPECT_EQ(launches().at(1).args, QStringList{b});
}

// An older build elsewhere is another program, even while it is starting.
TEST_F(StartsOnTheirWayEndToEnd, ACopyOfTheProgramElsewhereIsNotWaitedFor) {
    const QString copy = path("older build");
    ASSERT_TRUE(QFile::copy(program(), copy));
    ASSERT_TRUE(QFile::setPermissions(copy, QFile::permissions(copy) | QFile::ExeOwner));
    const QString a = illustratorDocument(QStringLiteral("a.ai"), QStringLiteral("24.0.0"));
    const QString b = illustratorDocument(QStringLiteral("b.ai"), QStringLiteral("24.0.0"));
    auto older = heldStart(copy, {b}, environment());

    EXPECT_EQ(run({a}), 0);
    EXPECT_FALSE(logHas(kWaiting));
    ASSERT_TRUE(waitForLaunches(1));
    EXPECT_EQ(launches().first().args, QStringList{a});
}

// A run that could not become the instance serves nobody, so nobody can be
// on the way to it: it never waits, whatever else of ours is starting.
TEST_F(StartsOnTheirWayEndToEnd, ARunNobodyCanHandOverToWaitsForNobody) {
    const QString a = illustratorDocument(QStringLiteral("a.ai"), QStringLiteral("24.0.0"));
    const QString b = illustratorDocument(QStringLiteral("b.ai"), QStringLiteral("24.0.0"));
    auto loading = heldStart(program(), {b}, environment());

    // A folder where the instance lock would be: no lock, no socket. (Not a
    // file in the private folder's place: the start would then serve in the
    // user's folder in /tmp, which every test and session of the user shares.)
    QProcessEnvironment alone = environment();
    const QString runtime = path("runtime alone");
    ASSERT_TRUE(QDir().mkpath(runtime + QStringLiteral("/tavi-ai/instance.lock")));
    for (const QString& folder : {runtime, runtime + QStringLiteral("/tavi-ai")})
        ::chmod(QFile::encodeName(folder).constData(), 0700);
    alone.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    auto process = startProcess(program(), {a}, alone);
    ASSERT_TRUE(process->waitForFinished(120000));
    EXPECT_EQ(process->exitCode(), 0);
    EXPECT_FALSE(logHas(kWaiting));
    ASSERT_TRUE(waitForLaunches(1));
    EXPECT_EQ(launches().first().args, QStringList{a});
}

// Two instances for two private folders (no XDG_RUNTIME_DIR, each its own
// temporary folder) serve apart: neither is a start on its way to the
// other, so neither waits for the other, and each launches its own.
TEST_F(StartsOnTheirWayEndToEnd, InstancesOfTwoFoldersDoNotWaitForEachOther) {
    const QString a = illustratorDocument(QStringLiteral("a.ai"), QStringLiteral("24.0.0"));
    const QString b = illustratorDocument(QStringLiteral("b.ai"), QStringLiteral("24.0.0"));
    const auto inFolder = [&](QProcessEnvironment env, const char* temporary, const char* log) {
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        const QString folder = path(temporary);
        EXPECT_TRUE(QDir().mkpath(folder));
        env.insert(QStringLiteral("TMPDIR"), folder);
        env.insert(QStringLiteral("TAVI_AI_TEST_LOG"), path(log));
        return env;
    };
    // One waits at its document's open until the other has ended.
    auto held = startProcess(program(), {a},
                             inFolder(holdingAt(QStringLiteral("/a.ai")), "tmp one", "one.log"));
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(path("held")); }));
    auto other = startProcess(program(), {b}, inFolder(environment(), "tmp two", "two.log"));
    const bool ended = other->waitForFinished(120000);
    QFile(path("go on")).open(QIODevice::WriteOnly);
    if (!ended) {
        ::kill(pid_t(other->processId()), SIGKILL);
        ::kill(pid_t(held->processId()), SIGKILL);
    }
    ASSERT_TRUE(ended) << "the instance of the other folder waited for the held one";
    EXPECT_EQ(other->exitCode(), 0);
    ASSERT_TRUE(held->waitForFinished(120000));
    EXPECT_EQ(held->exitCode(), 0);
    QList<QStringList> launched;
    for (const Launch& launch : settledLaunches())
        launched.append(launch.args);
    std::sort(launched.begin(), launched.end());
    EXPECT_EQ(launched, (QList<QStringList>{{a}, {b}}));
}

// A start still inside its exec: the system has reported that it opened
// the program's file, but /proc shows the process as what it was until the
// exec is done. A walk of the process list made meanwhile cannot see it,
// so the look that closes the inbox walks again, and sees it once the exec
// is done: its document joins the launch. The exec is held by the
// exec_held tool (a page the exec reads fills only when the test says);
// the instance is held at its first document's open and stopped at its
// second's, so that its walks fall where the test wants them.
TEST_F(StartsOnTheirWayEndToEnd, AStartHeldInItsExecJoins) {
    const QString a = illustratorDocument(QStringLiteral("a.ai"), QStringLiteral("24.0.0"));
    const QString b = illustratorDocument(QStringLiteral("b.ai"), QStringLiteral("24.0.0"));
    const QString c = illustratorDocument(QStringLiteral("c.ai"), QStringLiteral("24.0.0"));
    QProcessEnvironment instanceEnv = holdingAt(QStringLiteral("/a.ai"));
    instanceEnv.insert(QStringLiteral("TAVI_TEST_STOP_AT_OPEN"), QStringLiteral("/b.ai"));
    auto first = startProcess(program(), {a, b}, instanceEnv);
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(path("held")); }));

    // The later start: held in its exec, then before main.
    QProcessEnvironment startEnv = preloading(QStringLiteral("slow_start"), environment());
    startEnv.insert(QStringLiteral("TAVI_TEST_EXEC_PRELOAD"),
                    startEnv.value(QStringLiteral("LD_PRELOAD")));
    startEnv.remove(QStringLiteral("LD_PRELOAD"));
    startEnv.insert(QStringLiteral("TAVI_TEST_START_HELD_UNTIL"), path("go"));
    auto later = startProcess(QStringLiteral(TAVI_TOOLS_DIR "/exec_held"),
                              {path("in exec"), path("exec go"), program(), c}, startEnv);
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(path("in exec")) || !stillRunning(*later); }));
    if (!QFile::exists(path("in exec"))) {
        ::kill(pid_t(first->processId()), SIGKILL);
        GTEST_SKIP() << "userfaultfd cannot hold an exec here (exit " << later->exitCode() << ")";
    }
    // The instance's last walk, made before its hold, is now older than
    // any it would reuse: its next look at the process list walks anew,
    // while the start is in its exec.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    QFile(path("go on")).open(QIODevice::WriteOnly);
    ASSERT_TRUE(waitUntilStopped(*first));

    // The exec is done: /proc shows the program, held before its main.
    QFile(path("exec go")).open(QIODevice::WriteOnly);
    const QString exe = QFileInfo(program()).canonicalFilePath();
    const QString link = QStringLiteral("/proc/%1/exe").arg(later->processId());
    ASSERT_TRUE(waitUntil([&] { return QFileInfo(link).symLinkTarget() == exe; }));
    ::kill(pid_t(first->processId()), SIGCONT);

    ASSERT_TRUE(waitUntil([&] { return logHas(kWaiting) || !stillRunning(*first); }));
    releaseHeldStarts();
    ASSERT_TRUE(later->waitForFinished(120000));
    EXPECT_EQ(later->exitCode(), 0);
    // (Taken in already, should the instance have ended without waiting.)
    ASSERT_TRUE(first->state() == QProcess::NotRunning || first->waitForFinished(120000));
    EXPECT_EQ(first->exitCode(), 0);
    const QList<Launch> started = settledLaunches();
    ASSERT_EQ(started.size(), 1) << "one batch";
    EXPECT_EQ(started[0].args, (QStringList{a, b, c}));
}

} // namespace

// Starts of the program that are still loading when the running instance
// has read its documents: the instance waits for them, so that their
// documents join its one launch, and waits for nothing else.
#include <QFile>

#include <algorithm>
#include <csignal>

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

    // A file where the instance's private folder would be: no lock, no socket.
    QProcessEnvironment alone = environment();
    const QString runtime = path("runtime alone");
    ASSERT_TRUE(QDir().mkpath(runtime));
    ::chmod(QFile::encodeName(runtime).constData(), 0700);
    QFile(runtime + QStringLiteral("/tavi-ai")).open(QIODevice::WriteOnly);
    alone.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    auto process = startProcess(program(), {a}, alone);
    ASSERT_TRUE(process->waitForFinished(120000));
    EXPECT_EQ(process->exitCode(), 0);
    EXPECT_FALSE(logHas(kWaiting));
    ASSERT_TRUE(waitForLaunches(1));
    EXPECT_EQ(launches().first().args, QStringList{a});
}

} // namespace

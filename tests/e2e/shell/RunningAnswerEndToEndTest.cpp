// The running answer is live: a version started while the program is in
// the middle of a large document is seen by the decisions after it, and
// the documents that would open in another version bring up the chooser
// with its warning instead.
#include <QDeadlineTimer>

#include <csignal>

#include "e2e/shell/EndToEndFixture.h"
#include "outside/ProcessTable.h"

namespace {

using RunningAnswerEndToEnd = ShellEndToEnd;

bool waitUntilStopped(qint64 pid) {
    for (int waited = 0; waited < 60000; waited += 10) {
        const std::optional<ProcessTable::Details> details =
            ProcessTable::details(static_cast<pid_t>(pid));
        if (!details)
            return false;
        if (details->stopped())
            return true;
        QThread::msleep(10);
    }
    return false;
}

TEST_F(RunningAnswerEndToEnd, AVersionStartedDuringALargeDocumentIsSeenByTheDocumentsAfterIt) {
    // The first document's decision asks which versions run; then comes a
    // document of 1 GiB (mostly a hole, the creator comments of 24 at its
    // start), and one more after it.
    const QString before = illustratorDocument(QStringLiteral("before.ai"), QStringLiteral("24.0.0"));
    const QString large = illustratorDocument(QStringLiteral("large.ai"), QStringLiteral("24.0.0"));
    ASSERT_EQ(::truncate(QFile::encodeName(large).constData(), 1LL << 30), 0);
    const QString after = illustratorDocument(QStringLiteral("after.ai"), QStringLiteral("24.0.0"));

    // The program stops itself as it opens the large document.
    QProcessEnvironment env = environment();
    env.insert(QStringLiteral("LD_PRELOAD"),
               QStringLiteral(TAVI_TOOLS_DIR "/stop_at_open.so"));
    env.insert(QStringLiteral("TAVI_TEST_STOP_AT_OPEN"), QStringLiteral("/large.ai"));
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               env.value(QStringLiteral("ASAN_OPTIONS")) +
                   QStringLiteral(":verify_asan_link_order=0"));
    auto program = startProcess(ShellEndToEnd::program(), {before, large, after}, env);
    ASSERT_TRUE(waitUntilStopped(program->processId()));

    // Meanwhile the user starts Illustrator 2021.
    QProcessEnvironment appEnv = QProcessEnvironment::systemEnvironment();
    appEnv.insert(QStringLiteral("FAKE_APP_LOG"), path("launches.log"));
    auto version = startProcess(TestBundles::executableOf(il25), {}, appEnv);
    ASSERT_TRUE(waitForLaunches(1));
    // What the program knew of the running versions is allowed to be half a
    // second old: the version has run longer than that before the program
    // goes on.
    const QDeadlineTimer known(600);
    while (!known.hasExpired())
        QThread::msleep(known.remainingTime());
    ASSERT_EQ(::kill(static_cast<pid_t>(program->processId()), SIGCONT), 0);

    ASSERT_TRUE(program->waitForFinished(300000));
    EXPECT_EQ(program->exitCode(), 0);
    EXPECT_TRUE(waitForLog(QStringLiteral("chooser: after.ai mode=4")));
    // The first document opens in 2020 as decided before the other start.
    ASSERT_TRUE(waitForLaunches(2));
    const QList<Launch> started = launches();
    EXPECT_EQ(started.at(1).exe, exeOf(il24));
    EXPECT_EQ(started.at(1).args, QStringList{before});
    version->terminate();
    version->waitForFinished();
}

} // namespace

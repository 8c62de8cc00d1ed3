// The running answer is live: a version started while the program is in
// the middle of a large document is seen by the decisions after it, and
// the documents that would open in another version bring up the chooser
// with its warning instead.
#include <QDeadlineTimer>

#include <csignal>

#include "e2e/shell/EndToEndFixture.h"

namespace {

using RunningAnswerEndToEnd = ShellEndToEnd;

TEST_F(RunningAnswerEndToEnd, AVersionStartedDuringALargeDocumentIsSeenByTheDocumentsAfterIt) {
    // The first document's decision asks which versions run; then comes a
    // document of 1 GiB (mostly a hole, the creator comments of 24 at its
    // start), and one more after it.
    const QString before =
        illustratorDocument(QStringLiteral("before.ai"), QStringLiteral("24.0.0"));
    const QString large = illustratorDocument(QStringLiteral("large.ai"), QStringLiteral("24.0.0"));
    ASSERT_EQ(::truncate(QFile::encodeName(large).constData(), 1LL << 30), 0);
    const QString after = illustratorDocument(QStringLiteral("after.ai"), QStringLiteral("24.0.0"));

    // The program stops itself as it opens the large document: however
    // long the reading takes, the version starts in the middle of it.
    QProcessEnvironment env = preloading(QStringLiteral("pause_at_open"), environment());
    env.insert(QStringLiteral("TAVI_TEST_STOP_AT_OPEN"), QStringLiteral("/large.ai"));
    auto program = startProcess(ShellEndToEnd::program(), {before, large, after}, env);
    ASSERT_TRUE(waitUntilStopped(*program));

    // Meanwhile the user starts Illustrator 2021.
    QProcessEnvironment appEnv = QProcessEnvironment::systemEnvironment();
    appEnv.insert(QStringLiteral("FAKE_APP_LOG"), path("launches.log"));
    auto version = startProcess(TestBundles::executableOf(il25), {}, appEnv);
    ASSERT_TRUE(waitForLaunches(1));
    // What the program knew of the running versions may be half a second
    // old: the version has run longer than that before the program goes on.
    // The rule is a clock, so only a wait on the clock can meet it; this one
    // is a least time, which a loaded machine only makes longer.
    const QDeadlineTimer known(600);
    while (!known.hasExpired())
        QThread::msleep(known.remainingTime());
    ASSERT_EQ(::kill(static_cast<pid_t>(program->processId()), SIGCONT), 0);

    ASSERT_TRUE(program->waitForFinished(300000));
    EXPECT_EQ(program->exitCode(), 0);
    EXPECT_TRUE(waitForLog(QStringLiteral("chooser: after.ai mode=4")));
    // The first document opens in 2020 as decided before the other start.
    const QList<Launch> started = settledLaunches();
    ASSERT_EQ(started.size(), 2);
    EXPECT_EQ(started.at(1).exe, exeOf(il24));
    EXPECT_EQ(started.at(1).args, QStringList{before});
    version->terminate();
    version->waitForFinished();
}

} // namespace

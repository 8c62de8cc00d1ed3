// Starts of the program that are still loading when the running instance
// has read its documents: the instance waits for them, so that their
// documents join its one launch, and waits for nothing else.
#include <QFile>

#include <csignal>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <vector>

#include "e2e/shell/EndToEndFixture.h"

namespace {

const QString kWaiting = QStringLiteral("waiting for starts on their way");

// A start that the system holds right after executing the program, before
// the dynamic loader has run: a start on its way for as long as the test
// likes.
class HeldStart {
public:
    HeldStart(const QString& executable, const QStringList& arguments,
              const QProcessEnvironment& env) {
        // Everything the child uses is made before the fork: after it, the
        // child only makes system calls.
        std::vector<QByteArray> args{QFile::encodeName(executable)};
        for (const QString& argument : arguments)
            args.push_back(QFile::encodeName(argument));
        std::vector<QByteArray> vars;
        for (const QString& var : env.toStringList())
            vars.push_back(var.toLocal8Bit());
        std::vector<char*> argv;
        for (QByteArray& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (QByteArray& var : vars)
            envp.push_back(var.data());
        envp.push_back(nullptr);

        m_pid = ::fork();
        if (m_pid == 0) {
            if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) == 0)
                ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        int status = 0;
        if (m_pid > 0 && ::waitpid(m_pid, &status, 0) == m_pid) {
            m_held = WIFSTOPPED(status) && WSTOPSIG(status) == SIGTRAP;
            if (!m_held)
                m_pid = -1; // ended: reaped
        }
    }

    ~HeldStart() {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }

    bool held() const { return m_held; }

    void release() {
        if (m_held)
            ::ptrace(PTRACE_DETACH, m_pid, nullptr, nullptr);
        m_held = false;
    }

    // The exit code once the start has ended; -1 when it has not within ms.
    int waitForExit(int ms) {
        for (int waited = 0; m_pid > 0 && waited < ms; waited += 10) {
            int status = 0;
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            QThread::msleep(10);
        }
        return -1;
    }

private:
    pid_t m_pid = -1;
    bool m_held = false;
};

class StartsOnTheirWayEndToEnd : public ShellEndToEnd {
protected:
    bool logHas(const QString& line) const { return log().contains(line); }
};

TEST_F(StartsOnTheirWayEndToEnd, AStartStillLoadingJoinsTheLaunch) {
    const QString a = illustratorDocument(QStringLiteral("a.ai"), QStringLiteral("24.0.0"));
    const QString b = illustratorDocument(QStringLiteral("b.ai"), QStringLiteral("24.0.0"));
    HeldStart loading(program(), {b}, environment());
    if (!loading.held())
        GTEST_SKIP() << "the system does not let a test hold a process at its start";

    auto first = start({a});
    ASSERT_TRUE(waitForLog(kWaiting)) << "the run waits for the start on its way";
    EXPECT_EQ(first->state(), QProcess::Running);
    loading.release();
    EXPECT_EQ(loading.waitForExit(20000), 0);
    ASSERT_TRUE(first->waitForFinished(20000));
    EXPECT_EQ(first->exitCode(), 0);
    EXPECT_TRUE(logHas(QStringLiteral("handed over: 1")));
    ASSERT_TRUE(waitForLaunches(1));
    QThread::msleep(200);
    const QList<Launch> started = launches();
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0].args, (QStringList{a, b}));
}

// An older build elsewhere is another program, even while it is starting.
TEST_F(StartsOnTheirWayEndToEnd, ACopyOfTheProgramElsewhereIsNotWaitedFor) {
    const QString copy = path("older build");
    ASSERT_TRUE(QFile::copy(program(), copy));
    ASSERT_TRUE(QFile::setPermissions(copy, QFile::permissions(copy) | QFile::ExeOwner));
    const QString a = illustratorDocument(QStringLiteral("a.ai"), QStringLiteral("24.0.0"));
    const QString b = illustratorDocument(QStringLiteral("b.ai"), QStringLiteral("24.0.0"));
    HeldStart older(copy, {b}, environment());
    if (!older.held())
        GTEST_SKIP() << "the system does not let a test hold a process at its start";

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
    HeldStart loading(program(), {b}, environment());
    if (!loading.held())
        GTEST_SKIP() << "the system does not let a test hold a process at its start";

    // A file where the instance's private folder would be: no lock, no socket.
    QProcessEnvironment alone = environment();
    const QString runtime = path("runtime alone");
    ASSERT_TRUE(QDir().mkpath(runtime));
    ::chmod(QFile::encodeName(runtime).constData(), 0700);
    QFile(runtime + QStringLiteral("/tavi-ai")).open(QIODevice::WriteOnly);
    alone.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    auto process = startProcess(program(), {a}, alone);
    ASSERT_TRUE(process->waitForFinished(20000));
    EXPECT_EQ(process->exitCode(), 0);
    EXPECT_FALSE(logHas(kWaiting));
    ASSERT_TRUE(waitForLaunches(1));
    EXPECT_EQ(launches().first().args, QStringList{a});
}

} // namespace

// The details of a process as the system reports them: its user, the file
// it runs, how long it has run, and the environment it was started with.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/ProcessList.h"

namespace {

struct stat statOf(const char* path) {
    struct stat info {};
    EXPECT_EQ(::stat(path, &info), 0) << path;
    return info;
}

TEST(ProcessDetails, ThisProcess) {
    const std::optional<ProcessDetails> self =
        ProcessList::instance().details(QCoreApplication::applicationPid());
    ASSERT_TRUE(self.has_value());
    const struct stat exe = statOf("/proc/self/exe");
    EXPECT_EQ(self->user, ::geteuid());
    EXPECT_EQ(self->device, quint64(exe.st_dev));
    EXPECT_EQ(self->inode, quint64(exe.st_ino));
    EXPECT_GE(self->runningMs, 0);
}

// The age counts from the process's own start; the stat line is read past a
// name that holds blanks and parentheses of its own.
TEST(ProcessDetails, AFreshProcessWithAnAwkwardName) {
    QTemporaryDir dir;
    const QString program = dir.path() + QStringLiteral("/a) (b c) 1 2");
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), program));
    QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TAVI_TEST_MARK"), QStringLiteral("a b=c"));
    process.setProcessEnvironment(env);
    process.start(program, {QStringLiteral("30")});
    ASSERT_TRUE(process.waitForStarted());
    const qint64 pid = process.processId();
    // The walk and the details agree with the file that was started.
    const std::optional<ProcessDetails> details = ProcessList::instance().details(pid);
    ASSERT_TRUE(details.has_value());
    const struct stat file = statOf(QFile::encodeName(program).constData());
    EXPECT_EQ(details->inode, quint64(file.st_ino));
    EXPECT_EQ(details->device, quint64(file.st_dev));
    EXPECT_EQ(details->user, ::geteuid());
    EXPECT_GE(details->runningMs, 0);
    EXPECT_LT(details->runningMs, 20000);
    QThread::msleep(300);
    const std::optional<ProcessDetails> later = ProcessList::instance().details(pid);
    ASSERT_TRUE(later.has_value());
    EXPECT_GE(later->runningMs, details->runningMs + 200);

    const std::optional<QList<QByteArray>> environment = ProcessList::instance().environment(pid);
    ASSERT_TRUE(environment.has_value());
    EXPECT_TRUE(environment->contains("TAVI_TEST_MARK=a b=c"));
    EXPECT_FALSE(environment->contains(QByteArray()));

    process.kill();
    process.waitForFinished();
    EXPECT_FALSE(ProcessList::instance().details(pid).has_value()) << "gone";
    EXPECT_FALSE(ProcessList::instance().environment(pid).has_value()) << "gone";
    EXPECT_FALSE(ProcessList::instance().details(0).has_value());
    EXPECT_FALSE(ProcessList::instance().details(-5).has_value());
}

} // namespace

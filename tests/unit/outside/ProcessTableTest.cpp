// The process table as /proc shows it: which file each process runs, who
// runs it, since when, whether it is stopped, and its environment. Each
// state is waited for as the system reports it (waitpid), never by a clock.
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "outside/ProcessTable.h"

namespace {

struct stat statOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info;
}

// Whether any process runs the file, looked for as the open tool does.
bool anyRuns(const struct stat& file) {
    return ProcessTable::anyProcess(
        [&](pid_t pid) { return ProcessTable::runsFile(pid, file.st_dev, file.st_ino); });
}

bool listed(pid_t pid, const std::string& executable) {
    const std::vector<ProcessTable::Entry> all = ProcessTable::walk();
    return std::any_of(all.begin(), all.end(), [&](const ProcessTable::Entry& entry) {
        return entry.pid == pid && entry.executable == executable;
    });
}

// A copy of /bin/sleep under a name with blanks and parentheses, which the
// stat line shows in its name field, run with one extra variable.
class ProcessTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        program = QFile::encodeName(dir.path()).toStdString() + "/a) (b c) 1 2";
        ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), QFile::decodeName(program.c_str())));
        ASSERT_EQ(::chmod(program.c_str(), 0700), 0);
        // The pipe closes in the child when its exec has succeeded.
        int done[2];
        ASSERT_EQ(::pipe2(done, O_CLOEXEC), 0);
        child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            char mark[] = "TAVI_TEST_MARK=a b=c";
            char* const env[] = {mark, nullptr};
            char* const argv[] = {program.data(), const_cast<char*>("100"), nullptr};
            ::execve(program.c_str(), argv, env);
            ::_exit(127);
        }
        ::close(done[1]);
        char byte = 0;
        ASSERT_EQ(::read(done[0], &byte, 1), 0);
        ::close(done[0]);
        ASSERT_EQ(::kill(child, SIGSTOP), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, WUNTRACED), child);
        ASSERT_TRUE(WIFSTOPPED(status));
    }

    void TearDown() override {
        if (child > 0) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
    }

    QTemporaryDir dir;
    std::string program;
    pid_t child = -1;
};

TEST(ProcessTable, ThisProcess) {
    const std::optional<ProcessTable::Details> self = ProcessTable::details(::getpid());
    ASSERT_TRUE(self.has_value());
    const struct stat exe = statOf("/proc/self/exe");
    EXPECT_EQ(self->user, ::geteuid());
    EXPECT_EQ(self->device, exe.st_dev);
    EXPECT_EQ(self->inode, exe.st_ino);
    EXPECT_EQ(self->state, 'R');
    EXPECT_FALSE(self->stopped());
    EXPECT_GE(self->startedMs, 0);
    EXPECT_LE(self->startedMs, ProcessTable::nowMs());
    EXPECT_TRUE(anyRuns(exe));
    EXPECT_TRUE(ProcessTable::runsFile(::getpid(), exe.st_dev, exe.st_ino));
}

TEST_F(ProcessTableTest, AStoppedProcessWithAnAwkwardName) {
    const struct stat file = statOf(program);
    const std::optional<ProcessTable::Details> details = ProcessTable::details(child);
    ASSERT_TRUE(details.has_value());
    EXPECT_EQ(details->device, file.st_dev);
    EXPECT_EQ(details->inode, file.st_ino);
    EXPECT_EQ(details->user, ::geteuid());
    EXPECT_TRUE(details->stopped()) << details->state;
    // It started after this test program and not after now.
    EXPECT_GE(details->startedMs, ProcessTable::details(::getpid())->startedMs);
    EXPECT_LE(details->startedMs, ProcessTable::nowMs());

    EXPECT_TRUE(listed(child, program));
    EXPECT_TRUE(anyRuns(file));
    EXPECT_TRUE(ProcessTable::runsFile(child, file.st_dev, file.st_ino));
    const struct stat other = statOf("/bin/sh");
    EXPECT_FALSE(ProcessTable::runsFile(child, other.st_dev, other.st_ino));

    const std::optional<std::vector<std::string>> environment = ProcessTable::environment(child);
    ASSERT_TRUE(environment.has_value());
    EXPECT_EQ(*environment, std::vector<std::string>{"TAVI_TEST_MARK=a b=c"});

    // Let go on, it is no longer stopped.
    ASSERT_EQ(::kill(child, SIGCONT), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, WCONTINUED), child);
    ASSERT_TRUE(WIFCONTINUED(status));
    EXPECT_FALSE(ProcessTable::details(child)->stopped());
}

TEST_F(ProcessTableTest, EndedThenCollected) {
    const struct stat file = statOf(program);
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    siginfo_t info{};
    // Ended but not yet collected: it runs no file and has no details.
    ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT), 0);
    EXPECT_FALSE(ProcessTable::details(child).has_value());
    EXPECT_FALSE(ProcessTable::runsFile(child, file.st_dev, file.st_ino));
    EXPECT_FALSE(anyRuns(file));

    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const pid_t gone = child;
    child = -1;
    EXPECT_FALSE(ProcessTable::details(gone).has_value());
    EXPECT_FALSE(ProcessTable::environment(gone).has_value());
    EXPECT_FALSE(listed(gone, program));
    EXPECT_FALSE(ProcessTable::details(0).has_value());
    EXPECT_FALSE(ProcessTable::details(-5).has_value());
    EXPECT_FALSE(ProcessTable::environment(0).has_value());
}

// Hundreds of processes are looked at by several threads while the listing
// goes on: each is found once, with its own file, and the order stays the
// listing's.
TEST(ProcessTable, AWalkOfManyProcessesFindsEachOnce) {
    constexpr int kChildren = 1200;
    std::vector<pid_t> children;
    for (int i = 0; i < kChildren; ++i) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::pause();
            ::_exit(0);
        }
        children.push_back(pid);
    }
    const std::vector<ProcessTable::Entry> all = ProcessTable::walk();
    for (const pid_t pid : children)
        ::kill(pid, SIGKILL);
    for (const pid_t pid : children)
        ::waitpid(pid, nullptr, 0);

    char self[4096];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self);
    ASSERT_GT(length, 0);
    const std::string executable(self, static_cast<size_t>(length));
    for (const pid_t pid : children) {
        const auto found =
            std::count_if(all.begin(), all.end(),
                          [&](const ProcessTable::Entry& entry) { return entry.pid == pid; });
        ASSERT_EQ(found, 1) << pid;
    }
    for (const ProcessTable::Entry& entry : all) {
        if (std::find(children.begin(), children.end(), entry.pid) != children.end()) {
            EXPECT_EQ(entry.executable, executable) << entry.pid;
        }
    }
    // /proc lists processes by rising id.
    EXPECT_TRUE(std::is_sorted(
        all.begin(), all.end(),
        [](const ProcessTable::Entry& a, const ProcessTable::Entry& b) { return a.pid < b.pid; }));
}

} // namespace

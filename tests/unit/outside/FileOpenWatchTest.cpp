// The watch on a program's file: a start of the program is noted, and so
// is any other opening; nothing else is. Each start is waited for as the
// system reports its end (waitpid).
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "outside/FileOpenWatch.h"
#include "outside/ProcessWalkAhead.h"

extern char** environ;

namespace {

// Runs the program with the arguments to its end.
void run(const std::string& program, std::vector<std::string> arguments = {}) {
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
}

class FileOpenWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        program = QFile::encodeName(dir.path()).toStdString() + "/program";
        ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/true"), QFile::decodeName(program.c_str())));
        ASSERT_EQ(::chmod(program.c_str(), 0700), 0);
    }

    QTemporaryDir dir;
    std::string program;
};

TEST_F(FileOpenWatchTest, NotesEachStartAndAnyOpeningSinceTheLastRestart) {
    FileOpenWatch watch(program.c_str());
    EXPECT_FALSE(watch.opened());
    run("/bin/true"); // another program
    EXPECT_FALSE(watch.opened());

    run(program);
    EXPECT_TRUE(watch.opened());
    EXPECT_TRUE(watch.opened()) << "noted until the next restart";
    watch.restart();
    EXPECT_FALSE(watch.opened());

    // A copy opens it too: taken for a start, it only costs a look.
    const int file = ::open(program.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(file, 0);
    ::close(file);
    EXPECT_TRUE(watch.opened());
}

TEST_F(FileOpenWatchTest, AWatchThatCannotTellCountsEveryLookAsAStart) {
    FileOpenWatch missing((program + ".none").c_str());
    EXPECT_TRUE(missing.opened());
    missing.restart();
    EXPECT_TRUE(missing.opened());

    FileOpenWatch stopped(program.c_str());
    EXPECT_FALSE(stopped.opened());
    stopped.stop();
    EXPECT_TRUE(stopped.opened());
    stopped.restart();
    EXPECT_TRUE(stopped.opened());
}

// The walk begun ahead finds this very process, and the instance's watch,
// begun before it, notes a later start of this program's own file.
TEST(ProcessWalkAhead, FindsThisProcessAndNotesALaterStartOfThisProgram) {
    ProcessWalkAhead ahead(true);
    std::unique_ptr<FileOpenWatch> watch = ahead.takeWatch();
    ASSERT_TRUE(watch);
    EXPECT_FALSE(ahead.takeWatch()) << "taken once";
    EXPECT_FALSE(watch->opened());

    const std::vector<ProcessTable::Entry> walk = ahead.take();
    EXPECT_TRUE(std::any_of(walk.begin(), walk.end(), [](const ProcessTable::Entry& entry) {
        return entry.pid == ::getpid();
    }));
    EXPECT_TRUE(ahead.take().empty()) << "taken once";
    EXPECT_GE(ahead.ageUs(), 0);

    char self[4096];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self);
    ASSERT_GT(length, 0);
    run(std::string(self, static_cast<size_t>(length)), {"--gtest_list_tests"});
    EXPECT_TRUE(watch->opened());

    EXPECT_FALSE(ProcessWalkAhead(false).takeWatch()) << "a start that runs alone watches nothing";
}

} // namespace

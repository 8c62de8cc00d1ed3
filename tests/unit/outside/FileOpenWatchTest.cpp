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
    EXPECT_TRUE(watch.restart()) << "a restart tells what it forgets";
    EXPECT_FALSE(watch.opened());
    EXPECT_FALSE(watch.restart());

    // A copy opens it too: taken for a start, it only costs a look.
    const int file = ::open(program.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(file, 0);
    ::close(file);
    EXPECT_TRUE(watch.opened());
}

TEST_F(FileOpenWatchTest, AWatchThatCannotTellCountsEveryLookAsAStart) {
    FileOpenWatch missing((program + ".none").c_str());
    EXPECT_TRUE(missing.opened());
    EXPECT_TRUE(missing.restart());
    EXPECT_TRUE(missing.opened());

    FileOpenWatch stopped(program.c_str());
    EXPECT_FALSE(stopped.opened());
    stopped.stop();
    EXPECT_TRUE(stopped.opened());
    EXPECT_TRUE(stopped.restart());
    EXPECT_TRUE(stopped.opened());
}

} // namespace

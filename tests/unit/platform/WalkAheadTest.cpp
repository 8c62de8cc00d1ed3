// The walk the front door begins while the application loads: it answers
// the program's first question of which programs run, and the look for
// starts on their way trusts it only when no start of the program came
// since it began.
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <spawn.h>
#include <sys/wait.h>

#include "mock/Fakes.h"
#include "outside/WalkAhead.h"
#include "platform/RecentProcesses.h"

extern char** environ;

namespace {

bool showsThisProcess(const RecentProcesses::Walk& walk) {
    const qint64 self = QCoreApplication::applicationPid();
    return std::any_of(walk->begin(), walk->end(),
                       [self](const RunningProcess& process) { return process.pid == self; });
}

// A program of the test's own: the watch on it sees no other test's starts.
class WalkAheadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        program = QFile::encodeName(dir.filePath(QStringLiteral("program")));
        ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/true"), QFile::decodeName(program)));
        ASSERT_TRUE(
            QFile::setPermissions(QFile::decodeName(program), QFile::ReadOwner | QFile::ExeOwner));
        processes.ownStartSeen = false;
    }

    void start() {
        char* argv[] = {program.data(), nullptr};
        pid_t pid = 0;
        ASSERT_EQ(::posix_spawn(&pid, program.constData(), nullptr, nullptr, argv, environ), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    }

    // Adopted as the application adopts it, with later starts watched for.
    void adopt(std::unique_ptr<WalkAhead> ahead) {
        ASSERT_TRUE(ahead);
        RecentProcesses::adoptWalkAhead(std::move(ahead));
    }

    QTemporaryDir dir;
    QByteArray program;
    FakeClock clock;
    Clock::ScopedOverride useClock{&clock};
    FakeProcessList processes;
    ProcessList::ScopedOverride useProcesses{&processes};
};

TEST_F(WalkAheadTest, AnswersTheFirstQuestionsAndVouchesForStartsWithoutAWalk) {
    adopt(WalkAhead::begin(program.constData()));
    RecentProcesses::watchStarts();
    const RecentProcesses::Walk first = RecentProcesses::get();
    EXPECT_TRUE(showsThisProcess(first));
    EXPECT_EQ(RecentProcesses::get(), first);
    EXPECT_EQ(RecentProcesses::withEveryStart(), first);
    EXPECT_EQ(processes.walks, 0);
}

// Each row: why the walk begun ahead cannot vouch for every start.
struct Untrusted {
    const char* name;
    bool watched;     // the door watched the program's starts
    bool startBefore; // a start came before the application's own watch
};

class WalkAheadUntrusted : public WalkAheadTest, public ::testing::WithParamInterface<Untrusted> {};

TEST_P(WalkAheadUntrusted, StillAnswersWhichProgramsRunButTheStartsLookWalks) {
    adopt(WalkAhead::begin(GetParam().watched ? program.constData() : nullptr));
    if (GetParam().startBefore)
        start();
    RecentProcesses::watchStarts();
    const RecentProcesses::Walk first = RecentProcesses::get();
    EXPECT_TRUE(showsThisProcess(first));
    EXPECT_EQ(processes.walks, 0);
    EXPECT_NE(RecentProcesses::withEveryStart(), first);
    EXPECT_EQ(processes.walks, 1);
}

const Untrusted kUntrusted[] = {
    {"start_while_the_application_loaded", true, true},
    {"no_watch", false, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, WalkAheadUntrusted, ::testing::ValuesIn(kUntrusted),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(WalkAheadTest, IsNotUsedOnceOlderThanAnyWalkMayBe) {
    adopt(WalkAhead::begin(program.constData()));
    clock.advance(RecentProcesses::kMaxAgeMs * 1000 + 1);
    RecentProcesses::get();
    EXPECT_EQ(processes.walks, 1);
}

} // namespace

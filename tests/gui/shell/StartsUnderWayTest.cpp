// Which processes the instance takes for other starts of the program still
// on their way to it.
#include <QCoreApplication>

#include <gtest/gtest.h>

#include "mock/Fakes.h"
#include "platform/RecentProcesses.h"
#include "shell/instance/StartsUnderWay.h"

namespace {

const QString kProgram = QStringLiteral("/opt/Tavi Ai.app/Contents/MacOS/Tavi Ai");
constexpr uint kUser = 1000;
constexpr quint64 kDevice = 2049;
constexpr quint64 kInode = 77;
const QList<QByteArray> kEnvironment{"HOME=/home/u", "XDG_RUNTIME_DIR=/run/user/1000", "LANG=C"};

class StartsUnderWayTest : public ::testing::Test {
protected:
    void SetUp() override {
        add(self, kProgram, ProcessDetails{kUser, kDevice, kInode, 40});
        // Everything else on the machine.
        add(1, QStringLiteral("/usr/lib/systemd/systemd"), ProcessDetails{0, kDevice, 5, 9000000});
        add(700, QStringLiteral("/usr/bin/bash"), ProcessDetails{kUser, kDevice, 6, 100});
    }

    void add(qint64 pid, const QString& executable, std::optional<ProcessDetails> details,
             std::optional<QList<QByteArray>> environment = kEnvironment) {
        processes.running.append({pid, executable});
        if (details)
            processes.detailsOf.insert(pid, *details);
        if (environment)
            processes.environmentOf.insert(pid, *environment);
    }

    const qint64 self = QCoreApplication::applicationPid();
    // Walks are shared for half a second: time moves only when the test
    // says so.
    FakeClock clock;
    Clock::ScopedOverride useClock{&clock};
    FakeProcessList processes;
    ProcessList::ScopedOverride useProcesses{&processes};
};

TEST_F(StartsUnderWayTest, OnlyARunningStartOfThisVeryFileByTheSameUserIsOnItsWay) {
    const ProcessDetails young{kUser, kDevice, kInode, 3};
    ProcessDetails stopped = young;
    stopped.stopped = true;
    const struct {
        const char* what;
        QString executable;
        std::optional<ProcessDetails> details;
        bool onItsWay;
        std::optional<QList<QByteArray>> environment = kEnvironment;
    } cases[] = {
        {"a start still loading", kProgram, young, true},
        {"a start held up for long", kProgram, ProcessDetails{kUser, kDevice, kInode, 600000},
         true},
        {"a stopped or traced start", kProgram, stopped, false},
        {"another user's start", kProgram, ProcessDetails{kUser + 1, kDevice, kInode, 3}, false},
        {"an older build replaced at the same path", kProgram,
         ProcessDetails{kUser, kDevice, kInode + 1, 3}, false},
        {"the same inode on another device", kProgram,
         ProcessDetails{kUser, kDevice + 1, kInode, 3}, false},
        {"an older build at another path", QStringLiteral("/opt/old/Tavi Ai"),
         ProcessDetails{kUser, kDevice, kInode + 2, 3}, false},
        {"a process gone since the walk", kProgram, std::nullopt, false},
        {"a start for another runtime folder", kProgram, young, false,
         QList<QByteArray>{"XDG_RUNTIME_DIR=/tmp/other"}},
        {"a start for no runtime folder", kProgram, young, false, QList<QByteArray>{"HOME=/"}},
        {"a start whose environment cannot be read", kProgram, young, false, std::nullopt},
        {"the same folder, the environment otherwise different", kProgram, young, true,
         QList<QByteArray>{"XDG_RUNTIME_DIR=/run/user/1000"}},
        {"the same folder spelled with a trailing slash", kProgram, young, true,
         QList<QByteArray>{"XDG_RUNTIME_DIR=/run/user/1000/"}},
        {"the same folder spelled with a dot", kProgram, young, true,
         QList<QByteArray>{"XDG_RUNTIME_DIR=/run/user/./1000"}},
    };
    for (const auto& c : cases) {
        processes.running.removeIf([](const RunningProcess& p) { return p.pid == 4242; });
        processes.detailsOf.remove(4242);
        processes.environmentOf.remove(4242);
        add(4242, c.executable, c.details, c.environment);
        // Each case is a machine of its own, with a walk of its own.
        RecentProcesses::drop();
        StartsUnderWay starts;
        EXPECT_EQ(starts.any(), c.onItsWay) << c.what;
    }
}

// A start that has connected is no longer on its way, whatever it does next
// (it hands over and ends, or it was told that it is too late and waits
// for the next instance).
TEST_F(StartsUnderWayTest, AStartThatReachedTheInstanceIsNoLongerOnItsWay) {
    add(4242, kProgram, ProcessDetails{kUser, kDevice, kInode, 3});
    QList<qint64> reached;
    StartsUnderWay starts({}, [&](qint64 pid) { return reached.contains(pid); });
    EXPECT_TRUE(starts.any());
    reached.append(4242);
    EXPECT_FALSE(starts.any());
}

TEST_F(StartsUnderWayTest, NothingElseOfOursRunning) {
    StartsUnderWay starts;
    EXPECT_FALSE(starts.any());
    EXPECT_EQ(processes.walks, 1);
}

// The walk of the running tests just before is used again while it is
// young; a start that came up since is seen by the next walk.
TEST_F(StartsUnderWayTest, SharesTheRecentWalk) {
    RecentProcesses::get();
    StartsUnderWay starts;
    EXPECT_FALSE(starts.any());
    EXPECT_EQ(processes.walks, 1);
    add(4242, kProgram, ProcessDetails{kUser, kDevice, kInode, 3});
    clock.advance(RecentProcesses::kMaxAgeMs * 1000);
    EXPECT_FALSE(starts.any());
    EXPECT_EQ(processes.walks, 1);
    clock.advance(1);
    EXPECT_TRUE(starts.any());
    EXPECT_EQ(processes.walks, 2);
}

// The look that decides to stop waiting cannot rest on a walk that
// predates a start.
TEST_F(StartsUnderWayTest, ALookMadeNowSeesAStartTheRecentWalkMissed) {
    StartsUnderWay starts;
    EXPECT_FALSE(starts.any());
    add(4242, kProgram, ProcessDetails{kUser, kDevice, kInode, 3});
    EXPECT_FALSE(starts.any(StartsUnderWay::Look::Recent));
    EXPECT_TRUE(starts.any(StartsUnderWay::Look::Now));
    EXPECT_EQ(processes.walks, 2);
    EXPECT_TRUE(starts.any(StartsUnderWay::Look::Recent)) << "the walk made now is shared";
}

// Once the program's own starts are watched for, a look made now trusts the
// last walk, however old, for as long as no start came since it began: the
// starts it lists are still looked at anew, and a start noted since makes
// the look walk again.
TEST_F(StartsUnderWayTest, ALookMadeNowUsesTheLastWalkWhileNoStartCameSinceItBegan) {
    add(4242, kProgram, ProcessDetails{kUser, kDevice, kInode, 3});
    processes.ownStartSeen = false;
    RecentProcesses::walkedAhead(0, true);
    StartsUnderWay starts;
    EXPECT_TRUE(starts.any(StartsUnderWay::Look::Recent));
    clock.advance(60 * 1000 * 1000);
    EXPECT_TRUE(starts.any(StartsUnderWay::Look::Now));
    EXPECT_EQ(processes.walks, 1);
    processes.detailsOf.remove(4242); // it has ended
    EXPECT_FALSE(starts.any(StartsUnderWay::Look::Now));
    EXPECT_EQ(processes.walks, 1);

    add(4343, kProgram, ProcessDetails{kUser, kDevice, kInode, 3});
    processes.ownStartSeen = true;
    const int watches = processes.ownStartWatches;
    EXPECT_TRUE(starts.any(StartsUnderWay::Look::Now));
    EXPECT_EQ(processes.walks, 2);
    EXPECT_EQ(processes.ownStartWatches, watches + 1) << "the watch begins anew with the walk";
}

TEST_F(StartsUnderWayTest, TheInstanceSeenHoldingTheLockIsNoStart) {
    add(500, kProgram, ProcessDetails{kUser, kDevice, kInode, 900});
    EXPECT_FALSE(StartsUnderWay({500}).any());
    EXPECT_TRUE(StartsUnderWay().any());
}

TEST_F(StartsUnderWayTest, AProcessThatCannotTellItselfWaitsForNobody) {
    add(4242, kProgram, ProcessDetails{kUser, kDevice, kInode, 3});
    processes.environmentOf.remove(self);
    EXPECT_FALSE(StartsUnderWay().any());
    processes.environmentOf.insert(self, kEnvironment);
    processes.detailsOf.remove(self);
    EXPECT_FALSE(StartsUnderWay().any());
}

// Neither names a runtime folder: both look for the instance in the same
// place.
TEST_F(StartsUnderWayTest, NoRuntimeFolderOnEitherSide) {
    processes.environmentOf.insert(self, {"HOME=/home/u"});
    add(4242, kProgram, ProcessDetails{kUser, kDevice, kInode, 3}, QList<QByteArray>{});
    EXPECT_TRUE(StartsUnderWay().any());
}

TEST_F(StartsUnderWayTest, AStartThatEndsIsNoLongerWaitedFor) {
    add(4242, kProgram, ProcessDetails{kUser, kDevice, kInode, 3});
    StartsUnderWay starts;
    EXPECT_TRUE(starts.any());
    // Ended: it has no details any more, even while a recent walk of the
    // process list still names it.
    processes.detailsOf.remove(4242);
    EXPECT_FALSE(starts.any());
    processes.running.removeLast();
    EXPECT_FALSE(starts.any());
}

} // namespace

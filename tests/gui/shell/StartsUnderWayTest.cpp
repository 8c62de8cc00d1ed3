// Which processes the instance takes for other starts of the program still
// on their way to it.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "door/InstanceFolder.h"
#include "mock/Fakes.h"
#include "platform/RecentProcesses.h"
#include "shell/instance/StartsUnderWay.h"

namespace {

const QString kProgram = QStringLiteral("/opt/Tavi Ai.app/Contents/MacOS/Tavi Ai");
constexpr uint kUser = 1000;
constexpr quint64 kDevice = 2049;
constexpr quint64 kInode = 77;

// A runtime folder of the user's own, and the instance's folder in it.
class Runtime {
public:
    Runtime() {
        ::chmod(QFile::encodeName(m_dir.path()).constData(), 0700);
        path = QFile::encodeName(m_dir.path());
    }
    QByteArray variable() const { return "XDG_RUNTIME_DIR=" + path; }
    // The folder a start with the environment makes for the instance.
    static QByteArray folderFor(const QList<QByteArray>& environment) {
        return QByteArray::fromStdString(
            InstanceFolder::forStart([&](const char* name) -> const char* {
                const QByteArray prefix = QByteArray(name) + '=';
                for (const QByteArray& entry : environment) {
                    if (entry.startsWith(prefix))
                        return entry.constData() + prefix.size();
                }
                return nullptr;
            }));
    }
    QByteArray path;

private:
    QTemporaryDir m_dir;
};

class StartsUnderWayTest : public ::testing::Test {
protected:
    void SetUp() override {
        kEnvironment = {"HOME=/home/u", runtime.variable(), "LANG=C"};
        folder = Runtime::folderFor(kEnvironment);
        ASSERT_FALSE(folder.isEmpty());
        add(self, kProgram, ProcessDetails{kUser, kDevice, kInode, 40});
        // Everything else on the machine.
        add(1, QStringLiteral("/usr/lib/systemd/systemd"), ProcessDetails{0, kDevice, 5, 9000000});
        add(700, QStringLiteral("/usr/bin/bash"), ProcessDetails{kUser, kDevice, 6, 100});
    }

    // A process started with this instance's environment.
    void add(qint64 pid, const QString& executable, std::optional<ProcessDetails> details) {
        add(pid, executable, details, kEnvironment);
    }
    // environment: nothing when it cannot be read.
    void add(qint64 pid, const QString& executable, std::optional<ProcessDetails> details,
             std::optional<QList<QByteArray>> environment) {
        processes.running.append({pid, executable});
        if (details)
            processes.detailsOf.insert(pid, *details);
        if (environment)
            processes.environmentOf.insert(pid, *environment);
    }

    Runtime runtime;
    QList<QByteArray> kEnvironment;
    // This instance's folder, in the runtime folder.
    QByteArray folder;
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
    const Runtime other;
    const QByteArray temporary = "TMPDIR=" + runtime.path;
    const struct {
        const char* what;
        QString executable;
        std::optional<ProcessDetails> details;
        bool onItsWay;
        std::optional<QList<QByteArray>> environment;
    } cases[] = {
        {"a start still loading", kProgram, young, true, kEnvironment},
        {"a start held up for long", kProgram, ProcessDetails{kUser, kDevice, kInode, 600000}, true,
         kEnvironment},
        {"a stopped or traced start", kProgram, stopped, false, kEnvironment},
        {"another user's start", kProgram, ProcessDetails{kUser + 1, kDevice, kInode, 3}, false,
         kEnvironment},
        {"an older build replaced at the same path", kProgram,
         ProcessDetails{kUser, kDevice, kInode + 1, 3}, false, kEnvironment},
        {"the same inode on another device", kProgram,
         ProcessDetails{kUser, kDevice + 1, kInode, 3}, false, kEnvironment},
        {"an older build at another path", QStringLiteral("/opt/old/Tavi Ai"),
         ProcessDetails{kUser, kDevice, kInode + 2, 3}, false, kEnvironment},
        {"a process gone since the walk", kProgram, std::nullopt, false, kEnvironment},
        {"a start for another runtime folder", kProgram, young, false,
         QList<QByteArray>{other.variable()}},
        {"a start for no runtime folder, another temporary folder", kProgram, young, false,
         QList<QByteArray>{"HOME=/", temporary}},
        {"a start whose environment cannot be read", kProgram, young, false, std::nullopt},
        {"the same folder, the environment otherwise different", kProgram, young, true,
         QList<QByteArray>{runtime.variable()}},
        {"the same folder spelled with a trailing slash", kProgram, young, true,
         QList<QByteArray>{runtime.variable() + "/"}},
        {"the same folder spelled with a dot", kProgram, young, true,
         QList<QByteArray>{runtime.variable() + "/."}},
    };
    for (const auto& c : cases) {
        processes.running.removeIf([](const RunningProcess& p) { return p.pid == 4242; });
        processes.detailsOf.remove(4242);
        processes.environmentOf.remove(4242);
        add(4242, c.executable, c.details, c.environment);
        // Each case is a machine of its own, with a walk of its own.
        RecentProcesses::drop();
        StartsUnderWay starts(folder);
        EXPECT_EQ(starts.any(), c.onItsWay) << c.what;
    }
}

// A start that has connected is no longer on its way, whatever it does next
// (it hands over and ends, or it was told that it is too late and waits
// for the next instance).
TEST_F(StartsUnderWayTest, AStartThatReachedTheInstanceIsNoLongerOnItsWay) {
    add(4242, kProgram, ProcessDetails{kUser, kDevice, kInode, 3});
    QList<qint64> reached;
    StartsUnderWay starts(folder, {}, [&](qint64 pid) { return reached.contains(pid); });
    EXPECT_TRUE(starts.any());
    reached.append(4242);
    EXPECT_FALSE(starts.any());
}

TEST_F(StartsUnderWayTest, NothingElseOfOursRunning) {
    StartsUnderWay starts(folder);
    EXPECT_FALSE(starts.any());
    EXPECT_EQ(processes.walks, 1);
}

// The walk of the running tests just before is used again while it is
// young; a start that came up since is seen by the next walk.
TEST_F(StartsUnderWayTest, SharesTheRecentWalk) {
    RecentProcesses::get();
    StartsUnderWay starts(folder);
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
    StartsUnderWay starts(folder);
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
// the look walk again. A start noted as a walk began may still be inside
// its exec, where no walk sees it, for as long as it takes: every later
// look walks again too, and sees it once its exec is done.
TEST_F(StartsUnderWayTest, ALookMadeNowUsesTheLastWalkWhileNoStartCameSinceItBegan) {
    add(4242, kProgram, ProcessDetails{kUser, kDevice, kInode, 3});
    processes.ownStartSeen = false;
    RecentProcesses::watchStarts();
    StartsUnderWay starts(folder);
    EXPECT_TRUE(starts.any(StartsUnderWay::Look::Recent));
    clock.advance(60 * 1000 * 1000);
    EXPECT_TRUE(starts.any(StartsUnderWay::Look::Now));
    EXPECT_EQ(processes.walks, 1);
    processes.detailsOf.remove(4242); // it has ended
    EXPECT_FALSE(starts.any(StartsUnderWay::Look::Now));
    EXPECT_EQ(processes.walks, 1);

    // A start noted as the next walk begins, still inside its exec through
    // that walk and two more: /proc shows it as the program only at the
    // fourth.
    processes.ownStartSeen = true;
    const int watches = processes.ownStartWatches;
    EXPECT_FALSE(starts.any(StartsUnderWay::Look::Now));
    EXPECT_EQ(processes.walks, 2);
    EXPECT_EQ(processes.ownStartWatches, watches + 1) << "the watch begins anew with the walk";
    for (const int walks : {3, 4}) {
        EXPECT_FALSE(starts.any(StartsUnderWay::Look::Now));
        EXPECT_EQ(processes.walks, walks)
            << "the start noted as an earlier walk began may still be in its exec";
    }
    add(4343, kProgram, ProcessDetails{kUser, kDevice, kInode, 3});
    EXPECT_TRUE(starts.any(StartsUnderWay::Look::Now));
    EXPECT_EQ(processes.walks, 5);
}

TEST_F(StartsUnderWayTest, TheInstanceSeenHoldingTheLockIsNoStart) {
    add(500, kProgram, ProcessDetails{kUser, kDevice, kInode, 900});
    EXPECT_FALSE(StartsUnderWay(folder, {500}).any());
    EXPECT_TRUE(StartsUnderWay(folder).any());
}

TEST_F(StartsUnderWayTest, AProcessThatCannotTellItselfWaitsForNobody) {
    add(4242, kProgram, ProcessDetails{kUser, kDevice, kInode, 3});
    EXPECT_FALSE(StartsUnderWay(QByteArray()).any()) << "no folder, nobody to wait for";
    processes.detailsOf.remove(self);
    EXPECT_FALSE(StartsUnderWay(folder).any());
}

// Neither names a runtime folder: a start looks for the instance in the
// temporary folder's, and only one that names the same temporary folder
// is on its way (two such instances never wait for each other).
TEST_F(StartsUnderWayTest, NoRuntimeFolderOnEitherSide) {
    const QList<QByteArray> here{"HOME=/home/u", "TMPDIR=" + runtime.path};
    const QByteArray ours = Runtime::folderFor(here);
    ASSERT_FALSE(ours.isEmpty());
    add(4242, kProgram, ProcessDetails{kUser, kDevice, kInode, 3}, here);
    EXPECT_TRUE(StartsUnderWay(ours).any());
    const Runtime other;
    processes.environmentOf.insert(4242, {"HOME=/home/u", "TMPDIR=" + other.path});
    RecentProcesses::drop();
    EXPECT_FALSE(StartsUnderWay(ours).any());
}

TEST_F(StartsUnderWayTest, AStartThatEndsIsNoLongerWaitedFor) {
    add(4242, kProgram, ProcessDetails{kUser, kDevice, kInode, 3});
    StartsUnderWay starts(folder);
    EXPECT_TRUE(starts.any());
    // Ended: it has no details any more, even while a recent walk of the
    // process list still names it.
    processes.detailsOf.remove(4242);
    EXPECT_FALSE(starts.any());
    processes.running.removeLast();
    EXPECT_FALSE(starts.any());
}

} // namespace

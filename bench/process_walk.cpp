// Cost of one walk of the process list with many processes running, against
// its floor: one listing of /proc and one readlink of each process's exe
// link, nothing else. The program starts the extra sleeping processes itself
// (TAVI_BENCH_EXTRA_PROCESSES, default 2000) and ends them when it exits.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "catalogue/RunningBundles.h"
#include "mock/PlistFiles.h"
#include "platform/ProcessList.h"

namespace {

// Children that sleep until the benchmark ends.
class Sleepers {
public:
    Sleepers() {
        const QByteArray wanted = qgetenv("TAVI_BENCH_EXTRA_PROCESSES");
        const int count = wanted.isEmpty() ? 2000 : wanted.toInt();
        for (int i = 0; i < count; ++i) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::execl("/bin/sleep", "sleep", "100000", static_cast<char*>(nullptr));
                ::_exit(127);
            }
            if (pid > 0)
                m_pids.push_back(pid);
        }
    }
    ~Sleepers() {
        for (const pid_t pid : m_pids)
            ::kill(pid, SIGKILL);
        for (const pid_t pid : m_pids)
            ::waitpid(pid, nullptr, 0);
    }
    Sleepers(const Sleepers&) = delete;
    Sleepers& operator=(const Sleepers&) = delete;

private:
    std::vector<pid_t> m_pids;
};

void ensureSleepers() {
    static Sleepers sleepers;
}

// The floor: what any walk of /proc has to do.
void BM_ReaddirReadlinkFloor(benchmark::State& state) {
    ensureSleepers();
    char link[NAME_MAX + 8];
    char target[PATH_MAX];
    for (auto _ : state) {
        DIR* proc = ::opendir("/proc");
        const int fd = ::dirfd(proc);
        int found = 0;
        while (const dirent* entry = ::readdir(proc)) {
            if (entry->d_name[0] < '0' || entry->d_name[0] > '9')
                continue;
            std::snprintf(link, sizeof link, "%s/exe", entry->d_name);
            if (::readlinkat(fd, link, target, sizeof target) > 0)
                ++found;
        }
        ::closedir(proc);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_ReaddirReadlinkFloor)->Unit(benchmark::kMillisecond);

// The platform's walk, as every running test without a snapshot takes it.
void BM_ProcessListWalk(benchmark::State& state) {
    ensureSleepers();
    for (auto _ : state)
        benchmark::DoNotOptimize(ProcessList::instance().processes());
}
BENCHMARK(BM_ProcessListWalk)->Unit(benchmark::kMillisecond);

// One whole running test of a bundle that does not run: its Info.plist, its
// executable's first line, the walk, the comparison with every process.
void runningTest(benchmark::State& state, const QByteArray& executable) {
    ensureSleepers();
    QTemporaryDir dir;
    const QString bundle = dir.path() + QStringLiteral("/Adobe Illustrator.app");
    QDir().mkpath(bundle + QStringLiteral("/Contents/MacOS"));
    QFile plist(bundle + QStringLiteral("/Contents/Info.plist"));
    plist.open(QIODevice::WriteOnly);
    plist.write(PlistFiles::toXml(
        QVariantMap{{QStringLiteral("CFBundleExecutable"), QStringLiteral("Adobe Illustrator")}}));
    plist.close();
    QFile exe(bundle + QStringLiteral("/Contents/MacOS/Adobe Illustrator"));
    exe.open(QIODevice::WriteOnly);
    exe.write(executable);
    exe.close();
    const QFileInfo info(bundle);
    for (auto _ : state)
        benchmark::DoNotOptimize(RunningBundles::isRunning(info));
}

void BM_RunningTestOneWalk(benchmark::State& state) {
    runningTest(state, QByteArray());
}
BENCHMARK(BM_RunningTestOneWalk)->Unit(benchmark::kMillisecond);

// The same for a script whose interpreter every sleeper runs: the most a
// script's test can cost, the arguments of each process read.
void BM_RunningTestOneWalkEveryProcessAnInterpreter(benchmark::State& state) {
    runningTest(state, "#!/bin/sleep\n");
}
BENCHMARK(BM_RunningTestOneWalkEveryProcessAnInterpreter)->Unit(benchmark::kMillisecond);

} // namespace

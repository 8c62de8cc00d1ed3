// Cost of the opening decision with many installed versions and a long
// process list, and of the pieces it is made of.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "catalogue/IllustratorApp.h"
#include "catalogue/RunningBundles.h"
#include "catalogue/ShellPath.h"
#include "catalogue/VersionText.h"
#include "mock/PlistFiles.h"
#include "mock/SettingsDefaults.h"
#include "platform/ProcessList.h"
#include "settings/Preferences.h"

namespace {

// Answers from the fixed list in running rather than from the machine, so the decision sees a
// known set of processes. runs finds the first entry with that pid and compares canonical paths,
// so two routes to the same executable file match; an unknown pid gives false.
class ListedProcesses final : public ProcessList {
public:
    QList<RunningProcess> processes() override { return running; }
    bool runs(qint64 pid, const ProgramFile& program) override {
        for (const RunningProcess& process : running) {
            if (process.pid == pid)
                return QFileInfo(process.executable).canonicalFilePath() ==
                       QFileInfo(QFile::decodeName(QByteArray::fromStdString(program.path())))
                           .canonicalFilePath();
        }
        return false;
    }
    // The remaining queries answer with nothing or false, so no process ever gives details, an
    // environment or agrees to quit.
    std::optional<ProcessDetails> details(qint64) override { return std::nullopt; }
    std::optional<QList<QByteArray>> environment(qint64) override { return std::nullopt; }
    bool requestQuit(qint64, const QString&) override { return false; }
    QList<RunningProcess> running;
};

// 30 installed release versions (majors 1 to 30) and 500 processes, none of
// them an Illustrator unless asked.
struct Setup {
    // The catalogue lists are static and shared by every benchmark, so they are cleared before
    // filling. Each bundle gets a real Info.plist and an empty executable file on disk. For
    // example, major 7 gives ".../Adobe Illustrator 7/Adobe Illustrator.app", version "7.0.0" and
    // the entry "7.0".
    explicit Setup(bool candidateRunning) {
        IllustratorApp::AppClassALL.clear();
        IllustratorApp::AppVerAllMajorAndMinor.clear();
        SettingsDefaults::restore();
        for (int major = 1; major <= 30; ++major) {
            const QString bundle =
                dir.path() +
                QStringLiteral("/Adobe Illustrator %1/Adobe Illustrator.app").arg(major);
            QDir().mkpath(bundle + QStringLiteral("/Contents/MacOS"));
            QFile plist(bundle + QStringLiteral("/Contents/Info.plist"));
            plist.open(QIODevice::WriteOnly);
            plist.write(PlistFiles::toXml(QVariantMap{
                {QStringLiteral("CFBundleExecutable"), QStringLiteral("Adobe Illustrator")}}));
            QFile exe(bundle + QStringLiteral("/Contents/MacOS/Adobe Illustrator"));
            exe.open(QIODevice::WriteOnly);
            auto app = std::make_shared<IllustratorApp::AppClass>();
            app->appPackege = QFileInfo(bundle);
            app->version = QStringLiteral("%1.0.0").arg(major);
            IllustratorApp::AppClassALL.append(app);
            IllustratorApp::AppVerAllMajorAndMinor.append(QStringLiteral("%1.0").arg(major));
        }
        // Pids 1 to 500, each with a path outside every bundle, so none of them matches a
        // candidate.
        for (int i = 0; i < 500; ++i)
            processes.running.append(
                {i + 1, QStringLiteral("/usr/lib/some/where/Contents/MacOS/daemon%1").arg(i)});
        // Pid 9999 runs the executable of the last bundle appended, the major-30 one.
        if (candidateRunning)
            processes.running.append(
                {9999, IllustratorApp::AppClassALL.last()->appPackege.absoluteFilePath() +
                           QStringLiteral("/Contents/MacOS/Adobe Illustrator")});
        // The document's creator version, 30.0.1, has the major of that last bundle.
        fc->File = QFileInfo(QStringLiteral("/Users/u/My Poster.ai"));
        fc->Determine_Created = QStringLiteral("30.0.1");
    }
    // Dropping the shared entries keeps them from pointing into the temporary folder after it is
    // removed; the version list is cleared by the next Setup instead.
    ~Setup() { IllustratorApp::AppClassALL.clear(); }

    QTemporaryDir dir;
    ListedProcesses processes;
    // Declared after processes, so the override is built after the list it points to and torn down
    // before it.
    ProcessList::ScopedOverride use{&processes};
    FileClassPtr fc = std::make_shared<FileClass>();
};

// Candidate (the last of 30) not running: two walks of 500 processes.
void BM_DecisionCandidateNotRunning(benchmark::State& state) {
    Setup setup(false);
    for (auto _ : state)
        benchmark::DoNotOptimize(IllustratorApp::openWithSameApp(setup.fc, true));
}
BENCHMARK(BM_DecisionCandidateNotRunning)->Unit(benchmark::kMicrosecond);

// Candidate running: one walk.
void BM_DecisionCandidateRunning(benchmark::State& state) {
    Setup setup(true);
    for (auto _ : state)
        benchmark::DoNotOptimize(IllustratorApp::openWithSameApp(setup.fc, true));
}
BENCHMARK(BM_DecisionCandidateRunning)->Unit(benchmark::kMicrosecond);

// Inside one pass of a batch: the snapshot answers, no walk.
void BM_DecisionInAPass(benchmark::State& state) {
    Setup setup(false);
    // The pass is held for the whole timed loop, so every call inside it falls within the same
    // pass.
    const RunningBundles::Pass pass;
    for (auto _ : state)
        benchmark::DoNotOptimize(IllustratorApp::openWithSameApp(setup.fc, true));
}
BENCHMARK(BM_DecisionInAPass)->Unit(benchmark::kMicrosecond);

// One walk of this machine's real process list (/proc).
void BM_RunningTestRealProcessList(benchmark::State& state) {
    Setup setup(false);
    // Declared after the setup, so this nested override is the one in force for the loop and is
    // removed first.
    ProcessList::ScopedOverride real(nullptr);
    const QFileInfo bundle = IllustratorApp::AppClassALL.last()->appPackege;
    for (auto _ : state)
        benchmark::DoNotOptimize(RunningBundles::isRunning(bundle));
}
BENCHMARK(BM_RunningTestRealProcessList)->Unit(benchmark::kMicrosecond);

void BM_ShellPath(benchmark::State& state) {
    // Spaces, parentheses, a non-ASCII dash and a dollar sign: characters a shell would split on,
    // group with or expand.
    const QString path = QStringLiteral("/Users/u/Documents/Client (2024)/Poster – final $1.ai");
    for (auto _ : state)
        benchmark::DoNotOptimize(ShellPath(path));
}
BENCHMARK(BM_ShellPath);

} // namespace

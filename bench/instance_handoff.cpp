// How long a later start waits for the running program to take its
// documents: the time from connecting to the instance socket to the answer
// "OK", into an idle instance and into a run that is busy reading documents
// (large ones among them, each read for a few hundred milliseconds outside
// the event loop). The program is the built one, against a temporary
// applications folder; hand-offs come at random moments of the run.
#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "mock/HandOffFrames.h"

namespace {

QByteArray illustratorHeader() {
    return "%!PS-Adobe-3.0\n%%Creator: Adobe Illustrator(R) 24.0\n"
           "%%AI8_CreatorVersion: 24.0.0\n%%For: bench\n";
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::abort();
}

// A temporary world for the program: one Illustrator 24 whose executable
// does nothing, settings that ask for no icon import and no time limit, and
// the documents of the busy run.
struct World {
    World() {
        const QString bundle = path("apps/Adobe Illustrator 2020/Adobe Illustrator.app");
        QDir().mkpath(bundle + QStringLiteral("/Contents/MacOS"));
        writeFile(bundle + QStringLiteral("/Contents/Info.plist"),
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                  "<key>CFBundleVersion</key><string>24.0.0</string>"
                  "<key>CFBundleExecutable</key><string>Adobe Illustrator</string>"
                  "</dict></plist>\n");
        const QString executable = bundle + QStringLiteral("/Contents/MacOS/Adobe Illustrator");
        writeFile(executable, "#!/bin/sh\nexit 0\n");
        QFile::setPermissions(executable, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir().mkpath(path("data/Tavi Ai"));
        writeFile(
            path("data/Tavi Ai/Tavi Ai.pref"),
            R"({"NonReleaseVersion": 190, "AppIconVersion": "24.0.0", "UseTimeLimit": false})");
        QDir().mkpath(path("runtime"));
        ::chmod(QFile::encodeName(path("runtime")).constData(), 0700);
        QDir().mkpath(path("docs"));
        writeFile(path("docs/small.ai"), illustratorHeader() + "%%EOF\n");
        // 64 MB without an XMP packet: looking for one takes about a tenth of
        // a second.
        QByteArray large = illustratorHeader();
        const QByteArray filler = "% a line of nothing in particular, to be read and passed\n";
        while (large.size() < 64 * 1024 * 1024)
            large += filler;
        writeFile(path("docs/large.eps"), large);
    }
    ~World() { stop(); }

    QString path(const char* name) const {
        return dir.path() + QLatin1Char('/') + QLatin1String(name);
    }
    QString socket() const { return path("runtime") + QStringLiteral("/tavi-ai/instance"); }

    // Starts the program with the documents; waits until it serves.
    bool start(const QStringList& documents) {
        QList<QByteArray> arguments{QByteArrayLiteral(TAVI_BUNDLE_DIR "/Contents/MacOS/Tavi Ai")};
        for (const QString& document : documents)
            arguments.append(QFile::encodeName(document));
        const QList<std::pair<const char*, QString>> environment{
            {"QT_QPA_PLATFORM", QStringLiteral("offscreen")},
            {"TAVI_AI_APPLICATIONS_DIR", path("apps")},
            {"XDG_DATA_HOME", path("data")},
            {"XDG_RUNTIME_DIR", path("runtime")},
            // Should anything ask, nobody is there to answer.
            {"TAVI_AI_AUTOMATION", QStringLiteral(TAVI_AUTOMATION_MODULE)},
            {"TAVI_AI_TEST_AUTOCLOSE", QStringLiteral("0")},
            {"TAVI_AI_TEST_LOG", path("test.log")}};
        m_pid = ::fork();
        if (m_pid == 0) {
            for (const auto& [name, value] : environment)
                ::setenv(name, QFile::encodeName(value).constData(), 1);
            // The program's complaints (an offscreen "raise") are not ours to print.
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 2);
            std::vector<char*> argv;
            for (QByteArray& argument : arguments)
                argv.push_back(argument.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        for (QDeadlineTimer deadline(20000); !deadline.hasExpired(); QThread::msleep(10)) {
            if (QFile::exists(socket()))
                return true;
        }
        return false;
    }

    // Waits for the program to end (it quits after its launches).
    void stop() {
        if (m_pid <= 0)
            return;
        for (QDeadlineTimer deadline(120000); !deadline.hasExpired(); QThread::msleep(20)) {
            if (::waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
                m_pid = 0;
                return;
            }
        }
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = 0;
    }

    QTemporaryDir dir;
    pid_t m_pid = 0;
};

// One hand-off as a later start makes it; the answer, empty if none came.
QByteArray handOff(const QString& socketPath, const QList<QByteArray>& paths) {
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(5000))
        return {};
    socket.write(HandOffFrames::encode(paths));
    QByteArray answer;
    while (answer.size() < 2 && socket.waitForReadyRead(5000))
        answer += socket.readAll();
    if (answer.startsWith("LA"))
        answer += socket.waitForReadyRead(1000) ? socket.readAll() : QByteArray();
    return answer;
}

void measure(benchmark::State& state, World& world, const QList<QByteArray>& paths) {
    double longest = 0;
    int refused = 0;
    for (auto _ : state) {
        // A random moment of the run.
        QThread::msleep(QRandomGenerator::global()->bounded(20));
        QElapsedTimer timer;
        timer.start();
        const QByteArray answer = handOff(world.socket(), paths);
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        longest = std::max(longest, seconds);
        if (answer != "OK")
            ++refused;
    }
    state.counters["longest_ms"] = longest * 1000;
    if (refused > 0)
        state.SkipWithError("a hand-off was not taken (the run ended too early?)");
}

void BM_HandOffIntoAnIdleInstance(benchmark::State& state) {
    World world;
    if (!world.start({}))
        return state.SkipWithError("the program did not start serving");
    measure(state, world, {}); // no documents: only brings the program forward
    ::kill(world.m_pid, SIGTERM);
}

void BM_HandOffIntoABusyRun(benchmark::State& state) {
    World world;
    // 24 large documents, each after 100 small ones.
    QStringList documents;
    for (int i = 0; i < 24; ++i) {
        for (int j = 0; j < 100; ++j)
            documents.append(world.path("docs/small.ai"));
        documents.append(world.path("docs/large.eps"));
    }
    if (!world.start(documents))
        return state.SkipWithError("the program did not start serving");
    measure(state, world, {QFile::encodeName(world.path("docs/small.ai"))});
}

BENCHMARK(BM_HandOffIntoAnIdleInstance)
    ->UseManualTime()
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HandOffIntoABusyRun)->UseManualTime()->Iterations(150)->Unit(benchmark::kMillisecond);

} // namespace

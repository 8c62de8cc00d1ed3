// The README's demonstration as a person runs it: a test applications
// folder made by scripts/make-test-applications, the program started with
// its documents, and the document that no installed version made opened in
// the newest from the chooser. Each start of a stand-in notes one line in
// opened.log, and the stand-ins run until they are asked to quit: once the
// program has ended, the ones running are all that were started.
#include <QStringList>

#include <algorithm>
#include <csignal>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <vector>

#include "e2e/shell/EndToEndFixture.h"
#include "outside/ProgramFile.h"

namespace {

class TestApplicationsEndToEnd : public ShellEndToEnd {
protected:
    void SetUp() override {
        ShellEndToEnd::SetUp();
        QProcess make;
        make.start(QStringLiteral(TAVI_SOURCE_DIR "/scripts/make-test-applications"), {apps()});
        ASSERT_TRUE(make.waitForFinished(120000));
        ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();
    }

    void TearDown() override {
        endStandIns();
        ShellEndToEnd::TearDown();
    }

    QString apps() const { return path("apps"); }

    // The processes that run a stand-in: its interpreter, handed one of the
    // bundles' scripts.
    std::vector<pid_t> standIns() const {
        std::vector<ProgramFile> programs;
        for (const char* version : {"2020", "2024"}) {
            const QString executable = apps() + QStringLiteral("/Adobe Illustrator ") +
                                       QLatin1String(version) +
                                       QStringLiteral("/Adobe Illustrator.app/Contents/MacOS/"
                                                      "Adobe Illustrator");
            if (std::optional<ProgramFile> program =
                    ProgramFile::at(QFile::encodeName(executable).toStdString()))
                programs.push_back(*program);
        }
        EXPECT_EQ(programs.size(), 2u);
        std::vector<pid_t> pids;
        for (const ProcessTable::Entry& process : ProcessTable::walk()) {
            for (const ProgramFile& program : programs) {
                if (program.mayBeRunAs(process.executable) && program.isRunBy(process.pid))
                    pids.push_back(process.pid);
            }
        }
        return pids;
    }

    // Asks every stand-in to quit, as the README says, and waits until each
    // has ended.
    void endStandIns() const {
        for (const pid_t pid : standIns()) {
            const int process = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0u));
            if (process < 0)
                continue; // ended meanwhile
            EXPECT_EQ(::syscall(SYS_pidfd_send_signal, process, SIGTERM, nullptr, 0u), 0);
            // The descriptor becomes readable when the process ends.
            pollfd end{process, POLLIN, 0};
            EXPECT_EQ(::poll(&end, 1, 120000), 1) << "stand-in " << pid << " did not quit";
            ::close(process);
        }
    }

    static bool hasChildren(pid_t pid) {
        QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
        return children.open(QIODevice::ReadOnly) && !children.readAll().trimmed().isEmpty();
    }

    QStringList opened() const {
        QFile log(apps() + QStringLiteral("/opened.log"));
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
};

TEST_F(TestApplicationsEndToEnd, TheDemonstrationStartsEachVersionOnceWithAllItsDocuments) {
    // The person lets the chooser offer later versions, and picks 28.0.0
    // for the document that 26.0.0 made.
    writeSettings({{QStringLiteral("AllowOpeningInHigherVersion"), true}});
    const QString documents = apps() + QStringLiteral("/Documents/");
    QStringList paths;
    for (const QString& name :
         QDir(documents).entryList({QStringLiteral("*.ai")}, QDir::Files, QDir::Name))
        paths.append(documents + name);
    ASSERT_EQ(paths.size(), 3);
    QProcessEnvironment env = environment();
    env.insert(QStringLiteral("TAVI_AI_APPLICATIONS_DIR"), apps());
    env.insert(QStringLiteral("TAVI_AI_TEST_CHOOSE"), QStringLiteral("28.0.0"));
    auto run = startProcess(program(), paths, env);
    ASSERT_TRUE(run->waitForFinished(120000));
    EXPECT_EQ(run->exitCode(), 0);
    EXPECT_TRUE(log().contains(QStringLiteral("chose: 28.0.0"))) << log().join('\n').toStdString();

    // A stand-in's shell forks for the commands it runs while it starts,
    // and each fork runs the script too: once none has a child, the ones
    // left are the starts.
    std::vector<pid_t> started;
    EXPECT_TRUE(waitUntil([&] {
        started = standIns();
        return std::none_of(started.begin(), started.end(), hasChildren);
    }));
    EXPECT_TRUE(waitUntil([&] { return size_t(opened().size()) >= started.size(); }));
    QStringList lines = opened();
    lines.sort();
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Adobe Illustrator 2020: ") + documents +
                                      QStringLiteral("made-by-2020.ai"),
                                  QStringLiteral("Adobe Illustrator 2024: ") + documents +
                                      QStringLiteral("made-by-2022.ai ") + documents +
                                      QStringLiteral("made-by-2024.ai")}));
}

} // namespace

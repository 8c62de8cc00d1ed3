// The instance lock has one owner in the program, whichever way it ends:
// the lock file is removed at most once (a second removal could take a
// newer instance's lock away), and no descriptor is closed twice (the
// second close could end one that took its number meanwhile). Each ending
// runs under strace, which sees every removal and close of the process and
// its threads. (No ending launches a version: strace would follow it and
// wait for its end; the run's quit is the same with or without launches.)
#include <QRegularExpression>
#include <QStandardPaths>

#include <csignal>
#include <functional>
#include <vector>

#include "e2e/shell/EndToEndFixture.h"

namespace {

class InstanceLockEndToEnd : public ShellEndToEnd {
protected:
    void SetUp() override {
        ShellEndToEnd::SetUp();
        strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
        if (strace.isEmpty())
            GTEST_SKIP() << "strace is not installed (scripts/install-deps --tests)";
    }

    // The program (or executable) traced, its trace written to trace.
    std::unique_ptr<QProcess> traced(const QString& executable, const QStringList& documents,
                                     const QProcessEnvironment& env, const QString& trace) {
        QStringList arguments{QStringLiteral("-f"),
                              QStringLiteral("-qq"),
                              QStringLiteral("-e"),
                              QStringLiteral("trace=unlink,unlinkat,close"),
                              QStringLiteral("-o"),
                              trace,
                              executable};
        return startProcess(strace, arguments + documents, env);
    }

    // The traced program's own process: strace's child.
    static pid_t tracedProgram(const QProcess& tracer) {
        pid_t child = 0;
        waitUntil([&] {
            QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(tracer.processId()));
            if (children.open(QIODevice::ReadOnly))
                child = pid_t(children.readAll().trimmed().split(' ').value(0).toInt());
            return child > 0;
        });
        return child;
    }

    // Checks the trace: the lock removed as often as expected, and no
    // close of a descriptor that was not open.
    void checkTrace(const QString& trace, int lockRemovals) const {
        QFile file(trace);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        const QRegularExpression removal(QStringLiteral("unlink(at)?\\(.*instance\\.lock\""));
        QStringList removals;
        QStringList badCloses;
        for (const QString& line : lines) {
            if (removal.match(line).hasMatch())
                removals.append(line);
            if (line.contains(QStringLiteral("close(")) && line.contains(QStringLiteral("EBADF")))
                badCloses.append(line);
        }
        EXPECT_EQ(removals.size(), lockRemovals) << removals.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(badCloses.isEmpty()) << badCloses.join(QLatin1Char('\n')).toStdString();
    }

    QString strace;
    // An instance the ending hands over to.
    std::unique_ptr<QProcess> instance;
};

TEST_F(InstanceLockEndToEnd, EveryEndingRemovesTheLockOnceAndClosesOnlyItsOwn) {
    const QString a = illustratorDocument(QStringLiteral("a.ai"), QStringLiteral("24.0.0"));
    const QString old = illustratorDocument(QStringLiteral("old.ai"), QStringLiteral("17.0.0"));
    QProcessEnvironment noDisplay = environment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        noDisplay.remove(QLatin1String(name));
    // The executable alone, without the application it loads.
    const QString lone = path("lone") + QStringLiteral("/Tavi Ai");
    ASSERT_TRUE(QDir().mkpath(path("lone")));
    ASSERT_TRUE(QFile::copy(program(), lone));
    ASSERT_TRUE(QFile::setPermissions(lone, QFile::permissions(lone) | QFile::ExeOwner));

    struct Ending {
        const char* name;
        std::function<std::unique_ptr<QProcess>(const QString& trace)> run;
        int lockRemovals;
        int exitCode;
    };
    const std::vector<Ending> endings = {
        {"a run that quits after its chooser",
         [&](const QString& trace) { return traced(program(), {old}, environment(), trace); }, 1,
         0},
        {"a run whose documents are all missing",
         [&](const QString& trace) {
             return traced(program(), {path("docs") + QStringLiteral("/gone.ai")}, environment(),
                           trace);
         },
         1, 0},
        {"no display",
         [&](const QString& trace) { return traced(program(), {a}, noDisplay, trace); }, 1, 1},
        {"a signal while a chooser waits",
         [&](const QString& trace) {
             auto process = traced(program(), {old}, environment(path("release")), trace);
             EXPECT_TRUE(waitForLog(QStringLiteral("chooser: old.ai")));
             ::kill(tracedProgram(*process), SIGTERM);
             return process;
         },
         1, 0},
        {"the application cannot be loaded",
         [&](const QString& trace) { return traced(lone, {a}, environment(), trace); }, 1, 1},
        {"a later start that hands over",
         [&](const QString& trace) {
             instance = start({old}, path("release"));
             EXPECT_TRUE(waitForLog(QStringLiteral("chooser: old.ai")));
             return traced(program(), {a}, environment(), trace);
         },
         0, 0},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        QFile::remove(path("test.log"));
        const QString trace = path("trace");
        QFile::remove(trace);
        auto process = ending.run(trace);
        ASSERT_TRUE(process->waitForFinished(120000));
        EXPECT_EQ(process->exitCode(), ending.exitCode);
        checkTrace(trace, ending.lockRemovals);
        if (instance) {
            ::kill(pid_t(instance->processId()), SIGTERM);
            ASSERT_TRUE(instance->waitForFinished(120000));
            instance.reset();
        }
    }
}

} // namespace

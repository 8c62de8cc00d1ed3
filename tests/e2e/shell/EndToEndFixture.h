#pragma once

// The real program against a temporary applications folder of test
// bundles whose executables (fake_app) record how they were started, with
// its own settings, runtime folder and test log.

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRect>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "mock/QtPrinters.h"
#include "mock/TestBundles.h"
#include "outside/ProcessTable.h"
#include "platform/Automation.h"

struct Launch {
    qint64 pid = 0;
    QString exe;
    QStringList args;
    QString path; // the PATH it was given
};

class ShellEndToEnd : public ::testing::Test {
protected:
    static QString program() { return QStringLiteral(TAVI_BUNDLE_DIR "/Contents/MacOS/Tavi Ai"); }

    void SetUp() override {
        ASSERT_TRUE(work.isValid());
        for (const char* sub : {"data", "runtime", "docs"})
            QDir(work.path()).mkpath(QLatin1String(sub));
        ::chmod(QFile::encodeName(path("runtime")).constData(), 0700);
        il24 = bundles.addIllustrator(QStringLiteral("Adobe Illustrator 2020"),
                                      QStringLiteral("24.0.0"));
        il25 = bundles.addIllustrator(QStringLiteral("Adobe Illustrator 2021"),
                                      QStringLiteral("25.0.0"), TestBundles::PlistFormat::Binary);
        bundles.addIllustrator(QStringLiteral("Adobe Illustrator 2022 (Beta)"),
                               QStringLiteral("26.0.0"));
        bundles.addIllustrator(QStringLiteral("Adobe Illustrator (Prerelease)"),
                               QStringLiteral("27.0.0"));
    }

    QString path(const char* name) const {
        return work.path() + QLatin1Char('/') + QLatin1String(name);
    }

    // The program's settings file in the test's data folder.
    QString settingsFile() const { return path("data") + QStringLiteral("/Tavi Ai/Tavi Ai.pref"); }

    // Settings the program finds at its start (the rest keep their defaults).
    void writeSettings(const QJsonObject& values) const {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(settingsFile()).absolutePath()));
        QFile file(settingsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(values).toJson());
    }

    static QByteArray illustratorText(const QString& version) {
        const QString major = version.section(QLatin1Char('.'), 0, 1);
        return "%!PS-Adobe-3.0\n%%Creator: Adobe Illustrator(R) " + major.toUtf8() +
               "\n%%AI8_CreatorVersion: " + version.toUtf8() + "\n%%For: test\n%%EOF\n";
    }

    // An Illustrator document with the creator comments of version.
    QString illustratorDocument(const QString& name, const QString& version) {
        const QString file = path("docs") + QLatin1Char('/') + name;
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(illustratorText(version));
        return file;
    }

    // The same at a path given as bytes (any bytes, not only UTF-8).
    static QByteArray illustratorDocumentAt(const QByteArray& file, const QString& version) {
        const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        EXPECT_GE(fd, 0) << file.toStdString();
        const QByteArray text = illustratorText(version);
        EXPECT_EQ(::write(fd, text.constData(), size_t(text.size())), text.size());
        ::close(fd);
        return file;
    }

    QString plainDocument(const QString& name) {
        const QString file = path("docs") + QLatin1Char('/') + name;
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("just some text\n");
        return file;
    }

    // The program's environment: offscreen, the test folders, and the test
    // hook that logs and answers alerts and chooser windows.
    QProcessEnvironment environment(const QString& release = {},
                                    const QString& systemVersion = {}) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("TAVI_AI_APPLICATIONS_DIR"), bundles.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), path("data"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path("runtime"));
        env.insert(QLatin1String(Automation::kModuleVariable),
                   QStringLiteral(TAVI_TOOLS_DIR "/automation.so"));
        env.insert(QStringLiteral("TAVI_AI_TEST_AUTOCLOSE"), QStringLiteral("0"));
        env.insert(QStringLiteral("TAVI_AI_TEST_LOG"), path("test.log"));
        env.insert(QStringLiteral("FAKE_APP_LOG"), path("launches.log"));
        if (!release.isEmpty())
            env.insert(QStringLiteral("TAVI_AI_TEST_RELEASE"), release);
        if (!systemVersion.isEmpty())
            env.insert(QStringLiteral("TAVI_AI_SW_VERS"), systemVersion);
        return env;
    }

    // The environment with a library of the tests preloaded into the
    // program (tests/tools/preload). A sanitizer build wants its own
    // runtime first; ours only watches a few calls.
    static QProcessEnvironment preloading(const QString& library, QProcessEnvironment env) {
        env.insert(QStringLiteral("LD_PRELOAD"),
                   QStringLiteral(TAVI_TOOLS_DIR "/") + library + QStringLiteral(".so"));
        env.insert(QStringLiteral("ASAN_OPTIONS"), env.value(QStringLiteral("ASAN_OPTIONS")) +
                                                       QStringLiteral(":verify_asan_link_order=0"));
        return env;
    }

    // The program's environment, holding it (running, as a slow disk
    // would) at its first open of a file whose path ends in name: it
    // creates path("held") there and goes on once path("go on") exists.
    QProcessEnvironment holdingAt(const QString& name) const {
        QProcessEnvironment env = preloading(QStringLiteral("pause_at_open"), environment());
        env.insert(QStringLiteral("TAVI_TEST_HOLD_AT_OPEN"), name);
        env.insert(QStringLiteral("TAVI_TEST_HOLD_SIGNAL"), path("held"));
        env.insert(QStringLiteral("TAVI_TEST_HOLD_RELEASE"), path("go on"));
        return env;
    }

    std::unique_ptr<QProcess> startProcess(const QString& executable, const QStringList& arguments,
                                           const QProcessEnvironment& env,
                                           const QString& folder = {}) {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        if (!folder.isEmpty())
            process->setWorkingDirectory(folder);
        process->start(executable, arguments);
        EXPECT_TRUE(process->waitForStarted());
        return process;
    }

    std::unique_ptr<QProcess> start(const QStringList& documents, const QString& release = {},
                                    const QString& systemVersion = {}) {
        return startProcess(program(), documents, environment(release, systemVersion));
    }

    // A start whose arguments are bytes: QProcess passes text, so a shell
    // puts each argument together with printf.
    std::unique_ptr<QProcess> startWithBytes(const QList<QByteArray>& arguments,
                                             const QProcessEnvironment& env,
                                             const QString& folder = {}) {
        QString script = QStringLiteral("exec \"$0\"");
        for (const QByteArray& argument : arguments) {
            QString octal;
            for (const char byte : argument)
                octal += QStringLiteral("\\%1").arg(uint(uchar(byte)), 3, 8, QLatin1Char('0'));
            script += QStringLiteral(" \"$(printf '%1')\"").arg(octal);
        }
        return startProcess(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script, program()},
                            env, folder);
    }

    // A run busy reading, outside its event loop, for a good while:
    // Illustrator 24 documents by the tens of thousands (about a second
    // without sanitizers), started by short names relative to the documents
    // folder so that they fit on one command line. paths receives their
    // absolute paths, in order.
    std::unique_ptr<QProcess> startBusyRun(QStringList* paths, const QString& prefix = {},
                                           const std::optional<QProcessEnvironment>& env = {}) {
        constexpr int kCount = 30000;
        QStringList names;
        for (int i = 0; i < kCount; ++i) {
            const QString name = prefix + QString::number(i) + QStringLiteral(".ai");
            const QString file = path("docs") + QLatin1Char('/') + name;
            illustratorDocumentAt(QFile::encodeName(file), QStringLiteral("24.0.0"));
            names.append(name);
            if (paths)
                paths->append(file);
        }
        return startProcess(program(), names, env ? *env : environment(), path("docs"));
    }

    int run(const QStringList& documents) {
        auto process = start(documents);
        EXPECT_TRUE(process->waitForFinished(60000));
        return process->exitCode();
    }

    QStringList log() const {
        QFile file(path("test.log"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Where the program last saw a control on the screen, as the test hook
    // logs it with TAVI_AI_TEST_PLACES set; empty before it has.
    QRect place(const char* name) const {
        QRect found;
        const QString prefix = QStringLiteral("place ") + QLatin1String(name) + QLatin1Char(' ');
        for (const QString& line : log()) {
            if (!line.startsWith(prefix))
                continue;
            const QStringList v = line.mid(prefix.size()).split(QLatin1Char(' '));
            if (v.size() == 4)
                found = QRect(v[0].toInt(), v[1].toInt(), v[2].toInt(), v[3].toInt());
        }
        return found;
    }

    // Whether the process still runs. A QProcess learns of an exit only when
    // it is waited on or its events are processed: its state alone can say
    // "running" of a process that ended long ago.
    static bool stillRunning(QProcess& process) {
        return !process.waitForFinished(0) && process.state() == QProcess::Running;
    }

    // Looks every few milliseconds until the condition holds. The deadline
    // only ends a test that fails: a passing one never comes near it, on a
    // loaded machine as on an idle one.
    static bool waitUntil(const std::function<bool()>& condition, int failAfterMs = 120000) {
        const QDeadlineTimer deadline(failAfterMs);
        while (!condition()) {
            if (deadline.hasExpired())
                return false;
            QThread::msleep(5);
        }
        return true;
    }

    bool waitForLog(const QString& start) const {
        return waitUntil([&] {
            for (const QString& line : log()) {
                if (line.startsWith(start))
                    return true;
            }
            return false;
        });
    }

    // Until the process is stopped (SIGSTOP, Ctrl-Z); false once it is gone.
    static bool waitUntilStopped(const QProcess& process) {
        const auto pid = static_cast<pid_t>(process.processId());
        std::optional<ProcessTable::Details> details;
        waitUntil([&] {
            details = ProcessTable::details(pid);
            return !details || details->stopped();
        });
        return details && details->stopped();
    }

    // Until the program waits for events in its event loop: its main thread
    // asleep in poll with no command of its own running (the commands it
    // waits for, such as the system check, are waited for in poll too).
    static bool waitUntilWaitingForEvents(const QProcess& process) {
        const auto pid = static_cast<pid_t>(process.processId());
        const QString task = QStringLiteral("/proc/%1/task/%1/").arg(pid);
        const auto read = [&task](const char* name) {
            QFile file(task + QLatin1String(name));
            return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
        };
        const auto waiting = [&] {
            const long call = read("syscall").split(' ').value(0).toLong();
#ifdef SYS_poll
            const bool polling = call == SYS_poll || call == SYS_ppoll;
#else
            const bool polling = call == SYS_ppoll;
#endif
            return polling && read("children").isEmpty();
        };
        const auto gone = [pid] { return !ProcessTable::details(pid).has_value(); };
        return waitUntil([&] { return gone() || waiting(); }) && !gone();
    }

    // The starts of the fake applications, in the order they happened.
    QList<Launch> launches() const {
        QList<Launch> result;
        QFile file(path("launches.log"));
        if (!file.open(QIODevice::ReadOnly))
            return result;
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (line.isEmpty())
                continue;
            const QJsonObject record = QJsonDocument::fromJson(line).object();
            Launch launch;
            launch.pid = record.value(QStringLiteral("pid")).toInteger();
            launch.exe = record.value(QStringLiteral("exe")).toString();
            for (const QJsonValue& arg : record.value(QStringLiteral("args")).toArray())
                launch.args.append(arg.toString());
            launch.path = record.value(QStringLiteral("path")).toString();
            result.append(launch);
        }
        return result;
    }

    bool waitForLaunches(qsizetype count) const {
        return waitUntil([&] { return launches().size() >= count; });
    }

    // The stand-ins of the test bundles that run now.
    QList<qint64> standIns() const {
        const QString folder = QFileInfo(bundles.path()).canonicalFilePath() + QLatin1Char('/');
        QList<qint64> running;
        QDirIterator processes(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
        while (processes.hasNext()) {
            const QString process = processes.next();
            if (QFileInfo(process + QStringLiteral("/exe")).symLinkTarget().startsWith(folder))
                running.append(QFileInfo(process).fileName().toLongLong());
        }
        return running;
    }

    // The launches once every program that launches has ended: each
    // launched stand-in has been started by then and runs until it is told
    // to quit, so the ones running are all there are; this waits until
    // each has written its line.
    QList<Launch> settledLaunches() const {
        EXPECT_TRUE(waitForLaunches(standIns().size()));
        return launches();
    }

    static QString exeOf(const QFileInfo& bundle) {
        return QFileInfo(TestBundles::executableOf(bundle)).canonicalFilePath();
    }

    QTemporaryDir work;
    TestBundles bundles;
    QFileInfo il24;
    QFileInfo il25;
};

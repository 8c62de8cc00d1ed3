// The running test and the quit request against real processes: copies of
// the test program fake_app, which ends at the first SIGTERM. A quit must
// reach the bundle's own executable and nothing else, whatever the bundle's
// links lead to.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>
#include <sys/wait.h>

#include "QtPrinters.h"
#include "catalogue/BundleExecutable.h"
#include "catalogue/RunningBundles.h"
#include "mock/HeldProcess.h"
#include "mock/PlistFiles.h"
#include "mock/TestBundles.h"
#include "platform/ProcessList.h"
#include "platform/Scripts.h"

namespace {

class RunningBundlesTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (const qint64 pid : m_started)
            if (TestBundles::alive(pid))
                ::kill(static_cast<pid_t>(pid), SIGKILL);
    }

    // A copy of fake_app at the path, started; returns its process id.
    qint64 startCopy(const QString& exe) {
        QDir().mkpath(QFileInfo(exe).absolutePath());
        if (!QFileInfo::exists(exe)) {
            EXPECT_TRUE(QFile::copy(TestBundles::fakeAppPath(), exe)) << exe.toStdString();
            QFile::setPermissions(exe, QFile::permissions(exe) | QFile::ExeOwner);
        }
        return start(exe);
    }

    qint64 start(const QString& exe) {
        const QString log = QFileInfo(exe).canonicalFilePath() + QStringLiteral(".log");
        const qint64 before = QFileInfo(log).size();
        QProcess process;
        process.setProgram(exe);
        process.setStandardInputFile(QProcess::nullDevice());
        process.setStandardOutputFile(QProcess::nullDevice());
        qint64 pid = 0;
        EXPECT_TRUE(process.startDetached(&pid)) << exe.toStdString();
        const QDeadlineTimer deadline(60000);
        while (QFileInfo(log).size() <= before && !deadline.hasExpired())
            QThread::msleep(5);
        EXPECT_GT(QFileInfo(log).size(), before) << "no start recorded by " << exe.toStdString();
        m_started.append(pid);
        return pid;
    }

    static void writeInfo(const QString& bundle, const QString& executable) {
        QDir().mkpath(bundle + QStringLiteral("/Contents"));
        QFile plist(bundle + QStringLiteral("/Contents/Info.plist"));
        ASSERT_TRUE(plist.open(QIODevice::WriteOnly));
        plist.write(PlistFiles::toXml(
            QVariantMap{{QStringLiteral("CFBundleExecutable"), executable},
                        {QStringLiteral("CFBundleVersion"), QStringLiteral("28.0.0")}}));
    }

    // Sends the chooser's quit script for the bundle path to the stand-in
    // that runs it.
    static Scripts::Result quit(const QString& bundle) {
        QString literal = bundle;
        literal.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        literal.replace(QLatin1Char('"'), QStringLiteral("\\\""));
        const Scripts::Result result = Scripts::instance().runSource(
            QStringLiteral("quit application (POSIX path of \"") + literal + QStringLiteral("\")"));
        return result;
    }

    static bool waitUntilEnded(qint64 pid) {
        const QDeadlineTimer deadline(60000);
        while (TestBundles::alive(pid)) {
            if (deadline.hasExpired())
                return false;
            QThread::msleep(10);
        }
        return true;
    }

    QTemporaryDir applications;
    QTemporaryDir elsewhere;

private:
    QList<qint64> m_started;
};

// A bundle that is a link to a folder of other programs: the folder is not
// the application, whatever its layout. With the Info.plist naming a file
// that does not run, or no Info.plist at all, nothing runs and a quit
// signals nobody.
TEST_F(RunningBundlesTest, LinkToAFolderOfUnrelatedProgramsNeitherRunsNorQuits) {
    for (const bool withInfo : {false, true}) {
        SCOPED_TRACE(withInfo ? "Info.plist naming a program that does not run" : "no Info.plist");
        const QString target = elsewhere.path() + (withInfo ? "/with" : "/without");
        if (withInfo) {
            writeInfo(target, QStringLiteral("Adobe Illustrator"));
            QFile::copy(TestBundles::fakeAppPath(),
                        target + QStringLiteral("/Contents/MacOS/Adobe Illustrator"));
        }
        const QList<qint64> unrelated = {
            startCopy(target + QStringLiteral("/bin/tools/daemon")), // bundle-deep: bin/tools/x
            startCopy(target + QStringLiteral("/Contents/MacOS/helper")),
            startCopy(target + QStringLiteral("/lib/a/b/c/deeper")),
        };
        const QString link = applications.path() +
                             (withInfo ? "/Adobe Illustrator 2024" : "/Adobe Illustrator 2023");
        QDir().mkpath(link);
        const QString bundle = link + QStringLiteral("/Adobe Illustrator.app");
        ASSERT_TRUE(QFile::link(target, bundle));

        EXPECT_FALSE(RunningBundles::isRunning(QFileInfo(bundle)));
        EXPECT_TRUE(quit(bundle).ok);
        for (const qint64 pid : unrelated)
            EXPECT_TRUE(TestBundles::untouched(pid))
                << "process " << pid << " received the quit request";
    }
}

// A linked bundle whose target is a real application: it runs when its own
// executable runs, and the quit through the link ends that one program;
// other programs inside the bundle keep running.
TEST_F(RunningBundlesTest, LinkedBundleRunsAndQuitsByItsOwnExecutableOnly) {
    const QString target = elsewhere.path() + QStringLiteral("/Real Illustrator.app");
    writeInfo(target, QStringLiteral("Adobe Illustrator"));
    const qint64 own = startCopy(target + QStringLiteral("/Contents/MacOS/Adobe Illustrator"));
    const QList<qint64> others = {
        startCopy(target + QStringLiteral("/Contents/MacOS/Crash Reporter")),
        startCopy(target + QStringLiteral("/Contents/Frameworks/Helper.app/Contents/MacOS/Helper")),
    };
    QDir().mkpath(applications.path() + QStringLiteral("/Adobe Illustrator 2024"));
    const QString bundle =
        applications.path() + QStringLiteral("/Adobe Illustrator 2024/Adobe Illustrator.app");
    ASSERT_TRUE(QFile::link(target, bundle));

    EXPECT_TRUE(RunningBundles::isRunning(QFileInfo(bundle)));
    EXPECT_TRUE(RunningBundles::isRunning(QFileInfo(target)));
    EXPECT_TRUE(quit(bundle).ok);
    EXPECT_TRUE(waitUntilEnded(own));
    for (const qint64 pid : others)
        EXPECT_TRUE(TestBundles::untouched(pid))
            << "process " << pid << " received the quit request";
    EXPECT_FALSE(RunningBundles::isRunning(QFileInfo(bundle)));
    EXPECT_FALSE(RunningBundles::isRunning(QFileInfo(target)));
}

// The executable's name in the Info.plist, or a link in its place, that
// leads to a program outside the bundle: the bundle has no executable, and
// that program is neither counted nor quit.
TEST_F(RunningBundlesTest, ExecutableLeadingOutOfTheBundleIsNoneOfIts) {
    const QString program = elsewhere.path() + QStringLiteral("/bin/Adobe Illustrator");
    const qint64 outside = startCopy(program);
    const struct {
        const char* folder;
        const char* name;
        bool link;
    } rows[] = {
        {"Adobe Illustrator 2021", "Adobe Illustrator", true},
        {"Adobe Illustrator 2022", "../bin/Adobe Illustrator", false},
        {"Adobe Illustrator 2023", "..", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.folder);
        const QString bundle = applications.path() + QLatin1Char('/') + QLatin1String(row.folder) +
                               QStringLiteral("/Adobe Illustrator.app");
        writeInfo(bundle, QString::fromUtf8(row.name));
        QDir().mkpath(bundle + QStringLiteral("/Contents/MacOS"));
        if (row.link) {
            ASSERT_TRUE(
                QFile::link(program, bundle + QStringLiteral("/Contents/MacOS/Adobe Illustrator")));
        }
        EXPECT_TRUE(BundleExecutable::resolvedPath(QFileInfo(bundle)).isEmpty());
        EXPECT_FALSE(RunningBundles::isRunning(QFileInfo(bundle)));
        quit(bundle);
        EXPECT_TRUE(TestBundles::untouched(outside));
    }
}

// What the Info.plist names, and where it leads.
TEST(BundleExecutableTest, NameMustStayInsideContentsMacOS) {
    QTemporaryDir dir;
    const QString bundle = dir.path() + QStringLiteral("/X.app");
    QDir().mkpath(bundle + QStringLiteral("/Contents/MacOS/sub"));
    QFile(bundle + QStringLiteral("/Contents/MacOS/App")).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::link(bundle + QStringLiteral("/Contents/MacOS/App"),
                            bundle + QStringLiteral("/Contents/MacOS/Alias")));
    const struct {
        QVariant name;
        QString declared; // below the bundle; "-" = none
        QString resolved; // below the bundle; "-" = none
    } rows[] = {
        {QStringLiteral("App"), "/Contents/MacOS/App", "/Contents/MacOS/App"},
        {QStringLiteral("Alias"), "/Contents/MacOS/Alias", "/Contents/MacOS/App"},
        {QStringLiteral("Missing"), "/Contents/MacOS/Missing", "-"},
        {QStringLiteral("sub"), "/Contents/MacOS/sub", "-"}, // a folder
        {QStringLiteral(""), "-", "-"},
        {QStringLiteral("."), "-", "-"},
        {QStringLiteral(".."), "-", "-"},
        {QStringLiteral("sub/App"), "-", "-"},
        {QStringLiteral("/bin/sh"), "-", "-"},
        {QVariantList{QStringLiteral("App")}, "-", "-"}, // not a string
        {QVariant(), "-", "-"},                          // no key
    };
    const QString real = QFileInfo(bundle).canonicalFilePath();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name.toString().toStdString());
        QVariantMap info;
        if (row.name.isValid())
            info.insert(QStringLiteral("CFBundleExecutable"), row.name);
        QFile plist(bundle + QStringLiteral("/Contents/Info.plist"));
        ASSERT_TRUE(plist.open(QIODevice::WriteOnly | QIODevice::Truncate));
        plist.write(PlistFiles::toXml(info));
        plist.close();
        EXPECT_EQ(BundleExecutable::declaredPath(bundle),
                  row.declared == "-" ? QString() : bundle + row.declared);
        EXPECT_EQ(BundleExecutable::resolvedPath(QFileInfo(bundle)),
                  row.resolved == "-" ? QString() : real + row.resolved);
    }
    EXPECT_EQ(BundleExecutable::declaredPath(QString()), QString());
}

// The process list's own check before it signals: a process that runs
// another file (for instance one that took over a process id) is left alone.
TEST_F(RunningBundlesTest, QuitRequestReachesOnlyAProcessRunningTheNamedFile) {
    const QString a = elsewhere.path() + QStringLiteral("/a/Adobe Illustrator");
    const QString b = elsewhere.path() + QStringLiteral("/b/Adobe Illustrator");
    const qint64 runningA = startCopy(a);
    QDir().mkpath(QFileInfo(b).absolutePath());
    ASSERT_TRUE(QFile::copy(TestBundles::fakeAppPath(), b));
    ProcessList& list = ProcessList::instance();
    EXPECT_TRUE(list.runsFile(runningA, a));
    EXPECT_FALSE(list.runsFile(runningA, b)) << "same name and contents, another file";
    EXPECT_FALSE(list.requestQuit(runningA, b));
    EXPECT_TRUE(TestBundles::untouched(runningA));
    EXPECT_TRUE(list.requestQuit(runningA, a));
    EXPECT_TRUE(waitUntilEnded(runningA));
    EXPECT_FALSE(list.requestQuit(runningA, a)) << "gone";
}

// A version whose executable is a script runs as the script's interpreter:
// the running test sees it and the chooser's quit ends it. A process of the
// same interpreter running another script of the same name is neither
// counted nor asked to quit, not even when asked for by its process id.
TEST_F(RunningBundlesTest, AScriptRunByItsInterpreterRunsAndQuits) {
    const QString bundle =
        applications.path() + QStringLiteral("/Adobe Illustrator 2024/Adobe Illustrator.app");
    writeInfo(bundle, QStringLiteral("Adobe Illustrator"));
    const QString exe = bundle + QStringLiteral("/Contents/MacOS/Adobe Illustrator");
    const QString twin = elsewhere.path() + QStringLiteral("/Adobe Illustrator");
    for (const QString& file : {exe, twin}) {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile script(file);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nread -r _\n");
        script.close();
        ASSERT_TRUE(script.setPermissions(script.permissions() | QFile::ExeOwner));
    }
    const QFileInfo version(bundle);
    HeldProcess other(QFile::encodeName(twin).toStdString(), "/");
    ASSERT_TRUE(other.started());
    EXPECT_FALSE(RunningBundles::isRunning(version));

    HeldProcess app(QFile::encodeName(exe).toStdString(), "/");
    ASSERT_TRUE(app.started());
    EXPECT_TRUE(RunningBundles::isRunning(version));
    ProcessList& list = ProcessList::instance();
    EXPECT_FALSE(list.requestQuit(other.pid(), exe)) << "another script";
    EXPECT_TRUE(quit(bundle).ok);
    const int status = app.waitForEnd();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_FALSE(other.ended());
    EXPECT_FALSE(RunningBundles::isRunning(version));
    EXPECT_FALSE(list.requestQuit(app.pid(), exe)) << "gone";
}

// The walk lists this very process with its executable.
TEST(ProcessListTest, WalkFindsThisProcess) {
    const qint64 self = QCoreApplication::applicationPid();
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    bool found = false;
    for (const RunningProcess& process : ProcessList::instance().processes()) {
        if (process.pid == self) {
            found = true;
            EXPECT_EQ(process.executable, exe);
        }
    }
    EXPECT_TRUE(found);
    EXPECT_TRUE(ProcessList::instance().runsFile(self, exe));
    EXPECT_FALSE(ProcessList::instance().runsFile(self, QStringLiteral("/bin/sh")));
}

} // namespace

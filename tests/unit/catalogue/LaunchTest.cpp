// Launching for real: the launch command runs through /bin/sh and our open
// tool, and the bundles' executable is the fake_app test program, which
// records the arguments it was started with.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include "QtPrinters.h"

#include "CatalogueFixture.h"
#include "HostileNames.h"
#include "catalogue/ShellPath.h"
#include "mock/SettingsDefaults.h"
#include "mock/TestBundles.h"

namespace {

// The open tool built into the program's bundle; launch commands run it, and runOpen calls it
// directly.
const QString kOpenTool = QStringLiteral(TAVI_BUNDLE_DIR "/Contents/Helpers/open");

class Launch : public ::testing::Test {
protected:
    void SetUp() override {
        // Both programs come from the build, so a missing one stops the test with a hint rather
        // than with a confusing launch failure.
        ASSERT_TRUE(QFileInfo(kOpenTool).isExecutable()) << "build the bundle's helper tools first";
        ASSERT_TRUE(QFileInfo(TestBundles::fakeAppPath()).isExecutable());
        host.path = QStringLiteral(TAVI_BUNDLE_DIR "/Contents/MacOS/Tavi Ai");
        m_previousDir = QDir::currentPath();
        QDir::setCurrent(work.path()); // anything a name manages to run lands here
        // The catalogue lists are static, so they are cleared here and in TearDown to keep one
        // test's bundles out of the next.
        IllustratorApp::AppClassALL.clear();
        IllustratorApp::AppVerAllMajorAndMinor.clear();
        SettingsDefaults::restore();
    }
    void TearDown() override {
        QDir::setCurrent(m_previousDir);
        IllustratorApp::AppClassALL.clear();
        IllustratorApp::AppClassALLIncludeBeta.clear();
        IllustratorApp::AppVerAllMajorAndMinor.clear();
        IllustratorApp::LogText.clear();
    }

    // Runs the open tool directly.
    static std::pair<int, QString> runOpen(const QStringList& arguments) {
        QProcess open;
        open.start(kOpenTool, arguments);
        open.waitForFinished();
        return {open.exitCode(), QString::fromUtf8(open.readAllStandardError())};
    }

    QTemporaryDir work;
    TestBundles bundles;
    FakeAppHost host;
    AppHost::ScopedOverride useHost{&host};
    ApplicationsFolder::ScopedOverride useFolder{&bundles.folder()};

private:
    QString m_previousDir;
};

TEST_F(Launch, HostileDocumentNamesReachTheApplicationExactly) {
    // The bundle's folder name carries a shell command substitution, so a launch command that did
    // not escape the bundle path would create PWNED0 in the working folder.
    const QFileInfo bundle =
        bundles.addIllustrator("Adobe Illustrator 2024 $(touch PWNED0)", "28.0.0");
    IllustratorApp::getAppALL();
    ASSERT_EQ(IllustratorApp::AppClassALL.size(), 1);
    QDir().mkpath(work.path() + "/docs dir");
    QStringList expected;
    for (const QString& name : hostileNames()) {
        const QString path = work.path() + "/docs dir/" + name;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(name);
        file.close();
        auto fc = std::make_shared<FileClass>();
        fc->File = QFileInfo(path);
        // Determine_Created matches the only installed version, so each document is accepted and
        // its escaped path is queued on that entry.
        fc->Determine_Created = "28.0.0";
        ASSERT_TRUE(IllustratorApp::openWithSameApp(fc, false)) << qPrintable(name);
        expected.append(path);
    }
    const auto app = IllustratorApp::AppClassALL.first();
    // The queue holds shell-escaped paths, so joining them with spaces gives one argument string
    // that the shell splits back into the exact names.
    IllustratorApp::OpenWith(app->appPackege, app->OpenFilePaths.join(' ').trimmed());

    ASSERT_TRUE(bundles.waitForLaunches(bundle, 1));
    // The bundle must see one launch carrying every hostile name, in queue order, with no name
    // split, altered or dropped.
    EXPECT_EQ(bundles.settledLaunchArguments(bundle), QList<QStringList>{expected});
    const QStringList left = QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    EXPECT_EQ(left, QStringList{"docs dir"}) << "a name ran a command";
    EXPECT_EQ(bundles.runningPids(bundle).size(), 1);
}

TEST_F(Launch, PhotoshopDocumentOpensInTheRunningVersion) {
    const QFileInfo bundle =
        bundles.addPhotoshop("Adobe Photoshop 2024", "Adobe Photoshop 2024.app", "25.0.0");
    // The bundle is started first, so the launch must deliver the document to the version already
    // running.
    ASSERT_NE(bundles.start(bundle), 0);
    const QString doc = work.path() + "/a b.psd";
    QFile(doc).open(QIODevice::WriteOnly);
    // ShellPath escapes the space in the document's name, because OpenWith passes its document
    // string to the shell as written.
    PhotoshopApp::OpenWith(bundle, ShellPath(doc));
    ASSERT_TRUE(bundles.waitForLaunches(bundle, 2));
    EXPECT_EQ(bundles.settledLaunchArguments(bundle), (QList<QStringList>{{}, {doc}}))
        << "the second start carries the document to the running version";
}

TEST_F(Launch, RunningTestQuitAndRefreshWithRealProcesses) {
    const QFileInfo release = bundles.addIllustrator("Adobe Illustrator 2024", "28.0.0");
    // The Beta bundle's property list is binary, so the scan must read that format too.
    const QFileInfo beta = bundles.addIllustrator("Adobe Illustrator (Beta)", "29.0.0",
                                                  TestBundles::PlistFormat::Binary);
    ASSERT_NE(bundles.start(release), 0);
    ASSERT_NE(bundles.start(beta), 0);
    EXPECT_TRUE(IllustratorApp::IsAppBooted(release));
    EXPECT_TRUE(PhotoshopApp::IsAppBooted(beta)) << "the test works for any bundle";
    IllustratorApp::getAppALL();
    ASSERT_EQ(IllustratorApp::AppClassALLIncludeBeta.size(), 2);
    // getAppALL marks each entry as running when its process is found.
    EXPECT_TRUE(IllustratorApp::AppClassALLIncludeBeta.at(0)->isbooted);
    EXPECT_TRUE(IllustratorApp::AppClassALLIncludeBeta.at(1)->isbooted);

    ASSERT_TRUE(bundles.stop(release));
    ASSERT_TRUE(bundles.stop(beta));
    EXPECT_FALSE(IllustratorApp::IsAppBooted(release));
    // After both stop, the refresh updates the release entry but leaves the Beta entry's running
    // flag as the last full scan set it.
    IllustratorApp::getAppALLRefresh();
    EXPECT_FALSE(IllustratorApp::AppClassALLIncludeBeta.at(0)->isbooted);
    EXPECT_TRUE(IllustratorApp::AppClassALLIncludeBeta.at(1)->isbooted)
        << "Beta keeps its scan state";
}

TEST_F(Launch, FakeAppCanRefuseToQuit) {
    const QFileInfo bundle = bundles.addIllustrator("Adobe Illustrator 2024", "28.0.0");
    bundles.setRefuseQuit(bundle, true);
    ASSERT_NE(bundles.start(bundle), 0);
    // With quitting refused, stop gives up after 300 ms and the process is still seen; killAll
    // ends it.
    EXPECT_FALSE(bundles.stop(bundle, 300));
    EXPECT_TRUE(IllustratorApp::IsAppBooted(bundle));
    bundles.killAll();
    EXPECT_FALSE(IllustratorApp::IsAppBooted(bundle));
}

TEST_F(Launch, OpenToolStartsTheBundleOnceAndOnlyWhenNeeded) {
    const QFileInfo bundle = bundles.addIllustrator("Adobe Illustrator 2024", "28.0.0");
    // A document name that starts with a dash must still be taken as a document and not as an
    // option.
    const QString doc = work.path() + "/-x.ai";
    QFile(doc).open(QIODevice::WriteOnly);

    EXPECT_EQ(runOpen({bundle.absoluteFilePath()}).first, 0);
    ASSERT_TRUE(bundles.waitForLaunches(bundle, 1));
    // Once the bundle runs, a bare start and -a without a document start nothing new. Only -a with
    // the document adds the second launch.
    EXPECT_EQ(runOpen({bundle.absoluteFilePath()}).first, 0);
    EXPECT_EQ(runOpen({"-a", bundle.absoluteFilePath()}).first, 0);
    EXPECT_EQ(runOpen({"-a", bundle.absoluteFilePath(), doc}).first, 0);
    ASSERT_TRUE(bundles.waitForLaunches(bundle, 2));
    EXPECT_EQ(bundles.settledLaunchArguments(bundle), (QList<QStringList>{{}, {doc}}));
}

TEST_F(Launch, OpenToolFailsClearlyAndStartsNothing) {
    const QFileInfo good = bundles.addIllustrator("Adobe Illustrator 2024", "28.0.0");
    TestBundles::Spec noExe;
    noExe.folder = "Adobe Illustrator NoExe";
    noExe.copyExecutable = false;
    const QFileInfo missingExe = bundles.addBundle(noExe);
    // Each spec below copies noExe, so none of them holds an executable file of its own.
    TestBundles::Spec noKey = noExe;
    noKey.folder = "Adobe Illustrator NoKey";
    noKey.executable.clear();
    const QFileInfo missingKey = bundles.addBundle(noKey);
    TestBundles::Spec escape = noExe;
    escape.folder = "Adobe Illustrator Escape";
    // The executable name climbs out of the bundle to the good bundle's program, which the tool
    // must refuse.
    escape.executable =
        "../../../Adobe Illustrator 2024/Adobe Illustrator.app/Contents/MacOS/Adobe Illustrator";
    const QFileInfo escaping = bundles.addBundle(escape);
    // A bundle whose executable is a link to another bundle's program.
    TestBundles::Spec linked = noExe;
    linked.folder = "Adobe Illustrator Linked";
    const QFileInfo linking = bundles.addBundle(linked);
    ASSERT_TRUE(QFile::link(good.absoluteFilePath() + "/Contents/MacOS/Adobe Illustrator",
                            linking.absoluteFilePath() + "/Contents/MacOS/Adobe Illustrator"));

    struct Row {
        QStringList arguments;
        QString message;
    };
    // The first row passes an existing file as the document, so only the missing application can
    // cause its failure. The last rows give no bundle at all.
    const Row rows[] = {
        {{"-a", bundles.path() + "/nowhere.app", "/etc/hostname"}, "Unable to find application"},
        {{bundles.path() + "/nowhere.app"}, "Unable to find application"},
        {{"-a", missingExe.absoluteFilePath()}, "missing or cannot be run"},
        {{"-a", missingKey.absoluteFilePath()}, "names no executable"},
        {{"-a", escaping.absoluteFilePath()}, "names no executable"},
        {{"-a", linking.absoluteFilePath()}, "missing or cannot be run"},
        {{linking.absoluteFilePath()}, "missing or cannot be run"},
        {{"-a", good.absoluteFilePath(), work.path() + "/no such document.ai"}, "does not exist"},
        {{}, "usage"},
        {{"-a"}, "usage"},
    };
    for (const Row& row : rows) {
        const auto [code, error] = runOpen(row.arguments);
        EXPECT_NE(code, 0) << qPrintable(row.arguments.join(' '));
        EXPECT_TRUE(error.contains(row.message)) << qPrintable(error);
    }
    // None of the failures may have started the good bundle, not even the one naming it with a
    // missing document.
    EXPECT_TRUE(bundles.settledLaunchArguments(good).isEmpty());
    EXPECT_TRUE(bundles.runningPids(good).isEmpty());
}

TEST_F(Launch, FailedLaunchIsQuietAndRunsNoSecondOpen) {
    const QFileInfo good = bundles.addIllustrator("Adobe Illustrator 2024", "28.0.0");
    // The document is missing, so the first open fails and the chained second open, which would
    // start the bundle, never runs.
    IllustratorApp::OpenWith(good, ShellPath(work.path() + "/missing.ai"));
    EXPECT_TRUE(bundles.settledLaunchArguments(good).isEmpty()) << "&& stops the second open";
}

} // namespace

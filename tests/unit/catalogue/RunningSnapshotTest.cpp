// Snapshots of the running bundles: within a pass one recent walk of the
// process list answers every running test, a walk older than half a second
// answers none, and whatever may start or end an application makes the
// next test walk anew.
#include <QEventLoop>
#include <QTimer>

#include <functional>

#include "CatalogueFixture.h"
#include "catalogue/PhotoshopApp.h"
#include "catalogue/RunningBundles.h"
#include "platform/RecentProcesses.h"
#include "platform/Scripts.h"

using IllustratorApp::AppClassPtr;

namespace {

using RunningSnapshot = CatalogueFixture;

FileClassPtr document(int n, const QString& created) {
    auto fc = std::make_shared<FileClass>();
    fc->File = QFileInfo(QStringLiteral("/docs/%1.ai").arg(n));
    fc->Determine_Created = created;
    return fc;
}

TEST_F(RunningSnapshot, OutsideAPassEveryTestWalks) {
    const AppClassPtr app = install(QStringLiteral("28.0.0"));
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(IllustratorApp::IsAppBooted(app->appPackege));
    EXPECT_EQ(processes.walks, 3);
}

TEST_F(RunningSnapshot, OneWalkAnswersAWholeBatch) {
    const QStringList versions = {"24.0.0", "25.0.0", "26.0.0"};
    QList<AppClassPtr> apps;
    for (const QString& v : versions)
        apps.append(install(v));
    addNoise(2000);
    run(apps.at(1));
    const RunningBundles::Pass pass;
    for (int n = 0; n < 300; ++n) {
        const FileClassPtr fc = document(n, versions.at(n % 3));
        // 25 runs: it takes its documents, the others warn of it.
        EXPECT_EQ(IllustratorApp::openWithSameApp(fc, false), n % 3 == 1);
        EXPECT_EQ(fc->InfoWindowMode, n % 3 == 1 ? kModeNoWarning : kModeOtherVersionRunning);
    }
    EXPECT_EQ(processes.walks, 1);
    EXPECT_EQ(apps.at(1)->OpenFilePaths.size(), 100);
}

// Each row: something that may start or end an application. Before it the
// snapshot still answers (the change in the process list is not seen);
// after it the next test walks anew and sees it.
struct Change {
    const char* name;
    std::function<void(FakeClock&, const AppClassPtr&)> happen;
};

void PrintTo(const Change& change, std::ostream* os) {
    *os << change.name;
}

class RunningSnapshotChange : public CatalogueFixture,
                              public ::testing::WithParamInterface<Change> {};

TEST_P(RunningSnapshotChange, MakesTheNextTestWalkAnew) {
    const AppClassPtr app = install(QStringLiteral("28.0.0"));
    const RunningBundles::Pass pass;
    EXPECT_FALSE(IllustratorApp::IsAppBooted(app->appPackege));
    run(app);
    EXPECT_FALSE(IllustratorApp::IsAppBooted(app->appPackege)) << "the snapshot answers";
    EXPECT_EQ(processes.walks, 1);

    GetParam().happen(clock, app);
    const int walks = processes.walks;
    EXPECT_TRUE(IllustratorApp::IsAppBooted(app->appPackege));
    EXPECT_EQ(processes.walks, walks + 1);
    EXPECT_TRUE(IllustratorApp::IsAppBooted(app->appPackege));
    EXPECT_EQ(processes.walks, walks + 1) << "and then answers again";
}

const Change kChanges[] = {
    {"launch",
     [](FakeClock&, const AppClassPtr& app) {
         IllustratorApp::OpenWith(app->appPackege, QStringLiteral("/docs/a.ai"));
     }},
    {"quit_request",
     [](FakeClock&, const AppClassPtr& app) {
         Scripts::instance().runSource(QStringLiteral("quit application (POSIX path of \"") +
                                       app->appPackege.absoluteFilePath() + QStringLiteral("\")"));
     }},
    {"half_a_second",
     [](FakeClock& clock, const AppClassPtr&) {
         clock.advance(RecentProcesses::kMaxAgeMs * 1000 + 1);
     }},
    {"interruption", [](FakeClock&, const AppClassPtr&) { const RunningBundles::Interruption interruption; }},
    {"event_loop_wait",
     [](FakeClock&, const AppClassPtr&) {
         // What an alert or any window does while the user acts.
         QEventLoop loop;
         QTimer::singleShot(20, &loop, &QEventLoop::quit);
         loop.exec();
     }},
};

INSTANTIATE_TEST_SUITE_P(Changes, RunningSnapshotChange, ::testing::ValuesIn(kChanges),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(RunningSnapshot, DuringAnInterruptionEveryTestWalks) {
    const AppClassPtr app = install(QStringLiteral("28.0.0"));
    const RunningBundles::Pass pass;
    EXPECT_FALSE(IllustratorApp::IsAppBooted(app->appPackege));
    {
        const RunningBundles::Interruption interruption;
        EXPECT_FALSE(IllustratorApp::IsAppBooted(app->appPackege));
        run(app);
        EXPECT_TRUE(IllustratorApp::IsAppBooted(app->appPackege));
        processes.running.clear();
        EXPECT_FALSE(IllustratorApp::IsAppBooted(app->appPackege));
        EXPECT_EQ(processes.walks, 4);
    }
    EXPECT_FALSE(IllustratorApp::IsAppBooted(app->appPackege));
    EXPECT_FALSE(IllustratorApp::IsAppBooted(app->appPackege));
    EXPECT_EQ(processes.walks, 5);
}

TEST_F(RunningSnapshot, AfterThePassEveryTestWalksAgain) {
    const AppClassPtr app = install(QStringLiteral("28.0.0"));
    {
        const RunningBundles::Pass pass;
        EXPECT_FALSE(IllustratorApp::IsAppBooted(app->appPackege));
        EXPECT_FALSE(IllustratorApp::IsAppBooted(app->appPackege));
    }
    run(app);
    EXPECT_TRUE(IllustratorApp::IsAppBooted(app->appPackege));
    EXPECT_TRUE(IllustratorApp::IsAppBooted(app->appPackege));
    EXPECT_EQ(processes.walks, 3);
}

// The walk is used up to its age limit, and not a microsecond beyond: a
// version started while a large document was read is seen by the documents
// after it.
TEST_F(RunningSnapshot, AWalkAnswersForHalfASecondAndNoLonger) {
    const AppClassPtr app = install(QStringLiteral("28.0.0"));
    const RunningBundles::Pass pass;
    EXPECT_FALSE(IllustratorApp::IsAppBooted(app->appPackege));
    run(app);
    clock.advance(RecentProcesses::kMaxAgeMs * 1000);
    EXPECT_FALSE(IllustratorApp::IsAppBooted(app->appPackege));
    EXPECT_EQ(processes.walks, 1);
    clock.advance(1);
    EXPECT_TRUE(IllustratorApp::IsAppBooted(app->appPackege));
    EXPECT_EQ(processes.walks, 2);
}

// A one-document run: the catalogue scans at opening and the batch's decision
// share one walk.
TEST_F(RunningSnapshot, TheScansTheBatchAndTheStartsShareOneWalk) {
    const AppClassPtr older = install(QStringLiteral("27.0.0"));
    const AppClassPtr newer = install(QStringLiteral("28.0.0"));
    addNoise(100);
    run(older);
    {
        const RunningBundles::Pass opening;
        IllustratorApp::getAppALLRefresh();
        PhotoshopApp::getAppALLRefresh();
    }
    EXPECT_TRUE(older->isbooted);
    {
        const RunningBundles::Pass batch;
        const FileClassPtr fc = document(1, QStringLiteral("28.0.0"));
        EXPECT_FALSE(IllustratorApp::openWithSameApp(fc, false));
        EXPECT_EQ(fc->InfoWindowMode, kModeOtherVersionRunning);
        EXPECT_EQ(RecentProcesses::get()->size(), processes.running.size());
    }
    EXPECT_EQ(processes.walks, 1);
}

// A bundle without an executable needs no walk, in a pass or not.
TEST_F(RunningSnapshot, ABundleThatNamesNoExecutableCostsNoWalk) {
    const AppClassPtr app = install(QStringLiteral("28.0.0"));
    QFile::remove(app->appPackege.absoluteFilePath() + QStringLiteral("/Contents/Info.plist"));
    const RunningBundles::Pass pass;
    EXPECT_FALSE(IllustratorApp::IsAppBooted(app->appPackege));
    EXPECT_EQ(processes.walks, 0);
}

} // namespace

// Snapshots of the running bundles: within one pass of a batch one walk of
// the process list answers every running test, and whatever may start or
// end an application makes the next test walk anew.
#include <QEventLoop>
#include <QTimer>

#include <functional>

#include "CatalogueFixture.h"
#include "catalogue/RunningBundles.h"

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
    std::function<void(CatalogueFixture&, const AppClassPtr&)> happen;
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

    GetParam().happen(*this, app);
    const int walks = processes.walks;
    EXPECT_TRUE(IllustratorApp::IsAppBooted(app->appPackege));
    EXPECT_EQ(processes.walks, walks + 1);
    EXPECT_TRUE(IllustratorApp::IsAppBooted(app->appPackege));
    EXPECT_EQ(processes.walks, walks + 1) << "and then answers again";
}

const Change kChanges[] = {
    {"launch",
     [](CatalogueFixture&, const AppClassPtr& app) {
         IllustratorApp::OpenWith(app->appPackege, QStringLiteral("/docs/a.ai"));
     }},
    {"quit_request", [](CatalogueFixture&,
                        const AppClassPtr& app) { RunningBundles::requestQuit(app->appPackege); }},
    {"interruption", [](CatalogueFixture&,
                        const AppClassPtr&) { const RunningBundles::Interruption interruption; }},
    {"event_loop_wait",
     [](CatalogueFixture&, const AppClassPtr&) {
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

// A bundle without an executable needs no walk, in a pass or not.
TEST_F(RunningSnapshot, ABundleThatNamesNoExecutableCostsNoWalk) {
    const AppClassPtr app = install(QStringLiteral("28.0.0"));
    QFile::remove(app->appPackege.absoluteFilePath() + QStringLiteral("/Contents/Info.plist"));
    const RunningBundles::Pass pass;
    EXPECT_FALSE(IllustratorApp::IsAppBooted(app->appPackege));
    EXPECT_EQ(processes.walks, 0);
}

} // namespace

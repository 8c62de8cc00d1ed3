// The modal chooser and the running bundles' snapshot: while the window is
// open every running test walks the process list (the user may start or
// quit a version at any time), and after it closes the batch takes a new
// snapshot.
#include <QTimer>

#include "ChooserFixture.h"
#include "catalogue/RunningBundles.h"

namespace {

TEST_F(ChooserFixture, ModalChooserWalksAnewAndEndsTheSnapshot) {
    const auto app =
        addIllustrator(QStringLiteral("Adobe Illustrator 2024"), QStringLiteral("28.0.0"));
    const RunningBundles::Pass pass;
    EXPECT_FALSE(IllustratorApp::IsAppBooted(app->appPackege));
    const int walksBefore = processes.walks;

    InfoWindow& w = open(document(QStringLiteral("a.ai"), QStringLiteral("28.0.0")));
    QList<bool> seen;
    int walksInside = 0;
    QTimer::singleShot(0, &w, [&] {
        const int start = processes.walks;
        setRunning(app->appPackege);
        seen.append(IllustratorApp::IsAppBooted(app->appPackege));
        setRunning(app->appPackege, false);
        seen.append(IllustratorApp::IsAppBooted(app->appPackege));
        walksInside = processes.walks - start;
        setRunning(app->appPackege);
        w.done(0);
    });
    w.ShowModal();
    EXPECT_EQ(seen, (QList<bool>{true, false}));
    EXPECT_EQ(walksInside, 2);

    const int walksAfter = processes.walks;
    EXPECT_TRUE(IllustratorApp::IsAppBooted(app->appPackege)) << "a new snapshot";
    EXPECT_TRUE(IllustratorApp::IsAppBooted(app->appPackege));
    EXPECT_EQ(processes.walks, walksAfter + 1);
    EXPECT_GT(walksAfter, walksBefore);
}

} // namespace

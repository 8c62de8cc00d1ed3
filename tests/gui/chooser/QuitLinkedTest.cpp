// Quitting, from the chooser, a version whose bundle is a link to the real
// bundle, against programs that really run: the quit ends the bundle's own
// executable and no other program of that bundle.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "ChooserFixture.h"
#include "mock/TestBundles.h"

namespace {

class QuitLinkedTest : public ChooserFixture {
protected:
    // With fakeProcesses off, the test bundles' programs really run and are really asked to quit.
    QuitLinkedTest() { fakeProcesses = false; }
    TestBundles bundles;
    QTemporaryDir links;
};

TEST_F(QuitLinkedTest, QuitThroughALinkEndsOnlyTheBundlesExecutable) {
    const QFileInfo real = bundles.addIllustrator(QStringLiteral("Real"), QStringLiteral("28.0.0"));
    // A second executable inside the same real bundle lets the test show that the quit reaches
    // only the bundle's own program.
    const QString helper = real.absoluteFilePath() + QStringLiteral("/Contents/MacOS/Helper");
    ASSERT_TRUE(QFile::copy(TestBundles::fakeAppPath(), helper));
    QDir().mkpath(links.path() + QStringLiteral("/Adobe Illustrator 2024"));
    const QString link =
        links.path() + QStringLiteral("/Adobe Illustrator 2024/Adobe Illustrator.app");
    // The version is registered under the link's path, so the quit has to follow the link to find
    // the real bundle's running program.
    ASSERT_TRUE(QFile::link(real.absoluteFilePath(), link));
    auto app = std::make_shared<IllustratorApp::AppClass>();
    app->appPackege = QFileInfo(link);
    app->version = QStringLiteral("28.0.0");
    IllustratorApp::AppClassALL.append(app);
    IllustratorApp::AppClassALLIncludeBeta.append(app);

    const qint64 own = bundles.start(real);
    ASSERT_NE(own, 0);
    QProcess process;
    process.setProgram(helper);
    process.setStandardOutputFile(QProcess::nullDevice());
    qint64 helperPid = 0;
    ASSERT_TRUE(process.startDetached(&helperPid));
    // Polls every 5 ms, for up to 5000 ms, until the helper's log file appears, so the helper is
    // surely running before the quit starts.
    for (int waited = 0; !QFileInfo::exists(helper + QStringLiteral(".log")); waited += 5) {
        ASSERT_LT(waited, 5000) << "the helper did not start";
        QThread::msleep(5);
    }
    // Each pause of the quit loop sleeps 40 ms of real time so the real program can end between
    // polls.
    clock.onDelay = [](double) { QThread::msleep(40); };

    InfoWindow& w = open(document(QStringLiteral("a.ai"), QStringLiteral("28.0.0")));
    ASSERT_EQ(list().cellTextAt(0, 2), QStringLiteral("booted"));
    list().setSelectedRowIndex(0);
    w.QuitButton_Pressed();

    EXPECT_FALSE(TestBundles::alive(own));
    EXPECT_EQ(list().cellTextAt(0, 2), QString());
    EXPECT_TRUE(alerts.dialogs.isEmpty());
    // The 200 ms gives a stray quit request time to end the helper before the check that it is
    // still alive.
    QThread::msleep(200);
    EXPECT_TRUE(TestBundles::alive(helperPid)) << "the helper received the quit request";
}

} // namespace

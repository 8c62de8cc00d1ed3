// Quitting a running version from the chooser, against test bundles whose
// program really runs: one that quits when asked and one that refuses.
// The five-second limit runs on a fake clock, so no test waits for it.

#include <QDeadlineTimer>
#include <QThread>

#include "ChooserFixture.h"
#include "mock/TestBundles.h"
#include "platform/Scripts.h"

namespace {

class QuitTest : public ChooserFixture {
protected:
    QuitTest() { fakeProcesses = false; }

    // Registers the version in both the release list and the list that includes betas, as the
    // chooser reads either.
    IllustratorApp::AppClassPtr illustrator(const QString& folder, const QString& version) {
        auto app = std::make_shared<IllustratorApp::AppClass>();
        app->appPackege = bundles.addIllustrator(folder, version);
        app->version = version;
        IllustratorApp::AppClassALL.append(app);
        IllustratorApp::AppClassALLIncludeBeta.append(app);
        return app;
    }

    // Photoshop versions go into one list only, and the bundle is named after its folder with
    // ".app" appended.
    PhotoshopApp::AppClassPtr photoshop(const QString& folder, const QString& version) {
        auto app = std::make_shared<PhotoshopApp::AppClass>();
        app->appPackege = bundles.addPhotoshop(folder, folder + QStringLiteral(".app"), version);
        app->version = version;
        PhotoshopApp::AppClassALL.append(app);
        return app;
    }

    // The half-second pauses of the quit loop last, in the test, until the
    // program asked to quit has ended (the deadline only ends a failing test).
    void letProgramsEnd(const QFileInfo& quitting) {
        // The bundle is captured by value, so the callback stays valid after the caller's argument
        // goes away.
        clock.onDelay = [this, quitting](double) { waitUntilEnded(quitting); };
    }

    void waitUntilEnded(const QFileInfo& quitting) const {
        // Polls every 5 ms; the 60-second deadline only stops a test whose program never ends from
        // hanging.
        const QDeadlineTimer deadline(60000);
        while (!bundles.runningPids(quitting).isEmpty() && !deadline.hasExpired())
            QThread::msleep(5);
    }

    TestBundles bundles;
};

TEST_F(QuitTest, RunningVersionQuitsWithinTheLimit) {
    auto other = illustrator(QStringLiteral("Adobe Illustrator 2023"), QStringLiteral("27.0.0"));
    auto app = illustrator(QStringLiteral("Adobe Illustrator 2024"), QStringLiteral("28.0.0"));
    ASSERT_NE(bundles.start(app->appPackege), 0);
    ASSERT_NE(bundles.start(other->appPackege), 0);
    InfoWindow& w = open(document(QStringLiteral("a.ai"), QStringLiteral("28.0.0")));
    ASSERT_EQ(list().cellTextAt(1, 2), QStringLiteral("booted"));
    // Row 1 is the 2024 version, as the "Quit 2024" caption confirms.
    list().setSelectedRowIndex(1);
    ASSERT_EQ(w.QuitButton()->text(), QStringLiteral("Quit 2024"));
    bool wheelShown = false;
    // Each pause notes whether the wheel was visible at any point during the wait, then blocks
    // until the 2024 program has ended.
    clock.onDelay = [&](double) {
        wheelShown = wheelShown || !w.ProgressWheel1()->isHidden();
        waitUntilEnded(app->appPackege);
    };

    w.QuitButton_Pressed();

    EXPECT_TRUE(wheelShown);
    EXPECT_TRUE(w.ProgressWheel1()->isHidden());
    EXPECT_TRUE(bundles.runningPids(app->appPackege).isEmpty());
    // Only the chosen version was asked to quit.
    EXPECT_EQ(bundles.runningPids(other->appPackege).size(), 1);
    EXPECT_EQ(list().cellTextAt(1, 2), QString());
    EXPECT_EQ(list().cellTextAt(0, 2), QStringLiteral("booted"));
    // The chooser asks once to come to the front after the quit.
    EXPECT_EQ(host.frontmostRequests, 1);
    EXPECT_TRUE(alerts.dialogs.isEmpty());
    // Fails only if the window is hidden and also has a non-zero result, that is, only if it was
    // closed as a dialog.
    EXPECT_FALSE(w.isHidden() && w.result() != 0); // the window stays
}

// Quitting the other version that kept the document's own from opening
// takes the bubble away, and its room with it: the icon moves back up
// under the menu bar and the window is that much shorter.
TEST_F(QuitTest, QuittingTheOtherVersionTakesTheBubbleAndItsRoom) {
    auto other = illustrator(QStringLiteral("Adobe Illustrator 2023"), QStringLiteral("27.0.0"));
    illustrator(QStringLiteral("Adobe Illustrator 2024"), QStringLiteral("28.0.0"));
    ASSERT_NE(bundles.start(other->appPackege), 0);
    InfoWindow& w = open(document(QStringLiteral("a.ai"), QStringLiteral("28.0.0"), QString(),
                                  kModeOtherVersionRunning));
    // While the other version runs, w.m holds the bubble that tells of it.
    ASSERT_TRUE(w.m);
    const int withBubble = w.height();
    list().setSelectedRowIndex(0);
    letProgramsEnd(other->appPackege);

    w.QuitButton_Pressed();

    EXPECT_FALSE(w.m);
    EXPECT_EQ(w.theFileClass->InfoWindowMode, kModeNoWarning);
    // With the bubble gone, the top area is exactly the menu bar's height.
    EXPECT_EQ(topHeight(w), MainMenuBar::barHeight(&w)) << "the bubble's room stayed";
    EXPECT_EQ(w.Canvas1()->y(), 13);
    EXPECT_LT(w.height(), withBubble);
}

// The program is stopped after the window opened, so the Quit button is still enabled when
// pressed; the quit finds nothing running, so it never pauses, never asks for the front, and only
// clears the row's status.
TEST_F(QuitTest, VersionAlreadyGoneRunsNoScript) {
    auto app = illustrator(QStringLiteral("Adobe Illustrator 2024"), QStringLiteral("28.0.0"));
    ASSERT_NE(bundles.start(app->appPackege), 0);
    InfoWindow& w = open(document(QStringLiteral("a.ai"), QStringLiteral("28.0.0")));
    ASSERT_TRUE(w.QuitButton()->isEnabled());
    ASSERT_TRUE(bundles.stop(app->appPackege));
    w.QuitButton_Pressed();
    EXPECT_TRUE(clock.delays.isEmpty());
    EXPECT_EQ(host.frontmostRequests, 0);
    EXPECT_EQ(list().cellTextAt(0, 2), QString());
}

TEST_F(QuitTest, IllustratorThatRefusesEndsTheProgramAfterFiveSeconds) {
    auto app = illustrator(QStringLiteral("Adobe Illustrator 2024"), QStringLiteral("28.0.0"));
    // This bundle's program ignores quit requests, so the loop runs until its limit.
    bundles.setRefuseQuit(app->appPackege, true);
    ASSERT_NE(bundles.start(app->appPackege), 0);
    InfoWindow& w = open(document(QStringLiteral("a.ai"), QStringLiteral("28.0.0")));
    const qint64 startTicks = clock.ticks();

    w.QuitButton_Pressed();

    // Polled every half second until more than 300 ticks had passed; every
    // pause went through the fake clock, so none of them was really waited.
    EXPECT_EQ(clock.delays.size(), 11);
    // Taking 300 ticks as five seconds, each half-second pause is 30 ticks: ten pauses reach
    // exactly 300, which is not more than 300, so an eleventh pause (330) is needed before the
    // loop ends.
    EXPECT_GT(clock.ticks() - startTicks, 300);
    ASSERT_EQ(alerts.dialogs.size(), 1);
    const MessageDialogSpec& d = alerts.dialogs.first();
    EXPECT_EQ(d.message, QStringLiteral("5 seconds elapsed."));
    EXPECT_EQ(d.explanation, QStringLiteral("Manually quit Illustrator."));
    EXPECT_EQ(d.actionCaption, QStringLiteral("Quit"));
    EXPECT_FALSE(d.cancelVisible);
    EXPECT_FALSE(d.alternateVisible);
    // The alert has no parent window, so it is not a sheet on the chooser.
    EXPECT_EQ(d.parent, nullptr);
    // After the alert the host quits once, with code 0.
    EXPECT_EQ(host.quitCodes, QList<int>{0});
    EXPECT_TRUE(w.ProgressWheel1()->isHidden());
    // The refusing program is still running; killAll ends it so that no process outlives the test.
    EXPECT_EQ(bundles.runningPids(app->appPackege).size(), 1);
    bundles.killAll();
}

// A Photoshop version that refuses to quit gets neither the alert nor the host quit that
// Illustrator gets, and its row still reads booted.
TEST_F(QuitTest, PhotoshopThatRefusesStaysListedWithoutAlert) {
    auto ps = photoshop(QStringLiteral("Adobe Photoshop 2024"), QStringLiteral("25.0.0"));
    bundles.setRefuseQuit(ps->appPackege, true);
    ASSERT_NE(bundles.start(ps->appPackege), 0);
    InfoWindow& w = open(photoshopDocument(QStringLiteral("p.psd")));
    // With only one version listed, row 0 is already selected.
    ASSERT_EQ(list().selectedRowIndex(), 0);

    w.QuitButton_Pressed();

    EXPECT_TRUE(alerts.dialogs.isEmpty());
    EXPECT_TRUE(host.quitCodes.isEmpty());
    EXPECT_TRUE(w.ProgressWheel1()->isHidden());
    EXPECT_EQ(list().cellTextAt(0, 2), QStringLiteral("booted"));
    bundles.killAll();
}

TEST_F(QuitTest, PhotoshopThatQuits) {
    auto ps = photoshop(QStringLiteral("Adobe Photoshop 2024"), QStringLiteral("25.0.0"));
    ASSERT_NE(bundles.start(ps->appPackege), 0);
    letProgramsEnd(ps->appPackege);
    InfoWindow& w = open(photoshopDocument(QStringLiteral("p.psd")));
    w.QuitButton_Pressed();
    EXPECT_TRUE(bundles.runningPids(ps->appPackege).isEmpty());
    EXPECT_EQ(list().cellTextAt(0, 2), QString());
    // Once the only listed version has quit, no row is selected.
    EXPECT_EQ(list().selectedRowIndex(), -1);
}

// A document of 2021 while other major versions run: quitting one of them
// clears the warning only when no other major version is left running; the
// caution badge of the list stays either way.
struct WarningCase {
    const char* name;
    QStringList running; // of 2022 (26.0.0) and 2024 (28.0.0)
    // The InfoWindowMode the document should have after the quit.
    qint64 modeAfter;
};

class QuitOtherMajor : public QuitTest, public ::testing::WithParamInterface<WarningCase> {};

TEST_P(QuitOtherMajor, ClearsTheWarningOnlyWhenNoneIsLeft) {
    illustrator(QStringLiteral("Adobe Illustrator 2021"), QStringLiteral("25.2.0"));
    const QList<IllustratorApp::AppClassPtr> others = {
        illustrator(QStringLiteral("Adobe Illustrator 2022"), QStringLiteral("26.0.0")),
        illustrator(QStringLiteral("Adobe Illustrator 2024"), QStringLiteral("28.0.0")),
    };
    for (const auto& app : others) {
        // Starts only the versions named by the case, so the 2024 one always runs and the 2022 one
        // runs only in the second case.
        if (GetParam().running.contains(app->version)) {
            ASSERT_NE(bundles.start(app->appPackege), 0);
        }
    }
    // others.at(1) is the 2024 version, the only one the test asks to quit.
    letProgramsEnd(others.at(1)->appPackege); // the one asked to quit
    FileClassPtr fc = document(QStringLiteral("a.ai"), QStringLiteral("25.2.0"), QString(),
                               kModeOtherVersionRunning);
    // Set before open() so the window is built with opening in a higher version allowed.
    Preferences::pAllowOpeningInHigherVersion = true;
    InfoWindow& w = open(fc);
    ASSERT_TRUE(w.m);
    list().setSelectedRowIndex(2); // 2024
    ASSERT_TRUE(w.QuitButton()->isEnabled());

    w.QuitButton_Pressed();

    EXPECT_EQ(fc->InfoWindowMode, GetParam().modeAfter);
    // The bubble is shown exactly when a warning mode remains.
    EXPECT_EQ(bool(w.m), GetParam().modeAfter != kModeNoWarning);
    EXPECT_EQ(alertIconKind(w), QStringLiteral("caution"));
    bundles.killAll();
}

INSTANTIATE_TEST_SUITE_P(
    Running, QuitOtherMajor,
    ::testing::Values(WarningCase{"OnlyThatOne", {QStringLiteral("28.0.0")}, kModeNoWarning},
                      WarningCase{"AThirdOneToo",
                                  {QStringLiteral("26.0.0"), QStringLiteral("28.0.0")},
                                  kModeOtherVersionRunning}),
    [](const auto& param) { return std::string(param.param.name); });

// A version only queued to boot, holding an earlier document, shows Cancel Boot; pressing it
// empties the queue and the pending documents, clears the row's status, and turns the caption back
// to Quit without closing the window.
TEST_F(QuitTest, CancelBootDropsThePlannedLaunch) {
    auto app = illustrator(QStringLiteral("Adobe Illustrator 2021"), QStringLiteral("25.2.0"));
    app->OpenFilePaths = {QStringLiteral("/x/earlier.ai")};
    IllustratorApp::willBootAppClass.append(app);
    InfoWindow& w = open(document(QStringLiteral("a.ai"), QStringLiteral("25.2.0")));
    ASSERT_EQ(w.QuitButton()->text(), QStringLiteral("Cancel Boot"));
    // click() goes through the button's signal rather than calling the handler directly.
    w.QuitButton()->click();
    EXPECT_TRUE(IllustratorApp::willBootAppClass.isEmpty());
    EXPECT_TRUE(app->OpenFilePaths.isEmpty());
    EXPECT_EQ(list().cellTextAt(0, 2), QString());
    EXPECT_EQ(w.QuitButton()->text(), QStringLiteral("Quit"));
    EXPECT_EQ(closed, 0);
}

// The quit script names the bundle in an AppleScript string literal; the
// stand-in that runs it reads the literal back with the same escaping.
class QuitScript : public ChooserFixture, public ::testing::WithParamInterface<const char*> {};

// The target bundle sits in the folder given by the case, beside a neighbour with the same
// application name, with an unrelated process running too; the quit request has to reach only the
// target's process.
TEST_P(QuitScript, ReachesOnlyTheNamedBundle) {
    const QString folder = QString::fromUtf8(GetParam());
    const QFileInfo target = makeBundle(folder, QStringLiteral("Adobe Illustrator.app"),
                                        QStringLiteral("Adobe Illustrator"));
    const QFileInfo neighbour =
        makeBundle(QStringLiteral("Adobe Illustrator 2024"),
                   QStringLiteral("Adobe Illustrator.app"), QStringLiteral("Adobe Illustrator"));
    setRunning(target);
    setRunning(neighbour);
    processes.running.append({99, QStringLiteral("/usr/bin/other")});
    // The target is marked running first, so its process heads the running list.
    const qint64 targetPid = processes.running.first().pid;

    // The path is placed inside an AppleScript string literal, so quotes and backslashes in it
    // must be escaped for the literal to name exactly this bundle.
    const QString source = InfoWindow::QuitScriptSource(target.absoluteFilePath());
    EXPECT_TRUE(source.startsWith(QStringLiteral("quit application (POSIX path of \"")));
    EXPECT_TRUE(source.endsWith(QStringLiteral("\")")));
    const Scripts::Result result = Scripts::instance().runSource(source);
    EXPECT_TRUE(result.ok) << result.text.toStdString();
    EXPECT_EQ(processes.quitRequests, QList<qint64>{targetPid});
}

// Names with spaces, a quote, a backslash in the middle and at the end, a name that would end the
// literal early and add a shell command if left unescaped, and non-ASCII text.
INSTANTIATE_TEST_SUITE_P(FolderNames, QuitScript,
                         ::testing::Values("Adobe Illustrator 2021", "Quote \" in name",
                                           "Back\\slash", "Tail backslash\\",
                                           "x\") & do shell script (\"touch pwned",
                                           "日本語 フォルダ"));

TEST_F(ChooserFixture, QuitScriptStandInRefusesEveryOtherForm) {
    const QFileInfo bundle = makeBundle(
        QStringLiteral("A"), QStringLiteral("Adobe Illustrator.app"), QStringLiteral("x"));
    setRunning(bundle);
    const QString path = bundle.absoluteFilePath();
    // In order: empty, quit by name, a command appended, an extra parenthesis, no closing quote,
    // an escaped newline inside the literal, an empty path, a relative path, a bundle that does
    // not exist, and a different command altogether.
    const QStringList sources = {
        QString(),
        QStringLiteral("quit application \"Adobe Illustrator\""),
        QStringLiteral("quit application (POSIX path of \"") + path + QStringLiteral("\") & beep"),
        QStringLiteral("quit application (POSIX path of \"") + path + QStringLiteral("\")) "),
        QStringLiteral("quit application (POSIX path of \"") + path,
        QStringLiteral("quit application (POSIX path of \"") + path + QStringLiteral("\\n\")"),
        QStringLiteral("quit application (POSIX path of \"\")"),
        QStringLiteral("quit application (POSIX path of \"relative/Adobe Illustrator.app\")"),
        QStringLiteral("quit application (POSIX path of \"") + root() +
            QStringLiteral("/missing.app\")"),
        QStringLiteral("tell application \"Finder\" to quit"),
    };
    for (const QString& source : sources) {
        const Scripts::Result result = Scripts::instance().runSource(source);
        EXPECT_FALSE(result.ok) << source.toStdString();
    }
    // None of the refused forms records any quit request.
    EXPECT_TRUE(processes.quitRequests.isEmpty());
}

} // namespace

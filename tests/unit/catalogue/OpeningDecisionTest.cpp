/*
 * Tests IllustratorApp::openWithSameApp, which decides for one document whether an installed
 * release may open it. It returns the verdict and leaves a window mode in InfoWindowMode. Unless
 * it is asked only to check, it also queues the shell-escaped path on the chosen entry's
 * OpenFilePaths and appends a line to LogText. A table of outcomes drives the decision through
 * installed releases and Betas, running processes, the created version, the opening preference,
 * the downgrade flag and the Command key. Each row runs alone and again inside a
 * RunningBundles::Pass, which must cap how often the process list is walked. The Queues tests
 * cover repeat queuing, the log line, the will-boot list and the commands OpenWith builds.
 */
#include "CatalogueFixture.h"

#include "catalogue/RunningBundles.h"
#include "catalogue/ShellPath.h"

using IllustratorApp::AppClassPtr;

namespace {

struct DecisionCase {
    const char* name;
    QStringList installed;  // release versions, ascending
    QStringList betas;      // Beta versions
    QStringList running;    // versions (release or Beta) with a running process
    QString created;        // Determine_Created of the document
    qint64 setting = 0;     // pConditionsForOpeningAiFile
    bool downgrade = false; // IsSavedLowerVersion
    bool command = false;   // Command key held
    bool checkOnly = false;
    qint64 mode; // window mode left
    bool result;
    QString queuedIn; // version whose queue receives the document; empty = none
};

void PrintTo(const DecisionCase& c, std::ostream* os) {
    *os << c.name;
}

// The table pins these rules down. IsSavedLowerVersion wins before anything else, and Betas never
// count as installed. Majors compare as text, so "025" differs from "25". Under setting 0 the
// minor must match too and the lowest such version wins, so "26.3.9" goes to 26.3.0 rather than
// 26.3.2. Setting 1 takes the lowest of the major, while settings 2 and negative never accept.
// Setting 3 looks only at the last installed entry and still accepts nothing. A running release of
// another major blocks a candidate that is not running, but a running Beta does not.
const DecisionCase kCases[] = {
    {"downgrade wins even with nothing installed",
     {},
     {},
     {},
     "25.3.1",
     0,
     true,
     false,
     false,
     kModeCompatibleDowngraded,
     false,
     ""},
    {"downgrade wins over a matching version",
     {"25.3.0"},
     {},
     {},
     "25.3.1",
     0,
     true,
     false,
     false,
     kModeCompatibleDowngraded,
     false,
     ""},
    {"nothing installed",
     {},
     {},
     {},
     "25.3.1",
     0,
     false,
     false,
     false,
     kModeNoIllustratorInstalled,
     false,
     ""},
    {"only Beta versions installed",
     {},
     {"25.3.0"},
     {},
     "25.3.1",
     0,
     false,
     false,
     false,
     kModeNoIllustratorInstalled,
     false,
     ""},
    {"no release of the created major",
     {"23.1.1", "25.0.0"},
     {},
     {},
     "24.0",
     0,
     false,
     false,
     false,
     kModeNoMatchingMajor,
     false,
     ""},
    {"major compared as text: 025 is not 25",
     {"025.0"},
     {},
     {},
     "25.0",
     0,
     false,
     false,
     false,
     kModeNoMatchingMajor,
     false,
     ""},
    {"setting 0 passes over another minor to the matching one",
     {"26.0.0", "26.3.2"},
     {},
     {},
     "26.3.1",
     0,
     false,
     false,
     false,
     kModeNoWarning,
     true,
     "26.3.2"},
    {"setting 0 takes the lowest of the matching minor",
     {"26.0.0", "26.3.0", "26.3.2"},
     {},
     {},
     "26.3.9",
     0,
     false,
     false,
     false,
     kModeNoWarning,
     true,
     "26.3.0"},
    {"setting 0, no matching minor",
     {"26.0.0"},
     {},
     {},
     "26.3.1",
     0,
     false,
     false,
     false,
     kModeNoMatchingMinor,
     false,
     ""},
    {"setting 2, no matching minor",
     {"26.0.0"},
     {},
     {},
     "26.3.1",
     2,
     false,
     false,
     false,
     kModeNoMatchingMinor,
     false,
     ""},
    {"setting 1 takes the lowest of the major",
     {"26.0.0"},
     {},
     {},
     "26.3.1",
     1,
     false,
     false,
     false,
     kModeNoWarning,
     true,
     "26.0.0"},
    {"setting 1, lowest not running while another major runs",
     {"26.0.0", "26.3.0", "27.0.0"},
     {},
     {"26.3.0", "27.0.0"},
     "26.3.1",
     1,
     false,
     false,
     false,
     kModeOtherVersionRunning,
     false,
     ""},
    {"created without minor matches only an empty minor",
     {"26.0.0"},
     {},
     {},
     "26",
     0,
     false,
     false,
     false,
     kModeNoMatchingMinor,
     false,
     ""},
    {"created without minor, installed without minor",
     {"26"},
     {},
     {},
     "26",
     0,
     false,
     false,
     false,
     kModeNoWarning,
     true,
     "26"},
    {"setting 2 never accepts",
     {"26.3.0"},
     {},
     {},
     "26.3.1",
     2,
     false,
     false,
     false,
     kModeNoWarning,
     false,
     ""},
    {"Command key held while the candidate runs",
     {"26.3.0"},
     {},
     {"26.3.0"},
     "26.3.1",
     0,
     false,
     true,
     false,
     kModeNoWarning,
     false,
     ""},
    {"candidate not running while another major runs",
     {"25.0.0", "26.3.0"},
     {},
     {"25.0.0"},
     "26.3.1",
     0,
     false,
     false,
     false,
     kModeOtherVersionRunning,
     false,
     ""},
    {"candidate running, another major running too",
     {"25.0.0", "26.3.0"},
     {},
     {"25.0.0", "26.3.0"},
     "26.3.1",
     0,
     false,
     false,
     false,
     kModeNoWarning,
     true,
     "26.3.0"},
    {"a running Beta of another major does not count",
     {"26.3.0"},
     {"27.0.0"},
     {"27.0.0"},
     "26.3.1",
     0,
     false,
     false,
     false,
     kModeNoWarning,
     true,
     "26.3.0"},
    {"check-only accepts without queueing",
     {"26.3.0"},
     {},
     {},
     "26.3.1",
     0,
     false,
     false,
     true,
     kModeNoWarning,
     true,
     ""},
    {"check-only still reports another major running",
     {"25.0.0", "26.3.0"},
     {},
     {"25.0.0"},
     "26.3.1",
     0,
     false,
     false,
     true,
     kModeOtherVersionRunning,
     false,
     ""},
    {"setting 3, last entry has the created major",
     {"25.0.0", "26.0.0"},
     {},
     {},
     "26.1",
     3,
     false,
     false,
     false,
     kModeNoWarning,
     false,
     ""},
    {"setting 3, last entry has another major",
     {"25.0.0", "26.0.0"},
     {},
     {},
     "25.1",
     3,
     false,
     false,
     false,
     kModeNoMatchingMajor,
     false,
     ""},
    {"negative setting accepts nothing",
     {"26.3.0"},
     {},
     {},
     "26.3.1",
     -1,
     false,
     false,
     false,
     kModeNoWarning,
     false,
     ""},
    {"empty created version matches an empty version only",
     {"25.0.0"},
     {},
     {},
     "",
     0,
     false,
     false,
     false,
     kModeNoMatchingMajor,
     false,
     ""},
};

class OpeningDecision : public CatalogueFixture,
                        public ::testing::WithParamInterface<DecisionCase> {
protected:
    // Decides the case's document and checks the outcome; returns the
    // document.
    FileClassPtr decideAndCheck(int walksAllowed) {
        const DecisionCase& c = GetParam();
        QHash<QString, AppClassPtr> byVersion;
        // Versions are kept by name so the running list can pick out release and Beta entries
        // alike.
        for (const QString& v : c.installed)
            byVersion.insert(v, install(v));
        for (const QString& v : c.betas)
            byVersion.insert(v, install(v, true));
        // With the fixture's noise added, the walk count checked below must still stay within the
        // limit.
        addNoise(20);
        for (const QString& v : c.running)
            run(byVersion.value(v));
        Preferences::pConditionsForOpeningAiFile = c.setting;
        keyboard.command = c.command;

        auto fc = std::make_shared<FileClass>();
        fc->File = QFileInfo(QStringLiteral("/docs/My Poster (1).ai"));
        fc->Determine_Created = c.created;
        fc->IsSavedLowerVersion = c.downgrade;
        // 99 is outside the table's modes, so the check below fails for any row where the decision
        // writes no mode.
        fc->InfoWindowMode = 99;

        EXPECT_EQ(IllustratorApp::openWithSameApp(fc, c.checkOnly), c.result);
        EXPECT_EQ(fc->InfoWindowMode, c.mode);
        EXPECT_LE(processes.walks, walksAllowed)
            << "one decision may walk the process list at most " << walksAllowed << " times";
        for (const AppClassPtr& app : IllustratorApp::AppClassALLIncludeBeta) {
            const QStringList expected =
                app->version == c.queuedIn
                    ? QStringList{QStringLiteral("/docs/My\\ Poster\\ \\(1\\).ai")}
                    : QStringList{};
            EXPECT_EQ(app->OpenFilePaths, expected) << qPrintable(app->version);
        }
        // A log line is written exactly when something is queued, so check-only accepts leave the
        // log empty.
        EXPECT_EQ(IllustratorApp::LogText.isEmpty(), c.queuedIn.isEmpty());
        EXPECT_TRUE(shell.commands.isEmpty()) << "the decision never launches";
        return fc;
    }
};

// Without a pass, one decision may walk the process list at most twice.
TEST_P(OpeningDecision, LeavesModeResultAndQueueOfTheOutcomeTable) {
    decideAndCheck(2);
}

// Within one pass of a batch a snapshot answers: the same outcome from one
// walk at most, and the next decision walks no more.
TEST_P(OpeningDecision, InOnePassGivesTheSameOutcomeFromOneWalk) {
    // While pass lives, one snapshot of the processes serves every decision. The second,
    // check-only decision must therefore give the same result and mode without another walk.
    const RunningBundles::Pass pass;
    const FileClassPtr fc = decideAndCheck(1);
    const int walks = processes.walks;
    // Reset so the repeat must write the mode again.
    fc->InfoWindowMode = 99;
    EXPECT_EQ(IllustratorApp::openWithSameApp(fc, true), GetParam().result);
    EXPECT_EQ(fc->InfoWindowMode, GetParam().mode);
    EXPECT_EQ(processes.walks, walks);
}

INSTANTIATE_TEST_SUITE_P(OutcomeTable, OpeningDecision, ::testing::ValuesIn(kCases));

using Queues = CatalogueFixture;

// Builds a document record with the given path and its created and saved versions; the other
// fields keep FileClass's defaults.
FileClassPtr document(const QString& path, const QString& created, const QString& saved = {}) {
    auto fc = std::make_shared<FileClass>();
    fc->File = QFileInfo(path);
    fc->Determine_Created = created;
    fc->Determine_Saved = saved;
    return fc;
}

TEST_F(Queues, DecisionCostsTwoWalksWithThirtyVersions) {
    // Thirty majors and a long noise list still cost exactly two walks, so the cost does not grow
    // with the number of versions.
    for (int major = 1; major <= 30; ++major)
        install(QStringLiteral("%1.0.0").arg(major));
    addNoise(500);
    const auto fc = document(QStringLiteral("/d/a.ai"), QStringLiteral("30.0.0"));
    EXPECT_TRUE(IllustratorApp::openWithSameApp(fc, true));
    EXPECT_EQ(processes.walks, 2);
}

TEST_F(Queues, SameDocumentTwiceIsQueuedTwiceAndCheckOnlyAddsNothing) {
    const AppClassPtr app = install(QStringLiteral("28.0.0"));
    const auto fc = document(QStringLiteral("/d/a.ai"), QStringLiteral("28.0.1"));
    // Queuing does not merge repeats: two accepts queue the path twice, the check-only call adds
    // nothing, and the log has one line per queued copy.
    EXPECT_TRUE(IllustratorApp::openWithSameApp(fc, false));
    EXPECT_TRUE(IllustratorApp::openWithSameApp(fc, false));
    EXPECT_TRUE(IllustratorApp::openWithSameApp(fc, true));
    EXPECT_EQ(app->OpenFilePaths, (QStringList{"/d/a.ai", "/d/a.ai"}));
    EXPECT_EQ(IllustratorApp::LogText.count('\n'), 2);
}

TEST_F(Queues, LogLineNamesTimeVersionAndDocument) {
    // Sets the fake clock so the log's time stamp reads the expected second.
    clock.setNow(
        QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)).addMSecs(-clock.microseconds() / 1000));
    install(QStringLiteral("25.3.1"));
    const auto fc = document(QStringLiteral("/d/x y.ai"), QStringLiteral("25.3.0"), "24.0");
    ASSERT_TRUE(IllustratorApp::openWithSameApp(fc, false));
    // The line holds the time, the entry's display name and version, the unescaped path and both
    // versions of the document, ended by a newline.
    EXPECT_EQ(IllustratorApp::LogText,
              QStringLiteral("2026-03-04 05:06:07 | Illustrator 2021 (25.3.1) | /d/x y.ai "
                             "(created:25.3.0 saved:24.0)\n"));
}

TEST_F(Queues, LogTimeIsWhatTheDateFormatterWrites) {
    install(QStringLiteral("25.3.1"));
    const auto fc = document(QStringLiteral("/d/a.ai"), QStringLiteral("25.3.0"), "24.0");
    // These odd times check that the stamp is exactly QDateTime::toString with this pattern. They
    // cover wide, narrow and negative years and an invalid QDateTime, which formats as empty text.
    const QDateTime times[] = {
        QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59, 999)),
        QDateTime(QDate(2000, 1, 1), QTime(0, 0, 0)),
        QDateTime(QDate(999, 2, 3), QTime(4, 5, 6)),
        QDateTime(QDate(9999, 10, 11), QTime(12, 13, 14)),
        QDateTime(QDate(12345, 1, 1), QTime(1, 2, 3)),
        QDateTime(QDate(-44, 3, 15), QTime(10, 0, 0)),
        QDateTime(),
    };
    for (const QDateTime& time : times) {
        IllustratorApp::LogText.clear();
        clock.setNow(time.addMSecs(-clock.microseconds() / 1000));
        ASSERT_TRUE(IllustratorApp::openWithSameApp(fc, false));
        const QString expected = clock.now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // section takes the text before the first " | ", which is the time.
        EXPECT_EQ(IllustratorApp::LogText.section(QStringLiteral(" | "), 0, 0), expected)
            << time.toString(Qt::ISODateWithMs).toStdString();
    }
}

TEST_F(Queues, WillBootListMatchesBundlePathIgnoringCase) {
    const AppClassPtr a = install(QStringLiteral("27.0.0"));
    const AppClassPtr b = install(QStringLiteral("28.0.0"));
    // An empty list, an empty QFileInfo and an unknown bundle all answer false; only b's bundle,
    // once listed, answers true.
    EXPECT_FALSE(IllustratorApp::IsWillBootApp(a->appPackege)) << "empty list";
    IllustratorApp::willBootAppClass.append(b);
    EXPECT_FALSE(IllustratorApp::IsWillBootApp(QFileInfo())) << "no bundle";
    EXPECT_FALSE(IllustratorApp::IsWillBootApp(QFileInfo("/no/such/Adobe Illustrator.app")));
    EXPECT_FALSE(IllustratorApp::IsWillBootApp(a->appPackege));
    EXPECT_TRUE(IllustratorApp::IsWillBootApp(b->appPackege));
}

TEST_F(Queues, RemoveWillBootAppDropsTheEntryAndEveryQueuedDocument) {
    const AppClassPtr a = install(QStringLiteral("27.0.0"));
    const AppClassPtr b = install(QStringLiteral("28.0.0"));
    // b gets one document by decision and one appended directly, and a gets one of its own.
    ASSERT_TRUE(IllustratorApp::openWithSameApp(document("/d/direct.ai", "28.0.0"), false));
    b->OpenFilePaths.append(QStringLiteral("/d/chosen.ai"));
    a->OpenFilePaths.append(QStringLiteral("/d/other.ai"));
    IllustratorApp::willBootAppClass = {a, b};

    IllustratorApp::RemoveWillBootApp(QFileInfo("/no/such/Adobe Illustrator.app"));
    EXPECT_EQ(IllustratorApp::willBootAppClass.size(), 2) << "a missing bundle removes nothing";

    // Removing b drops it from the list and clears all of its queued documents, while a keeps its
    // own.
    IllustratorApp::RemoveWillBootApp(b->appPackege);
    EXPECT_EQ(IllustratorApp::willBootAppClass, QList<AppClassPtr>{a});
    EXPECT_TRUE(b->OpenFilePaths.isEmpty());
    EXPECT_EQ(a->OpenFilePaths, QStringList{"/d/other.ai"});

    ASSERT_TRUE(IllustratorApp::openWithSameApp(document("/d/later.ai", "28.0.0"), false));
    EXPECT_EQ(b->OpenFilePaths, QStringList{"/d/later.ai"}) << "queued again afterwards";
}

TEST_F(Queues, LaunchCommandIsBuiltAsWritten) {
    QTemporaryDir dir;
    const QString bundle =
        dir.path() + QStringLiteral("/Adobe Illustrator 2024/Adobe Illustrator.app");
    QDir().mkpath(bundle);
    const QString shellBundle = ShellPath(bundle);
    // For this path ShellPath only escapes spaces, which lets the expected commands be written out
    // below.
    ASSERT_EQ(shellBundle, QString(bundle).replace(' ', QStringLiteral("\\ ")));

    IllustratorApp::OpenWith(QFileInfo(bundle),
                             QStringLiteral("/Users/u/a.ai /Users/u/My\\ Poster.ai"));
    PhotoshopApp::OpenWith(QFileInfo(bundle), QStringLiteral("/Users/u/b.psd"));
    // Each command runs open -a with the documents and then, only if that worked, open on the
    // bundle. The documents are passed verbatim and the bundle through ShellPath.
    EXPECT_EQ(shell.commands,
              (QStringList{"open -a " + shellBundle +
                               " /Users/u/a.ai /Users/u/My\\ Poster.ai && open " + shellBundle,
                           "open -a " + shellBundle + " /Users/u/b.psd && open " + shellBundle}));
}

TEST_F(Queues, LaunchRunsNothingWithoutBundleOrPaths) {
    QTemporaryDir dir;
    // An empty document string, a missing bundle and an empty QFileInfo each run no command.
    IllustratorApp::OpenWith(QFileInfo(dir.path()), QString());
    IllustratorApp::OpenWith(QFileInfo(dir.path() + "/missing.app"), QStringLiteral("/d/a.ai"));
    IllustratorApp::OpenWith(QFileInfo(), QStringLiteral("/d/a.ai"));
    PhotoshopApp::OpenWith(QFileInfo(dir.path()), QString());
    EXPECT_TRUE(shell.commands.isEmpty());
}

} // namespace

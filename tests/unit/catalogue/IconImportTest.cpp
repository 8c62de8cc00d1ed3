/*
 * Tests IllustratorApp::getIconFile, which copies two file icons from the newest catalogued
 * bundle's Resources into the user's own data folder, shows a notice first, and records that
 * bundle's version in Preferences::pAppIconVersion when the import succeeds. When the second copy
 * cannot be made, including when the user's folder cannot be created, it runs a compiled fallback
 * script through Scripts with both source and destination pairs. A non-empty script answer ends in
 * a second, failure alert and leaves the recorded version alone. The IconImport fixture swaps in a
 * fake applications folder, host, alerts and scripts through scoped overrides, and installNewest
 * must run before getIconFile so the catalogue lists the bundles. CopyScript runs the shipped
 * script itself through IllustratorApp::copyFile.
 */
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "CatalogueFixture.h"
#include "HostileNames.h"
#include "catalogue/ShellPath.h"
#include "mock/TestBundles.h"
#include "mock/TestEnvironment.h"
#include "platform/Scripts.h"
#include "texts/Localized.h"
#include "texts/Texts.h"

namespace {

// Stands in for Scripts: runCompiled records every script path and the last parameter list, and it
// always reports success carrying the preset answer, so the answer text alone steers the outcome.
// runSource is not expected on this path and reports failure.
class FakeScripts : public Scripts {
public:
    Result runSource(const QString&) override { return {false, "unused"}; }
    Result runCompiled(const QString& path, const QStringList& parameters) override {
        calls.append(path);
        lastParameters = parameters;
        // Per the table, an empty answer leads to a finished import, and a non-empty one such as
        // "permission denied" leads to the failure alert.
        return {true, answer};
    }
    QStringList calls;
    QStringList lastParameters;
    QString answer;
};

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

// A copy onto this destination fails: it is a folder that already holds an
// entry named like the source.
void block(const QString& destination, const QString& sourceName) {
    // Removes the old empty icon placed here first, since mkpath cannot create a folder where a
    // plain file stands.
    QFile::remove(destination);
    // Making the nested entry, not just the folder, means that even a copy which places the source
    // inside the folder finds the name taken.
    QDir().mkpath(destination + "/" + sourceName);
}

class IconImport : public CatalogueFixture {
protected:
    // The previous XDG_DATA_HOME is saved before freshDataHome runs, because tests here change the
    // variable and TearDown puts back the value seen before this fixture.
    void SetUp() override {
        CatalogueFixture::SetUp();
        m_dataHome = qgetenv("XDG_DATA_HOME");
        userFolder = TestEnvironment::freshDataHome() + "/Tavi Ai/Resources";
        // The fake host's executable sits in a bundle inside the temporary folder. Its Resources
        // folder is created empty so the outcome test can show nothing is written there, and the
        // fallback script's path is expected beside it.
        host.path = own.path() + "/Tavi Ai.app/Contents/MacOS/Tavi Ai";
        host.resources = own.path() + "/Tavi Ai.app/Contents/Resources";
        QDir().mkpath(host.resources);
        QDir().mkpath(QFileInfo(host.path).absolutePath());
        QDir().mkpath(userFolder);
    }
    void TearDown() override {
        qputenv("XDG_DATA_HOME", m_dataHome);
        CatalogueFixture::TearDown();
    }
    // The icons go to the user's own folder.
    QString destination(const QString& name) const { return userFolder + "/" + name; }

    // The user's own folder cannot be made: the data folder lies below a
    // plain file.
    void blockUserFolder() {
        // ASSERT_TRUE here returns only from this helper, not from the calling test. The outcome
        // rows expect the import to fail afterwards even though userFolder was made in SetUp, so
        // the folder is taken from the variable at import time.
        QFile plain(own.path() + "/plain");
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
        qputenv("XDG_DATA_HOME", (plain.fileName() + "/data").toUtf8());
    }

    // The older 27.0.0 bundle always holds both first-choice icons, so a row whose newest bundle
    // lacks them ("second names only") shows that the sources come from the newest bundle alone.
    // getAppALL then rescans so the catalogue lists both bundles, and the default 28.0.0 is the
    // version the outcome test expects to see recorded.
    void installNewest(const QStringList& resources, const QString& version = "28.0.0") {
        TestBundles::Spec older;
        older.folder = "Adobe Illustrator 2023";
        older.version = "27.0.0";
        older.resources = {"ai_ai_primary.icns", "ai_eps.icns"};
        bundles.addBundle(older);
        TestBundles::Spec newest;
        newest.folder = "Adobe Illustrator 2024";
        newest.version = version;
        newest.resources = resources;
        bundles.addBundle(newest);
        IllustratorApp::getAppALL();
    }

    QByteArray m_dataHome;
    QString userFolder;
    QTemporaryDir own;
    TestBundles bundles;
    FakeAppHost host;
    FakeAlerts alerts;
    FakeScripts scripts;
    // The overrides are declared after the fakes they point to, so they are built after them and,
    // since members are destroyed in reverse order, undone before the fakes go away.
    ApplicationsFolder::ScopedOverride useFolder{&bundles.folder()};
    AppHost::ScopedOverride useHost{&host};
    Alerts::ScopedOverride useAlerts{&alerts};
    Scripts::ScopedOverride useScripts{&scripts};
};

struct ImportCase {
    const char* name;
    QStringList sources;  // files in the newest bundle's Resources
    QString blocked;      // "1" or "2": that destination refuses the copy
    QString scriptAnswer; // what the fallback script says
    bool imported;
    QByteArray icon1; // contents expected at the destinations afterwards
    QByteArray icon2;
    // These two default to false so that rows needing neither can stop after icon2.
    bool scriptRuns = false;
    bool userFolderBlocked = false; // the user's own folder cannot be made
};

// Lets gtest name a failing parameter by its case name instead of dumping the struct's bytes.
void PrintTo(const ImportCase& c, std::ostream* os) {
    *os << c.name;
}

// Each destination takes its first-choice source (ai_ai_primary.icns, ai_eps.icns) when present,
// else the second (AI_File_Icon.icns, AI_EPSFile_Icon.icns), chosen per icon. A failed first copy
// is passed over: in "first copy fails, second decides" the answer "x" would fail the import, yet
// the script never runs and 28.0.0 is recorded. A failed second copy brings in the script. In "no
// folder of the user's" the old empty icons stay, so both expected contents are empty.
const ImportCase kImports[] = {
    {"first names",
     {"ai_ai_primary.icns", "ai_eps.icns", "AI_File_Icon.icns"},
     "",
     "",
     true,
     "ai_ai_primary.icns",
     "ai_eps.icns"},
    {"second names only",
     {"AI_File_Icon.icns", "AI_EPSFile_Icon.icns"},
     "",
     "",
     true,
     "AI_File_Icon.icns",
     "AI_EPSFile_Icon.icns"},
    {"each source by its own name",
     {"ai_ai_primary.icns", "AI_EPSFile_Icon.icns"},
     "",
     "",
     true,
     "ai_ai_primary.icns",
     "AI_EPSFile_Icon.icns"},
    {"first copy fails, second decides",
     {"ai_ai_primary.icns", "ai_eps.icns"},
     "1",
     "x",
     true,
     "<none>",
     "ai_eps.icns"},
    {"second copy fails, script copies",
     {"ai_ai_primary.icns", "ai_eps.icns"},
     "2",
     "",
     true,
     "ai_ai_primary.icns",
     "<none>",
     true},
    {"second copy fails, script fails",
     {"ai_ai_primary.icns", "ai_eps.icns"},
     "2",
     "permission denied",
     false,
     "ai_ai_primary.icns",
     "<none>",
     true},
    {"no folder of the user's",
     {"ai_ai_primary.icns", "ai_eps.icns"},
     "",
     "permission denied",
     false,
     "",
     "",
     true,
     true},
};

class IconImportOutcome : public IconImport, public ::testing::WithParamInterface<ImportCase> {};

TEST_P(IconImportOutcome, CopiesRecordsAndAlertsAsTheOutcomeSays) {
    const ImportCase& c = GetParam();
    installNewest(c.sources);
    // Empty old icons stand where the import writes, so a replaced icon shows by its contents and
    // block() has a file to remove first.
    QFile(destination("ai_ai_primary.icns")).open(QIODevice::WriteOnly); // old icons
    QFile(destination("ai_eps.icns")).open(QIODevice::WriteOnly);
    if (c.blocked == "1")
        block(destination("ai_ai_primary.icns"), "ai_ai_primary.icns");
    if (c.blocked == "2")
        block(destination("ai_eps.icns"), "ai_eps.icns");
    scripts.answer = c.scriptAnswer;
    if (c.userFolderBlocked)
        blockUserFolder();
    // A recorded version older than the newest bundle's 28.0.0 makes the import due. Afterwards
    // the value must read 28.0.0 on success and still 27.0.0 on failure.
    Preferences::pAppIconVersion = "27.0.0";

    IllustratorApp::getIconFile();

    // The notice comes first in every row, failing ones included, and the host must have been
    // asked to come to the front at least once.
    ASSERT_GE(alerts.dialogs.size(), 1);
    const MessageDialogSpec& notice = alerts.dialogs.first();
    EXPECT_EQ(notice.icon, MessageDialogSpec::Note);
    EXPECT_EQ(notice.message, "Import file icons from Illustrator.app installed.");
    EXPECT_EQ(notice.explanation, "This process is executed as necessary.");
    EXPECT_FALSE(notice.cancelVisible);
    EXPECT_FALSE(notice.alternateVisible);
    EXPECT_GE(host.frontmostRequests, 1);

    EXPECT_EQ(Preferences::pAppIconVersion, c.imported ? "28.0.0" : "27.0.0");
    EXPECT_EQ(alerts.dialogs.size(), c.imported ? 1 : 2);
    if (!c.imported) {
        EXPECT_EQ(alerts.dialogs.last().message, "Unable to import .ai icon.");
        EXPECT_EQ(alerts.dialogs.last().explanation,
                  "Please put Tavi Ai.app in the place where write permission is given.");
    }
    // A blocked destination is a folder, so its contents are not compared.
    if (c.blocked != "1") {
        EXPECT_EQ(contents(destination("ai_ai_primary.icns")), c.icon1);
    }
    if (c.blocked != "2") {
        EXPECT_EQ(contents(destination("ai_eps.icns")), c.icon2);
    }
    EXPECT_TRUE(QDir(host.resources).isEmpty()) << "the program's own bundle is never written";
    EXPECT_EQ(scripts.calls.size(), c.scriptRuns ? 1 : 0);
    if (c.scriptRuns) {
        EXPECT_EQ(scripts.calls.first(),
                  own.path() + "/Tavi Ai.app/Contents/Resources/copyFile.scpt");
        // The source is the last catalogued bundle, which is the newest one installNewest added.
        // The script gets four shell-escaped paths, source then destination for each icon, even
        // when only the second copy failed.
        const QString source = IllustratorApp::AppClassALL.last()->appPackege.absoluteFilePath() +
                               "/Contents/Resources/";
        const QString folder = IllustratorApp::iconFolderForUser() + "/";
        EXPECT_EQ(scripts.lastParameters, (QStringList{ShellPath(source + "ai_ai_primary.icns"),
                                                       ShellPath(folder + "ai_ai_primary.icns"),
                                                       ShellPath(source + "ai_eps.icns"),
                                                       ShellPath(folder + "ai_eps.icns")}));
    }
}

INSTANTIATE_TEST_SUITE_P(Outcomes, IconImportOutcome, ::testing::ValuesIn(kImports));

TEST_F(IconImport, StopsSilentlyWithoutBothSources) {
    const QStringList cases[] = {{"ai_ai_primary.icns"}, {"AI_EPSFile_Icon.icns"}, {}};
    for (const QStringList& sources : cases) {
        // Each round clears the catalogue and the bundles folder so only this round's two bundles
        // are found.
        resetCatalogue();
        QDir(bundles.path()).removeRecursively();
        QDir().mkpath(bundles.path());
        installNewest(sources);
        // The old icon holds "old" so any overwrite, even by an empty file, would show.
        QFile old(destination("ai_eps.icns"));
        old.open(QIODevice::WriteOnly);
        old.write("old");
        old.close();
        IllustratorApp::getIconFile();
        EXPECT_TRUE(alerts.dialogs.isEmpty());
        EXPECT_EQ(contents(destination("ai_eps.icns")), "old");
        // No notice, no copy and no recorded version: the import stops before doing anything when
        // the newest bundle lacks a source for either icon.
        EXPECT_TRUE(Preferences::pAppIconVersion.isEmpty());
    }
}

TEST_F(IconImport, StopsSilentlyWithoutReleaseVersion) {
    // The first call finds no bundles at all and must stay silent as well.
    IllustratorApp::getIconFile();
    installNewest({"ai_ai_primary.icns", "ai_eps.icns"}, "");
    IllustratorApp::AppClassALL.removeLast(); // leaves only the version without number
    IllustratorApp::getIconFile();
    EXPECT_TRUE(alerts.dialogs.isEmpty());
    EXPECT_TRUE(Preferences::pAppIconVersion.isEmpty());
}

TEST_F(IconImport, JapaneseNoticeAndLocalisedFailure) {
    ASSERT_TRUE(Texts::installTranslator(QLocale(QLocale::Japanese, QLocale::Japan)));
    installNewest({"ai_ai_primary.icns", "ai_eps.icns"});
    block(destination("ai_eps.icns"), "ai_eps.icns");
    scripts.answer = "failed";
    blockUserFolder();
    IllustratorApp::getIconFile();
    // The dialogs and localised texts are captured while the translator is installed. The
    // translator is removed before any ASSERT can return early and leave it in force for later
    // tests.
    const QList<MessageDialogSpec> dialogs = alerts.dialogs;
    const QString failure = Localized::kMassage_Unable_to_import_ai_icon();
    const QString explanation = Localized::kMassage_put_TaviAi();
    Texts::removeTranslator();
    ASSERT_EQ(dialogs.size(), 2);
    EXPECT_EQ(dialogs.at(0).message, QStringLiteral("インストールされている Illustrator.app から\r"
                                                    "ファイルアイコンを取り込みます。"));
    EXPECT_EQ(dialogs.at(0).explanation, QStringLiteral("この処理は必要に応じて実行されます。"));
    EXPECT_EQ(dialogs.at(1).message, failure);
    EXPECT_EQ(dialogs.at(1).explanation, explanation);
    EXPECT_NE(failure, "Unable to import .ai icon.") << "the Japanese table is in force";
}

// The shipped fallback script, run as the program runs it.
class CopyScript : public ::testing::Test {
protected:
    // TAVI_BUNDLE_DIR points at the built bundle, so copyFile finds the shipped script relative to
    // the host's executable path.
    void SetUp() override { host.path = QStringLiteral(TAVI_BUNDLE_DIR "/Contents/MacOS/Tavi Ai"); }
    QTemporaryDir dir;
    FakeAppHost host;
    AppHost::ScopedOverride useHost{&host};
};

TEST_F(CopyScript, CopiesHostileNamesAndRunsNothing) {
    const QString previous = QDir::currentPath();
    // The working folder is the temporary one, so a file created by any command a name managed to
    // run would show up in the final listing beside "from" and "to dir".
    QDir::setCurrent(dir.path());
    QDir().mkpath(dir.path() + "/from");
    QDir().mkpath(dir.path() + "/to dir");
    for (const QString& name : hostileNames()) {
        QFile source(dir.path() + "/from/" + name);
        ASSERT_TRUE(source.open(QIODevice::WriteOnly));
        source.write(name.toUtf8());
        source.close();
        const QString target1 = dir.path() + "/to dir/1" + name;
        const QString target2 = dir.path() + "/to dir/2" + name;
        const QString result =
            IllustratorApp::copyFile({ShellPath(source.fileName()), ShellPath(target1),
                                      ShellPath(source.fileName()), ShellPath(target2)});
        // An empty answer means both copies succeeded.
        EXPECT_EQ(result, QString()) << qPrintable(name);
        EXPECT_EQ(contents(target1), name.toUtf8()) << qPrintable(name);
        EXPECT_EQ(contents(target2), name.toUtf8()) << qPrintable(name);
    }
    QDir::setCurrent(previous);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{"from", "to dir"}));
}

TEST_F(CopyScript, ReportsEveryFailureAsText) {
    const QString missing = ShellPath(dir.path() + "/missing.icns");
    const QString target = ShellPath(dir.path() + "/t.icns");
    // Each call must return some non-empty text: a missing source with two pairs or with one pair,
    // an unbalanced quote in a path, and a host path whose bundle holds no script.
    EXPECT_NE(IllustratorApp::copyFile({missing, target, missing, target}), QString());
    EXPECT_NE(IllustratorApp::copyFile({missing, target}), QString());
    EXPECT_NE(IllustratorApp::copyFile({"'unbalanced", target, missing, target}), QString());
    host.path = dir.path() + "/Nowhere.app/Contents/MacOS/Tavi Ai";
    EXPECT_NE(IllustratorApp::copyFile({missing, target, missing, target}), QString())
        << "a missing script is a failure";
}

} // namespace

/*
 * Drives the application's start and close through the ShellTest fixture, whose fakes stand in for
 * the outside world: `systemVersion` and `shell` feed and record shell commands, `alerts` collects
 * each dialog spec shown, and `host` records quit codes and bring-to-front requests. Most tests
 * call `Event_Opening` once and then inspect what the fakes caught. Across the tests that covers
 * reading the system version, the quit alert on an old system, warnings for listed releases, icon
 * import and saving settings on closing.
 */
#include <QAction>

#include "gui/shell/ShellFixture.h"
#include "shell/MainMenuBar.h"
#include "shell/MyApplicationDelegate.h"

namespace {

// Alert texts in this program join their lines with a carriage return, character 13, not a
// newline, so every expected multi-line text below is built with this.
const QChar CR(13);

// `App()` hands back the very object the fixture registered, and the same one on every call.
TEST_F(ShellTest, AppReturnsTheRegisteredObject) {
    EXPECT_EQ(&App(), app.get());
    EXPECT_EQ(&App(), &App());
    EXPECT_EQ(App::NonReleaseVersion, 190);
    EXPECT_EQ(App::ShortVersion(), QStringLiteral("3.0.0"));
}

// `SystemVer` packs a dotted version as major*10000 + minor*100 + patch, so "14.2.1" gives 140000
// + 200 + 1 = 140201. Missing parts count as zero ("11" gives 110000), a fourth part is dropped,
// and surrounding spaces and the newline are trimmed. Empty or unparsable output gives 0. A minor
// above 99 spills into the major digits: "10.100.1" gives 100000 + 10000 + 1 = 1010001.
TEST_F(ShellTest, SystemVerReadsSwVersAsSixDigits) {
    const struct {
        const char* output;
        qint64 expected;
    } cases[] = {
        {"10.15.7", 101507},
        {"10.15", 101500},
        {"10.15.0", 101500},
        {"11", 110000},
        {"14.2.1", 140201},
        {"10.9.5", 100905},
        {"10.14.6.1", 101406},
        {"", 0},
        {"10.100.1", 1010001},
        {"  12.6 \n", 120600},
        {"x.y", 0},
    };
    for (const auto& c : cases) {
        // The fixture's shell fake answers the version query with whatever `systemVersion` holds
        // at the time of the call.
        systemVersion = QString::fromUtf8(c.output);
        EXPECT_EQ(app->SystemVer(), c.expected) << c.output;
    }
    // The shell fake records each command it ran, so the last one must be the version query
    // itself.
    EXPECT_EQ(shell.commands.last(), QStringLiteral("sw_vers -productVersion"));
}

// Only the tool's own answer counts: a failed tool gave no version, and a
// version that cannot be learned does not end the start.
TEST_F(ShellTest, AnUnknownSystemVersionDoesNotStopTheStart) {
    // Exit code 0 comes with empty output, and every other code comes with output that looks like
    // a version. Both must give 0, so output from a failed run is never read.
    for (const int exitCode : {0, 1, 127, -1}) {
        SCOPED_TRACE(exitCode);
        shell.respond = [exitCode](const QString&) {
            Shell::Result result;
            result.exitCode = exitCode;
            result.output = exitCode == 0 ? QString() : QStringLiteral("10.14.6\n");
            result.errors = QStringLiteral("sh: 1: sw_vers: not found\n");
            return result;
        };
        // A version of 0 is not treated as an old system: opening shows no dialog and records no
        // quit.
        EXPECT_EQ(app->SystemVer(), 0);
        app->Event_Opening();
        EXPECT_TRUE(alerts.dialogs.isEmpty());
        EXPECT_TRUE(host.quitCodes.isEmpty());
    }
}

// "10.14.6" reads as 101406. The refusal is a single caution dialog whose only button is Quit,
// followed by exactly one quit with code 0.
TEST_F(ShellTest, OldSystemGetsTheQuitAlertThenQuits) {
    systemVersion = QStringLiteral("10.14.6");
    app->Event_Opening();
    ASSERT_FALSE(alerts.dialogs.isEmpty());
    const MessageDialogSpec& spec = alerts.dialogs.first();
    EXPECT_EQ(
        spec.message,
        QStringLiteral("The system requirement for Tavi Id is macOS Catalina 10.15 or later."));
    EXPECT_EQ(spec.explanation,
              QStringLiteral("Quit Tavi Id as this system does not meet the requirements."));
    EXPECT_EQ(spec.actionCaption, QStringLiteral("Quit"));
    EXPECT_FALSE(spec.cancelVisible);
    EXPECT_FALSE(spec.alternateVisible);
    EXPECT_EQ(spec.icon, MessageDialogSpec::Caution);
    EXPECT_EQ(host.quitCodes, QList<int>{0});
}

// No version is set here, so the fixture's default version passes the check. Opening then loads
// the settings, sets the About item's text and leaves `app->m` set.
TEST_F(ShellTest, CatalinaPassesAndSetsTheAboutText) {
    app->Event_Opening();
    EXPECT_TRUE(host.quitCodes.isEmpty());
    EXPECT_TRUE(Preferences::Prefs != nullptr);
    EXPECT_EQ(AppAbout()->text(), QStringLiteral("About Tavi Ai"));
    EXPECT_TRUE(app->m != nullptr);
}

// The copies are installed out of order, yet the warnings come out for 2017, 2018 and 2021 in that
// order. The beta copy at 21.0.0 adds no warning. Only dialogs whose message starts with "Danger!"
// are kept, since opening may show other dialogs too.
TEST_F(ShellTest, WarningsForKnownBadReleasesInCatalogueOrder) {
    installIllustrator(QStringLiteral("Adobe Illustrator 2021"), QStringLiteral("25.3.1"));
    installIllustrator(QStringLiteral("Adobe Illustrator CC 2017"), QStringLiteral("21.0.2"));
    installIllustrator(QStringLiteral("Adobe Illustrator CC 2018"), QStringLiteral("22.0.0"));
    installIllustrator(QStringLiteral("Adobe Illustrator (Beta)"), QStringLiteral("21.0.0"));
    // The saved build equals `App::NonReleaseVersion`, as on a repeat launch of the same build.
    Preferences::pNonReleaseVersion = 190;
    app->Event_Opening();
    QStringList warnings;
    for (const MessageDialogSpec& spec : alerts.dialogs) {
        if (spec.message.startsWith(QLatin1String("Danger!")))
            warnings.append(spec.message);
    }
    EXPECT_EQ(warnings,
              (QStringList{QStringLiteral("Danger!") + CR +
                               QStringLiteral("Illustrator CC 2017 v21.0.2 is installed"),
                           QStringLiteral("Danger!") + CR +
                               QStringLiteral("Illustrator CC 2018 v22.0.0 is installed"),
                           QStringLiteral("Danger!") + CR +
                               QStringLiteral("Illustrator CC 2021 v25.3.1 is installed")}));
    // Each warning asks the host to bring the program to the front, so three warnings give at
    // least three requests.
    EXPECT_GE(host.frontmostRequests, 3);
}

// `ShowAlert2100` names the version it is given, while the other two name fixed versions. Once the
// Japanese translator is installed the same three calls give Japanese texts, so dialogs 0–2 are
// English and 3–5 Japanese.
TEST_F(ShellTest, WarningTextsInEnglishAndJapanese) {
    app->ShowAlert2100(QStringLiteral("21.0.1"));
    app->ShowAlert2531();
    app->ShowAlert2200();
    ASSERT_TRUE(Texts::installTranslator(QLocale(QLocale::Japanese, QLocale::Japan)));
    app->ShowAlert2100(QStringLiteral("21.0.1"));
    app->ShowAlert2531();
    app->ShowAlert2200();
    ASSERT_EQ(alerts.dialogs.size(), 6);
    const auto& d = alerts.dialogs;
    EXPECT_EQ(d[0].explanation,
              QStringLiteral("There is a problem which causes garbled characters of spot color "
                             "name in v21.0.1. Please update it now."));
    EXPECT_EQ(d[1].explanation, QStringLiteral("There is serious bugs in v25.3.1.") + CR +
                                    QStringLiteral("Please do not use this version."));
    EXPECT_EQ(d[2].explanation, QStringLiteral("There is a serious bug in v22.0.0.") + CR +
                                    QStringLiteral("Please update it now."));
    EXPECT_EQ(d[3].message, QStringLiteral("危険！") + CR +
                                QStringLiteral("Illustrator CC 2017 v21.0.1 が") + CR +
                                QStringLiteral("インストールされています"));
    EXPECT_EQ(d[3].explanation,
              QStringLiteral("v21.0.1 には特色名の文字化けを誘発する不具合があります。") + CR +
                  QStringLiteral("すぐにアップデートしてください。"));
    EXPECT_EQ(d[4].message, QStringLiteral("危険！") + CR +
                                QStringLiteral("Illustrator CC 2021 v25.3.1 が") + CR +
                                QStringLiteral("インストールされています"));
    EXPECT_EQ(d[5].explanation, QStringLiteral("v22.0.0 には深刻なバグがあります。") + CR +
                                    QStringLiteral("すぐにアップデートしてください。"));
    // Every warning in both languages is an OK-only dialog with no parent window.
    for (const MessageDialogSpec& spec : d) {
        EXPECT_EQ(spec.actionCaption, QStringLiteral("OK"));
        EXPECT_FALSE(spec.cancelVisible);
        EXPECT_FALSE(spec.alternateVisible);
        EXPECT_EQ(spec.parent, nullptr);
    }
}

// The beta copy is still counted in `AppClassALLIncludeBeta`, but it draws no warning even at
// 25.3.1, a version that warns when it is not a beta.
TEST_F(ShellTest, OnlyABetaInstalledEndsOpeningWithoutWarning) {
    installIllustrator(QStringLiteral("Adobe Illustrator 2021 (Beta)"), QStringLiteral("25.3.1"));
    app->Event_Opening();
    EXPECT_EQ(IllustratorApp::AppClassALLIncludeBeta.size(), 1);
    for (const QString& message : dialogMessages())
        EXPECT_FALSE(message.startsWith(QLatin1String("Danger!")));
}

TEST_F(ShellTest, IconsImportedOnANewBuildOrANewerIllustrator) {
    installIllustrator(QStringLiteral("Adobe Illustrator 2020"), QStringLiteral("24.0.0"), true);
    installIllustrator(QStringLiteral("Adobe Illustrator 2021"), QStringLiteral("25.0.0"), true);
    QTemporaryDir resources;
    host.resources = resources.path();
    const QString imported = IllustratorApp::iconFolderForUser() + QStringLiteral("/ai_eps.icns");
    FakeDocumentIcons desktop;
    const DocumentIcons::ScopedOverride useDesktop(&desktop);
    // An import happens unless the saved build is 190, the saved icon version equals the newest
    // installed version "25.0.0" exactly, and the desktop still has the icons. The comparison is
    // by text, so a trailing space already counts as different.
    const struct {
        qint64 savedBuild;
        const char* iconVersion;
        bool iconsGone;
        bool imports;
    } cases[] = {
        {0, "25.0.0", false, true},    // first launch ever
        {190, "25.0.0", false, false}, // nothing changed since the last import
        {190, "25.0.0 ", false, true}, // a version that differs
        {190, "24.0.0", false, true},  // a newer Illustrator was installed
        {189, "25.0.0", false, true},  // a new build of this program
        {190, "25.0.0", true, true},   // the icons drawn went with an uninstall
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.iconVersion);
        SCOPED_TRACE(c.iconsGone ? "icons gone" : "icons there");
        // Each case starts afresh: no dialogs, no icon refreshes, no imported file and default
        // settings, before the saved build and icon version are set.
        alerts.dialogs.clear();
        desktop.shown.clear();
        desktop.gone = c.iconsGone;
        QFile::remove(imported);
        SettingsDefaults::restore();
        Preferences::pNonReleaseVersion = c.savedBuild;
        Preferences::pAppIconVersion = QString::fromUtf8(c.iconVersion);
        // An import writes the settings file at once; without it, loading
        // keeps the values set here.
        if (Preferences::Prefs)
            QFile::remove(Preferences::Prefs->fileLocation());
        app->Event_Opening();
        EXPECT_EQ(QFile::exists(imported), c.imports);
        // One import makes the fake desktop show the icons once; with no import it shows nothing.
        EXPECT_EQ(desktop.shown.size(), c.imports ? 1 : 0) << "the desktop shows them again";
        // The icons are written to the user's folder, so the temporary resources folder must stay
        // empty.
        EXPECT_TRUE(QDir(resources.path()).isEmpty()) << "the program's bundle stays as it is";
    }
}

// Closing writes the settings file. `restore` resets the values in memory and `Raed` reloads them
// from the file, so 190 and 7 can only come back from what closing wrote.
TEST_F(ShellTest, ClosingSavesTheSettingsWithTheBuildNumber) {
    app->Event_Opening();
    Preferences::pTimeLimit = 7;
    app->Event_Closing();
    SettingsDefaults::restore();
    Preferences::Raed();
    EXPECT_EQ(Preferences::pNonReleaseVersion, 190);
    EXPECT_EQ(Preferences::pTimeLimit, 7);
}

} // namespace

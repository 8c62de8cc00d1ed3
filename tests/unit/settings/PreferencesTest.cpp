/*
 * Tests drive the settings store through its start-up read (Raed) and its quit write (Save), with
 * fakes standing in for the alerts, the keyboard and the application host. Each test prepares the
 * settings file or folder on disk, calls Raed, and checks the alert messages and the loaded
 * p-values. It then calls Save and checks what reached the file. Preferences::Prefs and the
 * defaults are shared state, so the fixture resets both around every test. The table-driven tests
 * call SetUp (and sometimes TearDown) themselves so each case starts clean.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <limits>
#include <sys/resource.h>
#include <sys/stat.h>

#include "mock/Fakes.h"
#include "mock/QtPrinters.h"
#include "mock/SettingsDefaults.h"
#include "mock/TestEnvironment.h"
#include "settings/Preferences.h"

namespace {

// The expected alert texts, compared as exact strings. kError5 and kError7 carry the same words,
// so the tests tell a read failure from a write failure only by the order in which messages
// arrive.
const QString kError1 =
    QString::fromUtf8("Error 1: \u201CApplication Support\u201D is not writeable.");
const QString kError2 = QString::fromUtf8(
    "Error 2: Could not create a folder in \u201CApplication Support\u201D to save settings.");
const QString kError3 = QStringLiteral("Error 3: Prefs folder is not writeable.");
const QString kError4 = QStringLiteral("Error 4: Prefs file is not writeable.");
const QString kError5 = QStringLiteral("Error 5: A IOException has occurred.");
const QString kError6 = QStringLiteral("Error 6: A JSONException has occurred.");
const QString kError7 = QStringLiteral("Error 7: A IOException has occurred.");

// The eleven members every save writes. The first-run test sorts both this list and the saved keys
// before comparing them, so the order here does not matter.
const QStringList kKeys = {"NonReleaseVersion",
                           "AppIconVersion",
                           "InfoWindowWidth",
                           "MoreInfoSheetWidth",
                           "ConditionsForOpeningAiFile",
                           "AllowOpeningInHigherVersion",
                           "AllowedToOpenInLowerVersion",
                           "ActivateTheQuitButton",
                           "UseTimeLimit",
                           "TimeLimit",
                           "IsNotDetectEPSCompatibleVer"};

// kReadOnly drops write permission but keeps read and search. kReadWrite adds write back, and
// TearDown applies it to every path a test locked.
constexpr QFileDevice::Permissions kReadOnly =
    QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadUser | QFileDevice::ExeUser;
constexpr QFileDevice::Permissions kReadWrite =
    kReadOnly | QFileDevice::WriteOwner | QFileDevice::WriteUser;

// Each test starts with a fresh, empty data folder, the default values, no
// store, and fakes for the alerts, the keyboard and the application object.
class PreferencesTest : public ::testing::Test {
protected:
    // freshDataHome gives each test, and each loop case that calls SetUp again, an empty data
    // folder. Restoring the defaults and dropping the store means no value loaded in an earlier
    // case leaks into the next Raed.
    void SetUp() override {
        m_data = TestEnvironment::freshDataHome();
        SettingsDefaults::restore();
        Preferences::Prefs.reset();
    }
    // Write permission goes back on every path made read-only first, so nothing one test locked
    // stays locked for the next.
    void TearDown() override {
        for (const QString& path : m_restore)
            QFile::setPermissions(path, kReadWrite);
        Preferences::Prefs.reset();
        SettingsDefaults::restore();
    }

    QString dataFolder() const { return m_data; }
    // With data folder D, the store lives at D/Tavi Ai/Tavi Ai.pref. These paths hold only while
    // the fake host keeps its own name; the renaming test near the end changes it.
    QString folder() const { return m_data + "/Tavi Ai"; }
    QString file() const { return folder() + "/Tavi Ai.pref"; }

    // The settings folder is created first so the file can be written before any Raed. WriteOnly
    // truncates, so each call replaces the whole content.
    void writeFile(const QByteArray& text) {
        QDir().mkpath(folder());
        QFile out(file());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
    }
    // Returns an empty array when the file cannot be opened, so a missing file and an empty one
    // read the same.
    QByteArray readFile() const {
        QFile in(file());
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
    // Text that is not a JSON object yields an empty object, of size 0.
    QJsonObject readObject() const { return QJsonDocument::fromJson(readFile()).object(); }

    // The path is recorded so TearDown restores write permission even when the test fails partway.
    void makeReadOnly(const QString& path) {
        QFile::setPermissions(path, kReadOnly);
        m_restore.append(path);
    }

    // The fakes are declared before the ScopedOverride members, so they are built first and
    // destroyed last, outliving the overrides that point the settings code at them.
    FakeAlerts alerts;
    FakeKeyboard keyboard;
    FakeAppHost host;
    Alerts::ScopedOverride useAlerts{&alerts};
    Keyboard::ScopedOverride useKeyboard{&keyboard};
    AppHost::ScopedOverride useHost{&host};

private:
    // m_data is replaced by every SetUp call, including the ones the loops make.
    QString m_data;
    QStringList m_restore;
};

// On a first run, Raed creates the folder but no file. Only Save writes, and it writes all eleven
// members with their defaults.
TEST_F(PreferencesTest, FirstRunCreatesTheFolderAndTheQuitWritesTheDefaults) {
    Preferences::Raed();
    EXPECT_TRUE(QFileInfo(folder()).isDir());
    EXPECT_FALSE(QFileInfo::exists(file()));
    EXPECT_TRUE(alerts.messages.isEmpty());

    // The build is set after Raed and still appears in the file, so NonReleaseVersion is taken
    // from the host at Save time.
    host.build = 191;
    Preferences::Save();
    const QJsonObject saved = readObject();
    QStringList keys = saved.keys();
    QStringList expected = kKeys;
    keys.sort();
    expected.sort();
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(saved["NonReleaseVersion"].toInteger(), 191);
    EXPECT_EQ(saved["AppIconVersion"].toString(), "");
    EXPECT_EQ(saved["InfoWindowWidth"].toInteger(), 450);
    EXPECT_EQ(saved["MoreInfoSheetWidth"].toInteger(), 450);
    EXPECT_EQ(saved["ConditionsForOpeningAiFile"].toInteger(), 0);
    EXPECT_EQ(saved["AllowOpeningInHigherVersion"], QJsonValue(false));
    EXPECT_EQ(saved["AllowedToOpenInLowerVersion"], QJsonValue(false));
    EXPECT_EQ(saved["ActivateTheQuitButton"], QJsonValue(false));
    EXPECT_EQ(saved["UseTimeLimit"], QJsonValue(true));
    EXPECT_EQ(saved["TimeLimit"].toInteger(), 3);
    EXPECT_EQ(saved["IsNotDetectEPSCompatibleVer"], QJsonValue(true));
    // The saved text is checked for a newline followed by four spaces and a quote. This is the
    // indented JSON layout, not the compact one.
    EXPECT_TRUE(readFile().contains("\n    \"")) << "expanded layout";
    EXPECT_TRUE(alerts.messages.isEmpty());
}

// Loaded mirrors the eleven p-values, and its initialisers are the defaults. A default-constructed
// Loaded is therefore what a run without usable members should load.
struct Loaded {
    qint64 build = 0;
    QString icons;
    qint64 infoWidth = 450, sheetWidth = 450, conditions = 0;
    bool higher = false, lower = false, quitButton = false, useLimit = true;
    qint64 limit = 3;
    bool noEps = true;
};

// A default Loaded changed by one lambda, so each case names only the members that differ from the
// defaults.
Loaded with(const std::function<void(Loaded&)>& change) {
    Loaded loaded;
    change(loaded);
    return loaded;
}

// A snapshot of the Preferences p-values, listed in Loaded's member order. The aggregate
// initialisation depends on that order matching.
Loaded current() {
    using namespace Preferences;
    return {pNonReleaseVersion,
            pAppIconVersion,
            pInfoWindowWidth,
            pMoreInfoSheetWidth,
            pConditionsForOpeningAiFile,
            pAllowOpeningInHigherVersion,
            pAllowedToOpenInLowerVersion,
            pActivateTheQuitButton,
            pUseTimeLimit,
            pTimeLimit,
            pIsNotDetectEPSCompatibleVer};
}

struct LoadCase {
    const char* name;
    QByteArray text;
    // An empty message means no alert is expected at all.
    QString message; // empty: none
    Loaded expected;
};

TEST_F(PreferencesTest, LoadsWhatTheFileHolds) {
    // Notable rows: members of the wrong type, including a number as large as 1e300, are skipped
    // and keep their defaults. The value 9223372036854775808 is one past the largest qint64 and is
    // skipped, while -9223372036854775808 is exactly the smallest and is kept. Any top level that
    // is not an object gives Error 6 and the defaults.
    const QList<LoadCase> cases = {
        {"empty file", "", {}, {}},
        {"white space only", " \n\t\r\n ", {}, {}},
        {"some keys", R"({"TimeLimit": 7, "UseTimeLimit": false})", {}, with([](Loaded& l) {
             // Members absent from the file keep their defaults; only the two given change.
             l.useLimit = false;
             l.limit = 7;
         })},
        {"every key",
         R"({"NonReleaseVersion": 150, "AppIconVersion": "28.1", "InfoWindowWidth": 600,
             "MoreInfoSheetWidth": 700, "ConditionsForOpeningAiFile": 2, "AllowOpeningInHigherVersion": true,
             "AllowedToOpenInLowerVersion": true, "ActivateTheQuitButton": true, "UseTimeLimit": false,
             "TimeLimit": 10, "IsNotDetectEPSCompatibleVer": false})",
         {},
         {150, "28.1", 600, 700, 2, true, true, true, false, 10, false}},
        {"any integer for the opening condition",
         R"({"ConditionsForOpeningAiFile": -4})",
         {},
         with([](Loaded& l) { l.conditions = -4; })},
        {"fractions truncate toward zero",
         R"({"InfoWindowWidth": 512.9, "TimeLimit": -5.7})",
         {},
         with([](Loaded& l) {
             // Truncation: 512.9 loads as 512.
             l.infoWidth = 512;
             // -5.7 loads as -5, toward zero; rounding down would give -6.
             l.limit = -5;
         })},
        {"large integers stay exact",
         R"({"NonReleaseVersion": 9007199254740993})",
         {},
         with([](Loaded& l) { l.build = 9007199254740993; })},
        {"members of the wrong type are passed over",
         R"({"TimeLimit": "5", "UseTimeLimit": 0, "AppIconVersion": 25, "MoreInfoSheetWidth": null,
             "ConditionsForOpeningAiFile": [1], "InfoWindowWidth": {"a": 1}, "NonReleaseVersion": 1e300,
             "AllowOpeningInHigherVersion": "true"})",
         {},
         {}},
        {"integers beyond 64 bits are passed over",
         R"({"TimeLimit": 9223372036854775808, "InfoWindowWidth": -1e19,
             "NonReleaseVersion": -9223372036854775808})",
         {},
         with([](Loaded& l) { l.build = std::numeric_limits<qint64>::min(); })},
        {"member names are case-sensitive", R"({"timelimit": 9})", {}, {}},
        {"malformed JSON", R"({"TimeLimit": 7,)", kError6, {}},
        {"an array", "[1, 2]", kError6, {}},
        {"a plain value", "42", kError6, {}},
        {"a string", "\"settings\"", kError6, {}},
        {"text that is not UTF-8", "{\"AppIconVersion\": \"\xff\xfe\"}", kError6, {}},
    };
    // Each case runs SetUp again so the previous case's store and values are gone. Alerts are
    // cleared after the file is written so only Raed's messages count.
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        writeFile(c.text);
        alerts.messages.clear();
        Preferences::Raed();
        // Exactly the one expected message, or none at all.
        EXPECT_EQ(alerts.messages, c.message.isEmpty() ? QStringList() : QStringList{c.message});
        // The members are compared one by one, so a failure names the member that differs.
        const Loaded got = current();
        EXPECT_EQ(got.build, c.expected.build);
        EXPECT_EQ(got.icons, c.expected.icons);
        EXPECT_EQ(got.infoWidth, c.expected.infoWidth);
        EXPECT_EQ(got.sheetWidth, c.expected.sheetWidth);
        EXPECT_EQ(got.conditions, c.expected.conditions);
        EXPECT_EQ(got.higher, c.expected.higher);
        EXPECT_EQ(got.lower, c.expected.lower);
        EXPECT_EQ(got.quitButton, c.expected.quitButton);
        EXPECT_EQ(got.useLimit, c.expected.useLimit);
        EXPECT_EQ(got.limit, c.expected.limit);
        EXPECT_EQ(got.noEps, c.expected.noEps);
    }
}

// Initialize creates the store without reading, so Load can be called directly. It returns false
// with no file, true for whitespace only, and false for malformed text.
TEST_F(PreferencesTest, LoadAnswersTrueOnlyForAReadFile) {
    Preferences::Initialize("Tavi Ai");
    EXPECT_FALSE(Preferences::Prefs->Load()); // no file yet
    writeFile("  ");
    EXPECT_TRUE(Preferences::Prefs->Load());
    // Whitespace alone counts as a read file with no members.
    EXPECT_TRUE(Preferences::Prefs->mPrefs.isEmpty());
    writeFile("{");
    EXPECT_FALSE(Preferences::Prefs->Load());
}

// Unknown members, nested ones included, pass through Raed and Save unchanged. The saved size, 13,
// is the eleven known members plus Window and Note.
TEST_F(PreferencesTest, UnknownMembersSurviveARun) {
    writeFile(R"({"Window": {"x": [1, 2, {"y": null}]}, "Note": "kept", "TimeLimit": 5})");
    Preferences::Raed();
    Preferences::pTimeLimit = 8;
    Preferences::Save();
    const QJsonObject saved = readObject();
    EXPECT_EQ(saved.size(), 13);
    EXPECT_EQ(saved["Note"].toString(), "kept");
    EXPECT_EQ(saved["Window"].toObject(),
              QJsonDocument::fromJson(R"({"x": [1, 2, {"y": null}]})").object());
    EXPECT_EQ(saved["TimeLimit"].toInteger(), 8);
}

// A wrong-typed member is not loaded, and Save writes the current value in the right type. The
// string "5" becomes the default number 3, and the number 0 becomes true.
TEST_F(PreferencesTest, MembersOfTheWrongTypeAreRewrittenInTheirOwnType) {
    writeFile(R"({"TimeLimit": "5", "UseTimeLimit": 0})");
    Preferences::Raed();
    Preferences::Save();
    EXPECT_EQ(readObject()["TimeLimit"], QJsonValue(3));
    EXPECT_EQ(readObject()["UseTimeLimit"], QJsonValue(true));
}

// Nothing from a malformed file is kept, so the save holds only the eleven members and Note is
// lost.
TEST_F(PreferencesTest, MalformedFileIsReplacedAtQuitWithTheElevenMembers) {
    writeFile(R"({"Note": "lost", "TimeLimit": )");
    Preferences::Raed();
    EXPECT_EQ(alerts.messages, QStringList{kError6});
    Preferences::Save();
    EXPECT_EQ(readObject().size(), 11);
    EXPECT_FALSE(readObject().contains("Note"));
}

// The stored 150 is loaded, but the saved 190 comes from the host and not from pNonReleaseVersion,
// which was set to 7.
TEST_F(PreferencesTest, TheFileGetsTheRunningBuildNumberNotTheStoredOne) {
    writeFile(R"({"NonReleaseVersion": 150})");
    Preferences::Raed();
    EXPECT_EQ(Preferences::pNonReleaseVersion, 150);
    Preferences::pNonReleaseVersion = 7;
    Preferences::Save();
    EXPECT_EQ(readObject()["NonReleaseVersion"].toInteger(), 190);
}

// Assigning a p-value stays in memory; the file still reads 500 until Save.
TEST_F(PreferencesTest, ChangesReachTheFileOnlyAtQuit) {
    writeFile(R"({"InfoWindowWidth": 500})");
    Preferences::Raed();
    Preferences::pInfoWindowWidth = 640;
    EXPECT_EQ(readObject()["InfoWindowWidth"].toInteger(), 500);
    Preferences::Save();
    EXPECT_EQ(readObject()["InfoWindowWidth"].toInteger(), 640);
}

// A new inode shows the file was replaced rather than rewritten in place. A save with identical
// bytes leaves the file, and its inode, as it was.
TEST_F(PreferencesTest, OnlyChangedSettingsReplaceTheFile) {
    // Returns 0 when stat fails, so the ASSERT_NE below also proves the file exists.
    const auto inode = [this] {
        struct stat info {};
        return ::stat(QFile::encodeName(file()).constData(), &info) == 0 ? info.st_ino : 0;
    };
    Preferences::Raed();
    Preferences::Save();
    const QByteArray written = readFile();
    const ino_t first = inode();
    ASSERT_NE(first, 0u);

    // The store is dropped and read again, so the second Save starts from the text the first one
    // wrote.
    Preferences::Prefs.reset();
    Preferences::Raed();
    Preferences::Save();
    EXPECT_EQ(inode(), first) << "the same settings leave the file as it is";
    EXPECT_EQ(readFile(), written);

    Preferences::pInfoWindowWidth = 641;
    Preferences::Save();
    EXPECT_NE(inode(), first) << "changed settings replace the file";
    EXPECT_EQ(readObject()["InfoWindowWidth"].toInteger(), 641);

    // A file that holds more, or other bytes of the same length, is no match.
    const QByteArray now = readFile();
    // This variant has the same length but different bytes, so a size-only comparison would miss
    // it.
    QByteArray other = now;
    // The first '6' of "641" becomes '7', giving "741".
    other[other.indexOf("641")] = '7';
    // The store still holds 641, and Save compares against the bytes on disk rather than what it
    // last wrote. Both edits are therefore undone and the file returns to now.
    for (const QByteArray& text : {now + "\n", other}) {
        writeFile(text);
        Preferences::Save();
        EXPECT_EQ(readFile(), now);
    }
    EXPECT_TRUE(alerts.messages.isEmpty());
}

// Holding Option and Command together at Raed deletes the file and loads the defaults, while the
// folder stays.
TEST_F(PreferencesTest, OptionAndCommandTogetherDeleteTheFile) {
    struct KeyCase {
        bool option, command, deleted;
    };
    // All four key combinations; only the last, both held, deletes.
    for (const KeyCase k : {KeyCase{false, false, false}, KeyCase{true, false, false},
                            KeyCase{false, true, false}, KeyCase{true, true, true}}) {
        SCOPED_TRACE(testing::Message() << "option " << k.option << " command " << k.command);
        // SetUp leaves the fake keyboard alone, so the keys are set after it.
        SetUp();
        writeFile(R"({"TimeLimit": 6, "Note": "x"})");
        keyboard.option = k.option;
        keyboard.command = k.command;
        // The read count is reset so each case counts only its own reads of Command.
        keyboard.commandReads = 0;
        Preferences::Raed();
        EXPECT_EQ(QFileInfo::exists(file()), !k.deleted);
        EXPECT_TRUE(QFileInfo(folder()).isDir());
        EXPECT_EQ(Preferences::pTimeLimit, k.deleted ? 3 : 6);
        EXPECT_TRUE(alerts.messages.isEmpty());
        if (!k.option) {
            EXPECT_EQ(keyboard.commandReads, 0) << "Command is read only while Option is held";
        }
        Preferences::Save();
        // The 12 members are the eleven plus Note; a deleted file no longer carries Note.
        EXPECT_EQ(readObject().size(), k.deleted ? 11 : 12);
    }
}

// Unlike a plain first run, a reset without a settings folder creates none at Raed, and Save then
// writes nothing.
TEST_F(PreferencesTest, ResetWithoutASettingsFolderWritesNothingAtQuit) {
    keyboard.option = keyboard.command = true;
    Preferences::Raed();
    EXPECT_FALSE(QFileInfo::exists(folder()));
    Preferences::Save();
    EXPECT_FALSE(QFileInfo::exists(folder()));
    EXPECT_TRUE(alerts.messages.isEmpty());
}

// Without a Raed there is no store, and Save creates nothing.
TEST_F(PreferencesTest, SaveWithoutAStoreDoesNothing) {
    Preferences::Save();
    EXPECT_FALSE(QFileInfo::exists(folder()));
}

// A read-only file raises Error 4 and is not read, so TimeLimit stays 3 and not 9. Save adds Error
// 7 and leaves the bytes unchanged.
TEST_F(PreferencesTest, ReadOnlyFileIsNotReadNorOverwritten) {
    writeFile(R"({"TimeLimit": 9})");
    makeReadOnly(file());
    Preferences::Raed();
    EXPECT_EQ(alerts.messages, QStringList{kError4});
    EXPECT_EQ(Preferences::pTimeLimit, 3);
    Preferences::Save();
    EXPECT_EQ(alerts.messages, (QStringList{kError4, kError7}));
    EXPECT_EQ(readFile(), R"({"TimeLimit": 9})");
}

// Each folder problem raises its own message and leaves the store without a location. Save then
// neither writes nor alerts again.
TEST_F(PreferencesTest, UnusableFoldersGiveTheirMessagesAndNothingIsWritten) {
    struct FolderCase {
        const char* name;
        std::function<void()> prepare;
        QString message;
    };
    // Rows: a read-only data folder gives Error 1, a plain file where the folder belongs gives
    // Error 2, and a read-only settings folder gives Error 3.
    const QList<FolderCase> cases = {
        {"read-only data folder", [&] { makeReadOnly(dataFolder()); }, kError1},
        {"a file where the settings folder belongs",
         [&] {
             // Opening WriteOnly creates an empty file at the folder path; it closes when the
             // lambda returns.
             QFile f(folder());
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         },
         kError2},
        {"read-only settings folder",
         [&] {
             QDir().mkpath(folder());
             makeReadOnly(folder());
         },
         kError3},
    };
    // Each case calls SetUp and TearDown itself, so write permission is back before the next case
    // begins.
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.prepare();
        alerts.messages.clear();
        Preferences::Raed();
        EXPECT_EQ(alerts.messages, QStringList{c.message});
        // An empty location goes with a quiet quit: the Save below neither alerts nor writes.
        EXPECT_TRUE(Preferences::Prefs->fileLocation().isEmpty());
        Preferences::Save();
        EXPECT_EQ(alerts.messages, QStringList{c.message}) << "the quit writes nothing";
        EXPECT_FALSE(QFileInfo(file()).isFile());
        TearDown();
    }
}

// A folder at the file's path gives Error 5 at Raed and Error 7 at Save. A reset with both keys
// held still gives Error 5, since that path cannot be deleted as a file.
TEST_F(PreferencesTest, UnreadableFileGivesError5AndCannotBeDeletedEither) {
    QDir().mkpath(file()); // a folder where the file belongs
    // The file inside makes the folder non-empty.
    QFile(file() + "/inside").open(QIODevice::WriteOnly);
    Preferences::Raed();
    EXPECT_EQ(alerts.messages, QStringList{kError5});
    Preferences::Save();
    EXPECT_EQ(alerts.messages, (QStringList{kError5, kError7}));

    // No Prefs.reset here; the second Raed runs on the existing store.
    alerts.messages.clear();
    keyboard.option = keyboard.command = true;
    Preferences::Raed();
    EXPECT_EQ(alerts.messages, QStringList{kError5});
}

// A full disk in the middle of the save: the write fails and the previous
// settings file is still there, whole.
TEST_F(PreferencesTest, FailedSaveKeepsThePreviousFile) {
    // With the 64 KiB Padding member, the new text is far past the 4096-byte limit set below.
    const QByteArray previous = R"({"TimeLimit": 4, "Note": "previous"})";
    writeFile(previous);
    Preferences::Raed();
    // Set adds a member that Save keeps like any other.
    Preferences::Prefs->Set("Padding", QString(64 * 1024, QLatin1Char('x')));

    // An RLIMIT_FSIZE of 4096 bytes makes larger writes fail. SIGXFSZ is ignored so the process
    // gets a write error instead of being killed. Both are restored right after the save so later
    // writes work.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 4096;
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    const bool written = Preferences::Prefs->Save();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    // The failed save returns false, raises Error 7, and leaves the previous bytes. Hidden files
    // are listed too, so a leftover temporary file would show.
    EXPECT_FALSE(written);
    EXPECT_EQ(alerts.messages, QStringList{kError7});
    EXPECT_EQ(readFile(), previous);
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden), QStringList{"Tavi Ai.pref"})
        << "no temporary file is left behind";
}

// The store can be used by name: Has, Get, which throws PreferenceNotFoundException, operator[]
// and Set.
TEST_F(PreferencesTest, StoreMembersByName) {
    Preferences::Initialize("Other");
    auto& store = *Preferences::Prefs;
    EXPECT_FALSE(store.Has("A"));
    try {
        store.Get("A");
        FAIL() << "no exception";
    } catch (const Preferences::PreferenceNotFoundException& e) {
        EXPECT_STREQ(e.what(), "Preference value 'A' does not exist.");
    }
    store["A"] = 5;
    store.Set("B", "text");
    EXPECT_TRUE(store.Has("A"));
    EXPECT_EQ(QJsonValue(store["A"]), QJsonValue(5));
    EXPECT_EQ(store.Get("B"), QJsonValue("text"));
    // Without Load the store has no location, so Save fails, and it raises no alert.
    EXPECT_FALSE(store.Save()) << "no file location before Load";
    EXPECT_TRUE(alerts.messages.isEmpty());
}

// The host's name gives both the folder and the file name: Renamed/Renamed.pref beside the default
// folder.
TEST_F(PreferencesTest, TheFolderAndFileAreNamedAfterTheExecutable) {
    host.name = "Renamed";
    Preferences::Raed();
    Preferences::Save();
    EXPECT_TRUE(QFileInfo(QFileInfo(folder()).path() + "/Renamed/Renamed.pref").isFile());
}

} // namespace

namespace {

// Like readFile, but for any path; any file that cannot be opened reads as empty.
QByteArray contentsOf(const QString& path) {
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

} // namespace

// A settings file that cannot be read keeps the user's values: before the
// quit writes this run's values, it is kept beside the new file, and a
// later one never replaces an earlier one.
TEST_F(PreferencesTest, AnUnreadableFileIsKeptBesideTheNewOne) {
    // Three unreadable files: invalid UTF-8 and 100000 nested arrays give Error 6, and text just
    // over 16 MiB gives Error 5.
    const struct {
        const char* name;
        QByteArray text;
        QString error;
    } cases[] = {
        {"a byte that is not UTF-8", "{\"AppIconVersion\": \"25\xff\"}", kError6},
        {"nested too deep", QByteArray(100000, '[') + QByteArray(100000, ']'), kError6},
        {"over 16 MiB", "{\"Note\": \"" + QByteArray(16 * 1024 * 1024, 'x') + "\"}", kError5},
    };
    // Each case runs Raed with one alert, then Save, which writes the eleven members with no
    // further alert. The old bytes are kept, exactly, at the .unreadable name.
    for (const auto& unreadable : cases) {
        SCOPED_TRACE(unreadable.name);
        SetUp();
        writeFile(unreadable.text);
        Preferences::Raed();
        EXPECT_EQ(alerts.messages, QStringList{unreadable.error});
        Preferences::Save();
        EXPECT_EQ(alerts.messages, QStringList{unreadable.error}) << "the quit writes";
        EXPECT_EQ(readObject().size(), 11);
        EXPECT_EQ(contentsOf(file() + ".unreadable"), unreadable.text);

        // The next unreadable file goes beside it, under the next name.
        writeFile("{");
        // The store is dropped so Raed reads the new "{" file. It goes to .unreadable-2 while the
        // first kept file stays.
        Preferences::Prefs.reset();
        Preferences::Raed();
        Preferences::Save();
        EXPECT_EQ(contentsOf(file() + ".unreadable"), unreadable.text);
        EXPECT_EQ(contentsOf(file() + ".unreadable-2"), "{");
        EXPECT_EQ(readObject().size(), 11);
        alerts.messages.clear();
        // TearDown runs per case before the next SetUp.
        TearDown();
    }
}

// Keeping unreadable files never stops a save: once every kept name is
// taken, the oldest kept file gives way to the newest, and the rest stay.
TEST_F(PreferencesTest, EveryKeptNameTakenTheOldestGivesWay) {
    // Slot 37 is given the oldest time, so the test shows the choice goes by modification time and
    // not by the order of the names.
    constexpr int kOldest = 37;
    // Every kept name from 1 to kKeptFiles is filled, each holding its own number.
    for (int attempt = 1; attempt <= Preferences::PrefsClass::kKeptFiles; ++attempt) {
        const QString kept = Preferences::PrefsClass::keptName(file(), attempt);
        {
            QDir().mkpath(folder());
            QFile out(kept);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(QByteArray::number(attempt));
        }
        // Kept an hour apart, the one in the middle of the names first.
        const int age = attempt == kOldest ? 1000 : attempt;
        // UTIME_OMIT leaves the access time; the modification time becomes base minus age*3600
        // seconds. Attempt 2, for example, gets 1700000000 - 7200.
        const struct timespec times[2] = {{0, UTIME_OMIT}, {1700000000 - age * 3600, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(kept).constData(), times, 0), 0);
    }
    // Keeping the malformed "{" must reuse slot 37. Every other slot keeps its number, and name
    // 101 is not created.
    writeFile("{");
    Preferences::Raed();
    Preferences::pTimeLimit = 9;
    Preferences::Save();
    EXPECT_EQ(alerts.messages, QStringList{kError6}) << "no Error 7: the quit wrote";
    EXPECT_EQ(readObject()["TimeLimit"], 9);
    for (int attempt = 1; attempt <= Preferences::PrefsClass::kKeptFiles; ++attempt)
        EXPECT_EQ(contentsOf(Preferences::PrefsClass::keptName(file(), attempt)),
                  attempt == kOldest ? QByteArray("{") : QByteArray::number(attempt))
            << attempt;
    EXPECT_FALSE(QFileInfo::exists(Preferences::PrefsClass::keptName(file(), 101)));
}

// A link is read and written through only when it and its file are the
// user's own; anyone else's link is kept aside like an unreadable file, and
// what it leads to stays byte for byte.
TEST_F(PreferencesTest, OnlyTheUsersOwnLinkToTheUsersOwnFileIsWrittenThrough) {
    // chown and lchown to another user need root.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to make links and files of another user";
    constexpr uid_t kOther = 65534;
    const QByteArray planted = R"({"TimeLimit": 5})";
    // Only the row where both the link and its target belong to the running user, uid 0 here, is
    // written through.
    const struct {
        const char* name;
        uid_t linkOwner, fileOwner;
        bool through;
    } cases[] = {
        {"the user's link to the user's file", 0, 0, true},
        {"another user's link to the user's file", kOther, 0, false},
        {"the user's link to another user's file", 0, kOther, false},
        {"another user's link to another user's file", kOther, kOther, false},
    };
    for (const auto& link : cases) {
        SCOPED_TRACE(link.name);
        SetUp();
        QDir().mkpath(folder());
        const QString target = dataFolder() + "/target";
        {
            QFile out(target);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(planted);
        }
        // The target's owner and group are set; the link is not involved.
        ASSERT_EQ(::chown(QFile::encodeName(target).constData(), link.fileOwner, link.fileOwner),
                  0);
        ASSERT_TRUE(QFile::link(target, file()));
        // lchown changes the link's own owner, not the file it leads to.
        ASSERT_EQ(::lchown(QFile::encodeName(file()).constData(), link.linkOwner, link.linkOwner),
                  0);

        Preferences::Raed();
        Preferences::pTimeLimit = 9;
        Preferences::Save();
        // Written through: no alert, the path stays a link, and the target holds 9. Otherwise:
        // Error 5, the target keeps the planted bytes, the link moves to .unreadable, and a
        // regular file holding 9 takes its place.
        if (link.through) {
            EXPECT_TRUE(alerts.messages.isEmpty());
            EXPECT_TRUE(QFileInfo(file()).isSymLink());
            EXPECT_EQ(QJsonDocument::fromJson(contentsOf(target)).object()["TimeLimit"], 9);
        } else {
            EXPECT_EQ(alerts.messages, QStringList{kError5});
            EXPECT_EQ(contentsOf(target), planted);
            EXPECT_FALSE(QFileInfo(file()).isSymLink());
            EXPECT_EQ(readObject()["TimeLimit"], 9);
            EXPECT_EQ(QFileInfo(file() + ".unreadable").symLinkTarget(), target);
        }
        alerts.messages.clear();
        QFile::remove(target);
        TearDown();
    }
}

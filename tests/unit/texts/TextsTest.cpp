/*
 * Tests for the localized texts. Each text function takes a language code and returns either its
 * English default or the translation from a compiled Qt Linguist table; an empty code means the
 * language installed with Texts::installTranslator. kTexts lists every function with its key and
 * English text, and japaneseSourceTable reads the Japanese .ts file from the source tree. Together
 * they let the tests check that both tables hold the same keys, that the compiled table matches
 * its source, and that a code or an installed locale selects the right table. The fixture removes
 * the translator after each test.
 */
#include <QFile>
#include <QSet>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include "mock/QtPrinters.h"
#include "texts/Localized.h"
#include "texts/LocalizedMI.h"
#include "texts/LocalizedMenu.h"
#include "texts/MyGlobalTexts.h"
#include "texts/Texts.h"

namespace {

// Every text function with its key and its English text as written here,
// apart from the program: a default that drifts, or a function that asks
// for another key, shows up below.
struct TextCase {
    // Key in the form context.name, the same form as each source entry in the .ts file.
    const char* key;
    // Called with an empty code for the installed language, or with a code such as "ja" to ask for
    // one table by name.
    QString (*text)(const QString& lang);
    // UTF-16, so curly quotes and the single ellipsis character are compared exactly.
    const char16_t* english;
};

// Several entries share an English text under different keys, and some carry %1 or %2 placeholders
// or carriage-return line breaks. Each key must appear once here and once in the Japanese table.
const TextCase kTexts[] = {
    {"Localized.kBooted", &Localized::kBooted, u"booted"},
    {"Localized.kCancel", &Localized::kCancel, u"Cancel"},
    {"Localized.kOpen", &Localized::kOpen, u"Open"},
    {"Localized.kLabel_CreatedVersion", &Localized::kLabel_CreatedVersion, u"Created:"},
    {"Localized.klang", &Localized::klang, u"en"},
    {"Localized.kMoreInfo", &Localized::kMoreInfo, u"more info"},
    {"Localized.kTaviAiPreferences", &Localized::kTaviAiPreferences, u"Tavi Ai - Preferences"},
    {"Localized.kMenu_Preferences", &Localized::kMenu_Preferences, u"Preferences..."},
    {"Localized.kLabe_Prefs1", &Localized::kLabe_Prefs1,
     u"Open with Illustrator.app when the major + minor version matches the created version"},
    {"Localized.kLabe_Prefs2", &Localized::kLabe_Prefs2,
     u"Open with Illustrator.app when the major version matches the created version"},
    {"Localized.kLabe_Prefs0", &Localized::kLabe_Prefs0,
     u"Conditions for opening an Illustrator file:"},
    {"Localized.kInfoCheck0", &Localized::kInfoCheck0, u"Allow opening with a higher version"},
    {"Localized.kInfoCheck1", &Localized::kInfoCheck1, u"Allow opening with a compatible version"},
    {"Localized.kInfoCheck2", &Localized::kInfoCheck2, u"Activate the Quit Button"},
    {"Localized.kLabe_Prefs3", &Localized::kLabe_Prefs3,
     u"Always display the notification window without opening the file"},
    {"Localized.kLabel_SavedVersion", &Localized::kLabel_SavedVersion, u"Compatible:"},
    {"Localized.kQuitTavi", &Localized::kQuitTavi, u"Quit Tavi Ai"},
    {"Localized.kNotBoot", &Localized::kNotBoot, u"Not Boot"},
    {"Localized.kCapIgnoreWarning", &Localized::kCapIgnoreWarning, u"Ignore warning"},
    {"Localized.kCapMoreInDesignAreBooted", &Localized::kCapMoreInDesignAreBooted,
     u"State to boot multiple Illustrator to continue."},
    {"Localized.kCapRecommendNotOpenNow", &Localized::kCapRecommendNotOpenNow,
     u"Illustrator to start should keep only one as much as possible."},
    {"Localized.kWillBoot", &Localized::kWillBoot, u"will boot"},
    {"Localized.kCancelBoot", &Localized::kCancelBoot, u"Cancel Boot"},
    {"Localized.kLabel_TimeLimit", &Localized::kLabel_TimeLimit, u"Read Time Limit: "},
    {"Localized.kMassage_put_TaviAi", &Localized::kMassage_put_TaviAi,
     u"Please put Tavi Ai.app in the place where write permission is given."},
    {"Localized.kMassage_Unable_to_import_ai_icon", &Localized::kMassage_Unable_to_import_ai_icon,
     u"Unable to import .ai icon."},
    {"Localized.Refer_to_the_more_info", &Localized::Refer_to_the_more_info,
     u"Refer to the more info"},
    {"Localized.kMenuPreferences", &Localized::kMenuPreferences, u"Preferences…"},
    {"Localized.kNotificationWindowTitle", &Localized::kNotificationWindowTitle,
     u"Tavi Ai - Notification"},
    {"Localized.kMassage_SystemRequirementCatalina", &Localized::kMassage_SystemRequirementCatalina,
     u"The system requirement for Tavi Id is macOS Catalina 10.15 or later."},
    {"Localized.kMassage_Quit", &Localized::kMassage_Quit,
     u"Quit Tavi Id as this system does not meet the requirements."},
    {"Localized.kMassage_5seconds", &Localized::kMassage_5seconds, u"5 seconds elapsed."},
    {"Localized.kMassage_Manually_quit", &Localized::kMassage_Manually_quit,
     u"Manually quit Illustrator."},
    {"Localized.kSeconds", &Localized::kSeconds, u"seconds"},
    {"Localized.kLabel_NotDetectCompatibleVerEPS", &Localized::kLabel_NotDetectCompatibleVerEPS,
     u"Do not detect the compatible version of EPS (v9 and later)"},
    {"Localized.Turn_off_EPS_compatible_version_detection",
     &Localized::Turn_off_EPS_compatible_version_detection,
     u"Turn off EPS compatible version detection"},
    {"Localized.kChangeLog_RunningAsRoot", &Localized::kChangeLog_RunningAsRoot,
     u"The change log cannot be shown while Tavi Ai runs as root: its web viewer does not run as "
     u"root with its sandbox on. Start Tavi Ai as an ordinary user, or open this address in a web "
     u"browser:"},
    {"Localized.kChangeLog_NoViewer", &Localized::kChangeLog_NoViewer,
     u"The change log cannot be shown: its web viewer could not be loaded. Open this address in a "
     u"web browser:"},
    {"LocalizedMI.kInfo", &LocalizedMI::kInfo, u"Info"},
    {"LocalizedMI.kValue", &LocalizedMI::kValue, u"Value"},
    {"LocalizedMI.kMicrosecond", &LocalizedMI::kMicrosecond, u"Microsecond"},
    {"LocalizedMI.kFileName", &LocalizedMI::kFileName, u"File Name"},
    {"LocalizedMI.kFinderInfo_Creator", &LocalizedMI::kFinderInfo_Creator, u"Finder Info: Creator"},
    {"LocalizedMI.kFinderInfo_Type", &LocalizedMI::kFinderInfo_Type, u"Finder Info: File Type"},
    {"LocalizedMI.kLabel_FileSize", &LocalizedMI::kLabel_FileSize, u"File Size: "},
    {"LocalizedMI.kLabel_Created", &LocalizedMI::kLabel_Created, u"Created:"},
    {"LocalizedMI.kLabel_Saved", &LocalizedMI::kLabel_Saved, u"Compatible:"},
    {"LocalizedMI.kLabel_Refer_to_the_List", &LocalizedMI::kLabel_Refer_to_the_List,
     u"Refer to the List"},
    {"LocalizedMI.kDecision", &LocalizedMI::kDecision, u"Decision"},
    {"LocalizedMI.kClose", &LocalizedMI::kClose, u"Close"},
    {"LocalizedMenu.kDelete", &LocalizedMenu::kDelete, u"Delete"},
    {"LocalizedMenu.kCut", &LocalizedMenu::kCut, u"Cut"},
    {"LocalizedMenu.kFile", &LocalizedMenu::kFile, u"File"},
    {"LocalizedMenu.kEdit", &LocalizedMenu::kEdit, u"Edit"},
    {"LocalizedMenu.kCopy", &LocalizedMenu::kCopy, u"Copy"},
    {"LocalizedMenu.kPaste", &LocalizedMenu::kPaste, u"Paste"},
    {"LocalizedMenu.kHelp", &LocalizedMenu::kHelp, u"Help"},
    {"LocalizedMenu.kSelectAll", &LocalizedMenu::kSelectAll, u"Select All"},
    {"LocalizedMenu.kQuit", &LocalizedMenu::kQuit, u"Quit"},
    {"LocalizedMenu.kFileClose", &LocalizedMenu::kFileClose, u"Close"},
    {"LocalizedMenu.kWindow", &LocalizedMenu::kWindow, u"Window"},
    {"LocalizedMenu.kMinimize", &LocalizedMenu::kMinimize, u"Minimize"},
    {"LocalizedMenu.kZoom", &LocalizedMenu::kZoom, u"Zoom"},
    {"LocalizedMenu.kBringAllToFront", &LocalizedMenu::kBringAllToFront, u"Bring All to Front"},
    {"LocalizedMenu.kLocal", &LocalizedMenu::kLocal, u"en"},
    {"LocalizedMenu.Change_Log", &LocalizedMenu::Change_Log, u"Change Log"},
    {"MyGlobal.kNotDetected", &MyGlobal::kNotDetected,
     u"-- Not detected due to limiting read size --"},
    {"MyGlobal.kDetectInfo", &MyGlobal::kDetectInfo, u"Detect"},
    {"MyGlobal.kDetect_Info_without_Limiting_Read_Size",
     &MyGlobal::kDetect_Info_without_Limiting_Read_Size, u"Detect without Time Limit"},
    {"Localized.kAlert_DocumentNotRead", &Localized::kAlert_DocumentNotRead,
     u"The document \u201C%1\u201D could not be read."},
    {"Localized.kAlert_DocumentNotHandled", &Localized::kAlert_DocumentNotHandled,
     u"The document \u201C%1\u201D could not be handled."},
    {"Localized.kAlert_DocumentSkipped", &Localized::kAlert_DocumentSkipped, u"It is skipped."},
    {"Localized.kAlert_FolderClosed", &Localized::kAlert_FolderClosed,
     u"A folder on its path does not let you in."},
    {"Localized.kAlert_NameNotUtf8", &Localized::kAlert_NameNotUtf8,
     u"Its name is not valid UTF-8, so it cannot be opened."},
    {"Localized.kAlert_WorkingFolderGone", &Localized::kAlert_WorkingFolderGone,
     u"It was given relative to a folder that no longer exists, so it cannot be found."},
    {"Localized.kAlert_LaunchFailedOne", &Localized::kAlert_LaunchFailedOne,
     u"%1 could not be launched with %2 document."},
    {"Localized.kAlert_LaunchFailedMany", &Localized::kAlert_LaunchFailedMany,
     u"%1 could not be launched with %2 documents."},
    {"Localized.kAlert_ApplicationGone", &Localized::kAlert_ApplicationGone,
     u"The application is no longer at %1."},
    {"Localized.kAlert_LaunchNotRun", &Localized::kAlert_LaunchNotRun,
     u"The launch command could not be run."},
    {"Localized.kAlert_LaunchStatus", &Localized::kAlert_LaunchStatus,
     u"The launch command ended with status %1."},
    {"Localized.kAlert_ShowDetails", &Localized::kAlert_ShowDetails, u"Show Details..."},
    {"Localized.kAlert_HideDetails", &Localized::kAlert_HideDetails, u"Hide Details..."},
    {"Localized.kAboutVersion", &Localized::kAboutVersion, u"Version %1"},
    {"LocalizedMenu.kAboutCaption", &LocalizedMenu::kAboutCaption, u"About %1"},
    {"Localized.kAlert_Bug2531", &Localized::kAlert_Bug2531,
     u"Danger!\rIllustrator CC 2021 v25.3.1 is installed"},
    {"Localized.kAlert_Bug2531Explanation", &Localized::kAlert_Bug2531Explanation,
     u"There is serious bugs in v25.3.1.\rPlease do not use this version."},
    {"Localized.kAlert_Bug2200", &Localized::kAlert_Bug2200,
     u"Danger!\rIllustrator CC 2018 v22.0.0 is installed"},
    {"Localized.kAlert_Bug2200Explanation", &Localized::kAlert_Bug2200Explanation,
     u"There is a serious bug in v22.0.0.\rPlease update it now."},
    {"Localized.kAlert_Bug2100", &Localized::kAlert_Bug2100,
     u"Danger!\rIllustrator CC 2017 v%1 is installed"},
    {"Localized.kAlert_Bug2100Explanation", &Localized::kAlert_Bug2100Explanation,
     u"There is a problem which causes garbled characters of spot color name in v%1. Please update "
     u"it now."},
    {"Localized.kAlert_NotListed", &Localized::kAlert_NotListed,
     u"An installed application could not be listed."},
    {"Localized.kAlert_NotListedExplanation", &Localized::kAlert_NotListedExplanation,
     u"Its folder's name is not valid UTF-8, so Tavi Ai reaches it through a link in a folder of "
     u"its own that only you may use, and no such link could be made in %1: a folder there belongs "
     u"to another user, is a link, or cannot be written."},
    {"Localized.kAlert_XmpReaderNotStarted", &Localized::kAlert_XmpReaderNotStarted,
     u"The XMP reader \u201C%1\u201D could not be started."},
    {"Localized.kAlert_XmpReaderNonsense", &Localized::kAlert_XmpReaderNonsense,
     u"The XMP reader \u201C%1\u201D gave an answer no XMP reader gives."},
    {"Localized.kAlert_XmpReaderExplanation", &Localized::kAlert_XmpReaderExplanation,
     u"Until Tavi Ai is started again, documents are read without it: an application that only a "
     u"document's XMP metadata names is not recognized."},
    {"Localized.kAlert_WillIconCopy", &Localized::kAlert_WillIconCopy,
     u"Import file icons from Illustrator.app installed."},
    {"Localized.kAlert_WillIconCopyExplanation", &Localized::kAlert_WillIconCopyExplanation,
     u"This process is executed as necessary."},
};

// Runs a test in a language and always returns to English afterwards.
class TextsTest : public ::testing::Test {
protected:
    // Because the translator is removed in TearDown rather than at the end of each test body, a
    // failed ASSERT that leaves the body early still restores English for the next test.
    void TearDown() override { Texts::removeTranslator(); }
};

// The keys and translations of the Japanese Qt Linguist table, read from
// the source tree.
QHash<QString, QString> japaneseSourceTable() {
    // EXPECT is used rather than ASSERT because ASSERT can only be used in a function returning
    // void. A failed open marks the test failed and the table returns with whatever could be read.
    QFile file(QStringLiteral(TAVI_TRANSLATIONS_DIR "/tavi_ja.ts"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    QHash<QString, QString> table;
    QXmlStreamReader xml(&file);
    QString context;
    QString source;
    // The reader walks the file once and keeps the most recent name and source. Each translation
    // is stored under the source read before it, so every message must list its source before its
    // translation. A source seen twice keeps its last translation.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"name")
            context = xml.readElementText();
        else if (xml.name() == u"source")
            source = xml.readElementText();
        else if (xml.name() == u"translation") {
            // Each source must begin with its context and a point, e.g. "Localized.kOpen" in the
            // Localized context, so the keys match kTexts.
            EXPECT_TRUE(source.startsWith(context + u'.')) << source.toStdString();
            table.insert(source, xml.readElementText());
        }
    }
    // A malformed file ends the loop early, and the error is reported here, so a short table does
    // not go unnoticed.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return table;
}

} // namespace

// A QSet drops duplicates, so a set smaller than the array means a key was listed twice. Every
// Japanese translation must also have text.
TEST_F(TextsTest, EnglishAndJapaneseTablesHaveTheSameKeys) {
    QSet<QString> english;
    for (const TextCase& entry : kTexts)
        english.insert(QString::fromLatin1(entry.key));
    const auto japanese = japaneseSourceTable();
    EXPECT_EQ(english.size(), qsizetype(std::size(kTexts))) << "a key appears twice";
    QStringList japaneseKeys = japanese.keys();
    // Neither QHash keys nor QSet values come in a set order, so both lists are sorted before they
    // are compared.
    QStringList englishKeys = english.values();
    japaneseKeys.sort();
    englishKeys.sort();
    EXPECT_EQ(japaneseKeys, englishKeys);
    for (auto it = japanese.begin(); it != japanese.end(); ++it)
        EXPECT_FALSE(it.value().isEmpty()) << it.key().toStdString();
}

// No table is installed, so the empty code and "fr", a language without a table, both fall back to
// the English default, and the language switches read English.
TEST_F(TextsTest, WithoutATableEveryTextIsItsEnglishDefault) {
    for (const TextCase& entry : kTexts) {
        EXPECT_EQ(entry.text(QString()), QString::fromUtf16(entry.english)) << entry.key;
        EXPECT_EQ(entry.text(QStringLiteral("fr")), QString::fromUtf16(entry.english)) << entry.key;
    }
    EXPECT_EQ(Localized::klang(), "en");
    EXPECT_EQ(LocalizedMenu::kLocal(), "en");
    EXPECT_FALSE(Localized::isJapanese());
}

// Each text is first asked for with "ja", then read again with an empty code through the installed
// Japanese locale. Both must equal the translation in the .ts source, so the compiled table cannot
// lag behind its source.
TEST_F(TextsTest, TheCompiledJapaneseTableTranslatesEveryKey) {
    const auto source = japaneseSourceTable();
    for (const TextCase& entry : kTexts) {
        EXPECT_EQ(entry.text(QStringLiteral("ja")), source.value(QString::fromLatin1(entry.key)))
            << "asked for by name: " << entry.key;
    }
    // ASSERT stops here if the Japanese table cannot be installed, since every later check would
    // compare English.
    ASSERT_TRUE(Texts::installTranslator(QLocale(QLocale::Japanese, QLocale::Japan)));
    for (const TextCase& entry : kTexts) {
        const QString key = QString::fromLatin1(entry.key);
        EXPECT_EQ(entry.text(QString()), source.value(key)) << entry.key;
    }
    EXPECT_EQ(Localized::klang(), "ja");
    EXPECT_EQ(LocalizedMenu::kLocal(), "ja");
    EXPECT_TRUE(Localized::isJapanese());
}

// The Japanese texts that run over several lines, as written: each line
// break is a carriage return, and the Japanese breaks its lines where it
// has them, not where the English does.
TEST_F(TextsTest, JapaneseLinesBreakWhereTheJapaneseTextHasThem) {
    // The texts are asked for by name, so no translator is installed, and %1 placeholders stay
    // unfilled in both the expected and the actual text.
    const struct {
        const char* key;
        QString (*text)(const QString& lang);
        const char16_t* japanese;
    } cases[] = {
        {"kAlert_Bug2531", &Localized::kAlert_Bug2531,
         u"危険！\rIllustrator CC 2021 v25.3.1 が\rインストールされています"},
        {"kAlert_Bug2531Explanation", &Localized::kAlert_Bug2531Explanation,
         u"v25.3.1 には深刻なバグがあります。\rこのバージョンを使わないでください。"},
        {"kAlert_Bug2200", &Localized::kAlert_Bug2200,
         u"危険！\rIllustrator CC 2018 v22.0.0 が\rインストールされています"},
        {"kAlert_Bug2200Explanation", &Localized::kAlert_Bug2200Explanation,
         u"v22.0.0 には深刻なバグがあります。\rすぐにアップデートしてください。"},
        {"kAlert_Bug2100", &Localized::kAlert_Bug2100,
         u"危険！\rIllustrator CC 2017 v%1 が\rインストールされています"},
        {"kAlert_Bug2100Explanation", &Localized::kAlert_Bug2100Explanation,
         u"v%1 には特色名の文字化けを誘発する不具合があります。\rすぐにアップデートしてください。"},
        {"kAlert_WillIconCopy", &Localized::kAlert_WillIconCopy,
         u"インストールされている Illustrator.app から\rファイルアイコンを取り込みます。"},
    };
    for (const auto& c : cases) {
        const QString text = c.text(QStringLiteral("ja"));
        EXPECT_EQ(text, QString::fromUtf16(c.japanese)) << c.key;
        EXPECT_FALSE(text.contains(u'\n')) << c.key << ": a line feed where a return belongs";
    }
}

TEST_F(TextsTest, ALanguageCodeSelectsThatTable) {
    // "ja", "JA" and "ja_JP" choose the Japanese table while "jap" does not, so letter case is
    // ignored but the letters after ja are not simply dropped, and any other code falls back to
    // English. Asking by name leaves the installed language as it was.
    const struct {
        const char* lang;
        const char* booted;
    } cases[] = {{"ja", "起動中"},    {"JA", "起動中"}, {"en", "booted"},
                 {"ja_JP", "起動中"}, {"fr", "booted"}, {"jap", "booted"}};
    for (const auto& c : cases)
        EXPECT_EQ(Localized::kBooted(QString::fromLatin1(c.lang)), QString::fromUtf8(c.booted))
            << c.lang;
    EXPECT_EQ(Localized::klang(), "en") << "the user's language is untouched";
}

TEST_F(TextsTest, TheUsersLanguageFollowsTheLocale) {
    // installTranslator returns false when no table exists for the locale. Installing English
    // after Japanese brings back the English text, so a failed install does not leave the earlier
    // table in use.
    EXPECT_FALSE(Texts::installTranslator(QLocale(QLocale::French, QLocale::France)));
    EXPECT_EQ(LocalizedMI::kClose(), "Close");
    EXPECT_TRUE(Texts::installTranslator(QLocale(QLocale::Japanese, QLocale::Japan)));
    EXPECT_EQ(LocalizedMI::kClose(), QString::fromUtf8("閉じる"));
    EXPECT_FALSE(Texts::installTranslator(QLocale(QLocale::English, QLocale::UnitedStates)));
    EXPECT_EQ(LocalizedMI::kClose(), "Close");
}

TEST_F(TextsTest, TextsThatLookAlikeKeepTheirOwnKeys) {
    // kMenuPreferences ends with one ellipsis character and kMenu_Preferences with three points.
    // LocalizedMenu.kFileClose and LocalizedMI.kClose both read Close but are looked up under
    // their own keys.
    EXPECT_EQ(Localized::kLabel_TimeLimit(), "Read Time Limit: ");
    EXPECT_EQ(LocalizedMI::kLabel_FileSize(), "File Size: ");
    EXPECT_EQ(Localized::kMenuPreferences(), QString::fromUtf8("Preferences\u2026"));
    EXPECT_EQ(Localized::kMenu_Preferences(), "Preferences...");
    EXPECT_EQ(LocalizedMenu::kFileClose(), "Close");
    EXPECT_EQ(MyGlobal::kNotDetected(), "-- Not detected due to limiting read size --");
    EXPECT_EQ(MyGlobal::kDetect_Info_without_Limiting_Read_Size(), "Detect without Time Limit");
    // The Japanese table keeps the trailing blanks too, so appended values stand apart.
    EXPECT_TRUE(Localized::kLabel_TimeLimit("ja").endsWith(' '));
    EXPECT_TRUE(LocalizedMI::kLabel_FileSize("ja").endsWith(' '));
}

// Test tables (tavi_eo.ts, tavi_vo.ts beside this file) that set the two
// language switches on their own.
TEST_F(TextsTest, TheLanguageSwitchesAreIndependentAndIgnoreLetterCase) {
    // The Esperanto test table turns Localized::isJapanese on while kLocal stays "en", and the
    // Volapük table does the opposite, so one table can set either switch without the other. Both
    // tables leave kCancel out, which must then give its English default.
    const struct {
        QLocale::Language language;
        bool japanese;     // Localized::isJapanese()
        const char* about; // LocalizedMenu::kLocal()
    } cases[] = {
        {QLocale::Esperanto, true, "en"},
        {QLocale::Volapuk, false, "ja"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Texts::installTranslator(QLocale(c.language)));
        EXPECT_EQ(Localized::isJapanese(), c.japanese) << Localized::klang().toStdString();
        EXPECT_EQ(LocalizedMenu::kLocal(), c.about);
        EXPECT_EQ(Localized::kCancel(), "Cancel") << "a text the table leaves out stays English";
    }
    // Installing Esperanto again after Volapük, and then reading its own translation of kOpen,
    // shows that the Esperanto table is the one in use.
    ASSERT_TRUE(Texts::installTranslator(QLocale(QLocale::Esperanto)));
    EXPECT_EQ(Localized::kOpen(), "Malfermi");
}

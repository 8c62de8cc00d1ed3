#include <QFile>
#include <QSet>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include "mock/QtPrinters.h"
#include "texts/Localized.h"
#include "texts/LocalizedMI.h"
#include "texts/LocalizedMenu.h"
#include "texts/MyGlobalTexts.h"
#include "texts/TextTable.h"
#include "texts/Texts.h"

namespace {

// Runs a test in a language and always returns to English afterwards.
class TextsTest : public ::testing::Test {
protected:
    void TearDown() override { Texts::removeTranslator(); }
};

// The keys and translations of the Japanese Qt Linguist table, read from
// the source tree.
QHash<QString, QString> japaneseSourceTable() {
    QFile file(QStringLiteral(TAVI_TRANSLATIONS_DIR "/tavi_ja.ts"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    QHash<QString, QString> table;
    QXmlStreamReader xml(&file);
    QString context;
    QString source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"name")
            context = xml.readElementText();
        else if (xml.name() == u"source")
            source = xml.readElementText();
        else if (xml.name() == u"translation") {
            EXPECT_TRUE(source.startsWith(context + u'.')) << source.toStdString();
            table.insert(source, xml.readElementText());
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return table;
}

} // namespace

TEST_F(TextsTest, EnglishAndJapaneseTablesHaveTheSameKeys) {
    QSet<QString> english;
    for (const auto& entry : Texts::englishTable())
        english.insert(QString::fromLatin1(entry.key));
    const auto japanese = japaneseSourceTable();
    EXPECT_EQ(english.size(), Texts::englishTable().size()) << "a key appears twice";
    QStringList japaneseKeys = japanese.keys();
    QStringList englishKeys = english.values();
    japaneseKeys.sort();
    englishKeys.sort();
    EXPECT_EQ(japaneseKeys, englishKeys);
    for (auto it = japanese.begin(); it != japanese.end(); ++it)
        EXPECT_FALSE(it.value().isEmpty()) << it.key().toStdString();
}

TEST_F(TextsTest, WithoutATableEveryTextIsItsEnglishDefault) {
    for (const auto& entry : Texts::englishTable())
        EXPECT_EQ(Texts::lookup(entry.key, entry.english, QString()), entry.english) << entry.key;
    EXPECT_EQ(Localized::klang(), "en");
    EXPECT_EQ(LocalizedMenu::kLocal(), "en");
    EXPECT_FALSE(Localized::isJapanese());
}

TEST_F(TextsTest, TheCompiledJapaneseTableTranslatesEveryKey) {
    ASSERT_TRUE(Texts::installTranslator(QLocale(QLocale::Japanese, QLocale::Japan)));
    const auto source = japaneseSourceTable();
    for (const auto& entry : Texts::englishTable()) {
        const QString key = QString::fromLatin1(entry.key);
        EXPECT_EQ(Texts::lookup(entry.key, entry.english, QString()), source.value(key))
            << entry.key;
    }
    EXPECT_EQ(Localized::klang(), "ja");
    EXPECT_EQ(LocalizedMenu::kLocal(), "ja");
    EXPECT_TRUE(Localized::isJapanese());
}

TEST_F(TextsTest, ALanguageCodeSelectsThatTable) {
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
    EXPECT_FALSE(Texts::installTranslator(QLocale(QLocale::French, QLocale::France)));
    EXPECT_EQ(LocalizedMI::kClose(), "Close");
    EXPECT_TRUE(Texts::installTranslator(QLocale(QLocale::Japanese, QLocale::Japan)));
    EXPECT_EQ(LocalizedMI::kClose(), QString::fromUtf8("閉じる"));
    EXPECT_FALSE(Texts::installTranslator(QLocale(QLocale::English, QLocale::UnitedStates)));
    EXPECT_EQ(LocalizedMI::kClose(), "Close");
}

TEST_F(TextsTest, TextsThatLookAlikeKeepTheirOwnKeys) {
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
    ASSERT_TRUE(Texts::installTranslator(QLocale(QLocale::Esperanto)));
    EXPECT_EQ(Localized::kOpen(), "Malfermi");
}

/*
 * Table-driven unit tests for version inspection. They check that FileInfo turns version strings
 * into display names, sets the downgrade flag, and picks the saved version from the creator line
 * that the record's kind selects. They also check that the TextNumbers line scanners agree with Qt
 * regular expressions and stay linear on huge lines, that the number masks round and group, that
 * RegExMatchStr reports bad patterns through the alert override, and that the problem-version list
 * is exact. Each case builds its own FileClass record, so no state passes between cases.
 */
#include <QRegularExpression>

#include "InspectionFixtures.h"
#include "inspection/FileInfo.h"
#include "inspection/ProblemVersions.h"
#include "support/TextNumbers.h"

namespace {

// Only the leading major number counts. Empty, non-numeric, negative or fractional-below-one input
// gives an empty name, and leading zeros are kept ("08.0" gives "08"). From 24 on the name is a
// year: 24 gives 2020 and 29 gives 2025. A major too large for 64 bits clamps to the largest
// signed 64-bit value.
TEST(VersionName, GivesTheMarketingNameOfEveryMajor) {
    const struct {
        const char* version;
        const char* name;
    } cases[] = {
        {"", ""},
        {"0.5", ""},
        {"-3", ""},
        {"abc", ""},
        {"1", "1"},
        {"4.1", "4"},
        {"5", "5"},
        {"5.0", "5"},
        {"5.5", "5.5"},
        {"6.0", "6"},
        {"08.0", "08"},
        {"10.5.2", "10"},
        {"11", "CS"},
        {"12.0", "CS2"},
        {"13.0.1", "CS3"},
        {"14", "CS4"},
        {"15.0.2", "CS5"},
        {"15.1.0", "CS5.1"},
        {"16.0", "CS6"},
        {"17.1", "CC"},
        {"18", "CC 2014"},
        {"19.2", "CC 2015"},
        {"20.0", "CC 2015.3"},
        {"21", "CC 2017"},
        {"22.1", "CC 2018"},
        {"23.0.6", "CC 2019"},
        {"24.0", "2020"},
        {"25.3.1", "2021"},
        {"28", "2024"},
        {"29.0", "2025"},
        {"99999999999999999999", "9223372036854775807"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileInfo::VersionName(QString::fromLatin1(c.version)),
                  QString::fromLatin1(c.name))
            << c.version;
}

// Created comes from AI8_CreatorVersion and saved from the number after the "Adobe Illustrator(R)
// " prefix. For example, 22.1.0 saved as 16.0 sets the flag, 22.1.0 saved as 17.0 does not, and an
// empty or unparsable version on either side leaves it false.
TEST(DowngradeFlag, FollowsTheRulesInOrder) {
    const struct {
        const char* created;
        const char* saved;
        bool lower;
    } cases[] = {
        {"25.3.1", "24.0", false}, // 24 or later saved for 2020
        {"22.1.0", "17.0", false}, // CC to CC 2019 saved for CC
        {"22.1.0", "16.0", true},  {"16.0.0", "17.0", true}, {"26.0", "25.0", true},
        {"24.0", "25.0", true}, // saved for a newer major counts too
        {"25.0", "25.2", false},   {"23.0", "17", false},    {"17.0", "17.0", false},
        {"25.0", "", false},       {"", "24.0", false},      {"0.5", "3", false},
        {"abc", "24.0", false},
    };
    for (const auto& c : cases) {
        auto record = std::make_shared<FileClass>();
        record->Kind = QStringLiteral("Ai");
        record->AI8_CreatorVersion = QString::fromLatin1(c.created);
        record->Creator1 = QStringLiteral("Adobe Illustrator(R) ") + QString::fromLatin1(c.saved);
        FileInfo::Determine_Version(record);
        EXPECT_EQ(record->Determine_Created, QString::fromLatin1(c.created));
        EXPECT_EQ(record->Determine_Saved, QString::fromLatin1(c.saved));
        EXPECT_EQ(record->IsSavedLowerVersion, c.lower) << c.created << " / " << c.saved;
    }
}

// With Creator1 empty there is no saved version, so the preset true flag survives;
// Determine_Version does not reset it.
TEST(DowngradeFlag, IsLeftAloneWhenAVersionIsMissing) {
    auto record = std::make_shared<FileClass>();
    record->Kind = QStringLiteral("Ai");
    record->IsSavedLowerVersion = true;
    record->AI8_CreatorVersion = QStringLiteral("25.0");
    FileInfo::Determine_Version(record);
    EXPECT_TRUE(record->IsSavedLowerVersion);
    FileInfo::Determine_Version(nullptr); // no-op
}

// Ai reads Creator1 whatever hasCreator2 says. EPS reads Creator2 only when hasCreator2 is set and
// Creator1 otherwise. Kinds outside these leave Determine_Saved as it was.
TEST(CompatibleVersion, ComesFromTheLineTheKindNames) {
    const struct {
        const char* kind;
        bool hasCreator2;
        const char* saved;
    } cases[] = {
        {"Ai", true, "11.0"},   {"ai", false, "11.0"},   {"EPS", true, "22.0"},
        {"eps", false, "11.0"}, {"", true, "unchanged"}, {"PSD", false, "unchanged"},
    };
    for (const auto& c : cases) {
        auto record = std::make_shared<FileClass>();
        record->Kind = QString::fromLatin1(c.kind);
        record->hasCreator2 = c.hasCreator2;
        record->Creator1 = QStringLiteral("Adobe Illustrator(R) 11.0");
        record->Creator2 = QStringLiteral("Adobe Illustrator(R) 22.0");
        record->Determine_Saved = QStringLiteral("unchanged");
        FileInfo::SetDetermine_Saved(record);
        EXPECT_EQ(record->Determine_Saved, QString::fromLatin1(c.saved)) << c.kind << c.hasCreator2;
    }

    // A fresh record has hasCreator2 true, so EPS reads the empty Creator2 and gets an empty
    // version rather than falling back to Creator1's 24.0.
    auto eps = std::make_shared<FileClass>();
    eps->Kind = QStringLiteral("EPS");
    eps->Creator1 = QStringLiteral("Adobe Illustrator(R) 24.0");
    FileInfo::SetDetermine_Saved(eps); // hasCreator2 True, Creator2 empty
    EXPECT_EQ(eps->Determine_Saved, QString());
}

// The direct versions of the two patterns that run on whole comment lines
// must agree with the regular-expression engine.
TEST(LinePatterns, AgreeWithTheRegularExpressions) {
    // The lines cover trailing spaces, a tab after the word, repeated names, bare digits and dots,
    // and a non-ASCII prefix.
    const char* lines[] = {
        "",
        "Adobe Illustrator(R) 24.0",
        "Adobe Illustrator(R) 8.0 ",
        "Adobe Illustrator(R) 8.0x",
        "Illustrator 10",
        "IllustratorIllustrator  3.0",
        "Adobe Illustrator(R)24 .5 Illustrator 7.1.2",
        "Illustrator(R) abc Illustrator(TM) 6.",
        "1.2.3",
        "...",
        "Illustrator",
        "Illustrator ",
        "x Illustrator\t 5",
        "\xe2\x82\xac Illustrator 9.9",
    };
    // Takes the run of dots and digits that ends the line, so "Adobe Illustrator(R) 8.0 " gives
    // nothing and "..." gives "...".
    const QRegularExpression trailing(QStringLiteral("[.\\d]+$"));
    // The first match needs exactly one space after the word and its non-space tail.
    // "IllustratorIllustrator  3.0" has two spaces, so nothing matches.
    const QRegularExpression named(QStringLiteral("Illustrator[^ ]* [.\\d]+"));
    for (const char* raw : lines) {
        const QString line = QString::fromUtf8(raw);
        EXPECT_EQ(TextNumbers::TrailingVersion(line), trailing.match(line).captured(0)) << raw;
        EXPECT_EQ(TextNumbers::IllustratorVersionMatch(line), named.match(line).captured(0)) << raw;
    }
}

// A scan that retried from every start position would be quadratic on two million digits or
// 200,000 repeated words. Both inputs end in a character that makes the match fail.
TEST(LinePatterns, StayLinearOnHugeLines) {
    const QString digits = QString(2'000'000, QLatin1Char('9')) + QLatin1Char('x');
    EXPECT_EQ(TextNumbers::TrailingVersion(digits), QString());
    const QString words = QStringLiteral("Illustrator").repeated(200'000) + QStringLiteral(" x");
    EXPECT_EQ(TextNumbers::IllustratorVersionMatch(words), QString());
}

// Values round to whole numbers before grouping, so 999.5 gives "1,000" and 1234567.49 gives
// "1,234,567".
TEST(Masks, GroupThousandsAndShowThreeDecimals) {
    const struct {
        double value;
        const char* text;
    } grouped[] = {{0, "0"},         {0.4, "0"},        {999.5, "1,000"},
                   {1000, "1,000"},  {12345, "12,345"}, {1234567.49, "1,234,567"},
                   {-1500, "-1,500"}};
    for (const auto& c : grouped)
        EXPECT_EQ(TextNumbers::FormatGrouped(c.value), QString::fromLatin1(c.text)) << c.value;

    const struct {
        double value;
        const char* text;
    } seconds[] = {{0, "0.000"}, {0.25, "0.250"}, {3, "3.000"}, {12.3456, "12.346"}};
    for (const auto& c : seconds)
        EXPECT_EQ(TextNumbers::FormatThreeDecimals(c.value), QString::fromLatin1(c.text))
            << c.value;
}

// FakeAlerts collects every message while the scoped override lives. An empty subject or pattern
// returns before compiling, so "(" with an empty subject raises no alert, but "x" with "(" raises
// exactly one.
TEST(RegExMatchStr, FindsTheFirstMatchAndReportsBadPatterns) {
    FakeAlerts alerts;
    Alerts::ScopedOverride useAlerts(&alerts);
    EXPECT_EQ(
        FileInfo::RegExMatchStr(QStringLiteral("a.pdf.EPS"), QStringLiteral("\\.[a-zA-Z0-9]+$")),
        QStringLiteral(".EPS"));
    EXPECT_EQ(
        FileInfo::RegExMatchStr(QStringLiteral("drawing"), QStringLiteral("\\.[a-zA-Z0-9]+$")),
        QString());
    EXPECT_EQ(FileInfo::RegExMatchStr(QString(), QStringLiteral("(")), QString());
    EXPECT_EQ(FileInfo::RegExMatchStr(QStringLiteral("x"), QString()), QString());
    EXPECT_TRUE(alerts.messages.isEmpty()); // empty input never reaches the engine

    EXPECT_EQ(FileInfo::RegExMatchStr(QStringLiteral("x"), QStringLiteral("(")), QString());
    ASSERT_EQ(alerts.messages.size(), 1);
    EXPECT_FALSE(alerts.messages[0].isEmpty());
}

// The list is compared in order. IsProblemVersion wants an exact string, so "22.0", " 25.3.1" and
// "25.3.10" are not problems.
TEST(ProblemVersions, ListsTheKnownBadReleases) {
    EXPECT_EQ(kProblemVersions, QStringList({"25.3.1", "22.0.0", "21.0.0", "21.0.1", "21.0.2"}));
    const struct {
        const char* version;
        bool bad;
    } cases[] = {{"25.3.1", true},   {"21.0.2", true},   {"22.0.0", true}, {"22.0", false},
                 {"25.3.10", false}, {" 25.3.1", false}, {"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsProblemVersion(QString::fromLatin1(c.version)), c.bad) << c.version;
}

} // namespace

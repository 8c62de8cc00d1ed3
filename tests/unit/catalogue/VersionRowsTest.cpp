// Which version rows may open a document and which row is selected, for
// every rule on its own and where the rules meet.

#include <gtest/gtest.h>

#include <vector>

#include "catalogue/VersionRows.h"
#include "catalogue/VersionText.h"

namespace {

// One table row: the question asked, the installed rows in order, and the expected answer for
// them.
struct RowsCase {
    const char* name;
    VersionRows::Question question;
    std::vector<VersionRows::Row> rows;
    // One flag per row, in the same order as rows.
    std::vector<bool> openable;
    // Index into rows of the matching version, or -1 when none matches.
    int matchRow;
    // Index of the row to preselect, or -1; it may be -1 even when matchRow is set.
    int selectedRow;
};

VersionRows::Row row(const char* folder, const char* version) {
    return {QString::fromUtf8(folder), QString::fromUtf8(version)};
}

// compatible and oldestRelease default to empty; the "0.5" case relies on an empty oldestRelease
// with only 28.0.0 installed and expects nothing to open.
VersionRows::Question question(const char* created, const char* compatible = "",
                               const char* oldest = "") {
    VersionRows::Question q;
    q.created = QString::fromUtf8(created);
    q.compatible = QString::fromUtf8(compatible);
    q.oldestRelease = QString::fromUtf8(oldest);
    return q;
}

// Takes the question by value and returns a copy with the three flags set; rows built without it
// keep Question's own defaults, which the table expects to open no other major.
VersionRows::Question with(VersionRows::Question q, bool higher, bool lower, bool pdf = false) {
    q.allowHigher = higher;
    q.allowLower = lower;
    q.isPdf = pdf;
    return q;
}

const std::vector<VersionRows::Row> kThree = {row("Adobe Illustrator 2021", "25.3.1"),
                                              row("Adobe Illustrator 2022", "26.0.0"),
                                              row("Adobe Illustrator 2024", "28.0.0")};

class Rows : public ::testing::TestWithParam<RowsCase> {};

// Each case checks all three parts of the answer, so a rule change that moves only the selection
// still fails.
TEST_P(Rows, Decide) {
    const RowsCase& c = GetParam();
    const VersionRows::Answer a = VersionRows::decide(c.question, c.rows);
    EXPECT_EQ(a.openable, c.openable);
    EXPECT_EQ(a.matchRow, c.matchRow);
    EXPECT_EQ(a.selectedRow, c.selectedRow);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Rows,
    ::testing::Values(
        RowsCase{
            "SameMajorOnly", question("26.0.0", "", "25.3.1"), kThree, {false, true, false}, 1, 1},
        RowsCase{"HigherAllowed",
                 with(question("26.0.0", "", "25.3.1"), true, false),
                 kThree,
                 {false, true, true},
                 1,
                 1},
        RowsCase{"NoRowMatchesTheMinor",
                 question("26.5.0", "", "25.3.1"),
                 kThree,
                 {false, true, false},
                 -1,
                 -1},
        RowsCase{"LowerAllowedDownToTheCompatibleMajor",
                 with(question("28.0.0", "25.0", "25.3.1"), false, true),
                 kThree,
                 {true, true, true},
                 2,
                 2},
        RowsCase{"LowerNeedsTheSetting",
                 question("28.0.0", "25.0", "25.3.1"),
                 kThree,
                 {false, false, true},
                 2,
                 2},
        RowsCase{"LowerNeedsACompatibleVersion",
                 with(question("28.0.0", "", "25.3.1"), false, true),
                 kThree,
                 {false, false, true},
                 2,
                 2},
        RowsCase{"CompatibleAboveCreatedWidensNothing",
                 with(question("25.3.1", "28.0", "25.3.1"), false, true),
                 kThree,
                 {true, false, false},
                 0,
                 0},
        RowsCase{"OlderThanAnythingInstalledOpensAnywhere",
                 question("17.0.0", "", "25.3.1"),
                 kThree,
                 {true, true, true},
                 -1,
                 -1},
        RowsCase{"NoReleaseInstalledCountsAsOldestZero",
                 question("0.5", "", ""),
                 {row("Adobe Illustrator 2024", "28.0.0")},
                 {false},
                 -1,
                 -1},
        RowsCase{"BetaAndPrereleaseNeverOpenNorMatch",
                 with(question("28.0.0", "", "25.3.1"), true, false),
                 {row("Adobe Illustrator 2024", "28.0.0"),
                  row("Adobe Illustrator (BETA)", "28.0.0"),
                  row("Adobe Illustrator 2025 prerelease", "29.0.0")},
                 {true, false, false},
                 0,
                 0},
        RowsCase{
            "MatchTakesThreeFieldsAndIgnoresCase",
            question("25.3.1", "", "25.3.1"),
            {row("Adobe Illustrator 2021", "25.3.1.12"), row("Adobe Illustrator 2021 b", "25.3")},
            {true, true},
            0,
            0},
        RowsCase{"ATwoFieldVersionMatchesAnEmptyThirdField",
                 question("25.3.", "", "25.3"),
                 {row("Adobe Illustrator 2021", "25.3")},
                 {true},
                 0,
                 0},
        RowsCase{
            "TheLastEqualRowIsTheMatch",
            question("28.0.0", "", "28.0.0"),
            {row("Adobe Illustrator 2024", "28.0.0"), row("Adobe Illustrator 2024 copy", "28.0.0")},
            {true, true},
            1,
            1},
        RowsCase{"ReleaseWithKnownFaultsIsNotSelected",
                 question("22.0.0", "", "22.0.0"),
                 {row("Adobe Illustrator CC 2018", "22.0.0")},
                 {true},
                 0,
                 -1},
        RowsCase{"AnotherPatchOfThatReleaseIsSelected",
                 question("22.0.1", "", "22.0.1"),
                 {row("Adobe Illustrator CC 2018", "22.0.1")},
                 {true},
                 0,
                 0},
        RowsCase{"PdfOpensFromTheMatchingRowOn",
                 with(question("26.0.0", "", "25.3.1"), true, false, true),
                 kThree,
                 {false, true, true},
                 1,
                 1},
        RowsCase{"PdfWithoutAMatchOpensNowhere",
                 with(question("26.1.0", "", "25.3.1"), true, false, true),
                 kThree,
                 {false, false, false},
                 -1,
                 -1},
        RowsCase{"NoRows", question("28.0.0"), {}, {}, -1, -1}),
    [](const ::testing::TestParamInfo<RowsCase>& rowsCase) {
        // The case name becomes the test-name suffix, so each must be unique and made of letters,
        // digits or underscores.
        return std::string(rowsCase.param.name);
    });

// Expected integer for majorOf on one version text.
struct MajorCase {
    const char* version;
    qint64 major;
};

class Major : public ::testing::TestWithParam<MajorCase> {};

TEST_P(Major, OfVersionText) {
    EXPECT_EQ(VersionRows::majorOf(QString::fromUtf8(GetParam().version)), GetParam().major);
}

// The leading digits give the major: "27.9x.1" gives 27, while "" and "x1.2", which start with no
// digit, give 0.
INSTANTIATE_TEST_SUITE_P(Table, Major,
                         ::testing::Values(MajorCase{"25.3.1", 25}, MajorCase{"", 0},
                                           MajorCase{"28", 28}, MajorCase{"x1.2", 0},
                                           MajorCase{"27.9x.1", 27}, MajorCase{"3.9.0", 3}));

// The parts are the first and second fields of the text cut at "." (what
// QString::section gives), empty where a field is missing.
TEST(VersionTextParts, AreTheFirstAndSecondFieldsCutAtAPoint) {
    // Covers missing fields, empty fields between points, spaces and non-ASCII characters, each
    // compared with what section returns.
    const char* const versions[] = {"25.3.1",        "28",      "",   "28.",  ".5",
                                    "1..2",          "a.b.c.d", "..", "24.0", " 25 . 3 ",
                                    "2\u00e4.\u00f6"};
    for (const char* text : versions) {
        const QString version = QString::fromUtf8(text);
        // section(…, 0, 0) is the text before the first point, untrimmed: " 25 . 3 " gives " 25 ",
        // and "" or ".5" give an empty major.
        EXPECT_EQ(VersionText::majorPart(version), version.section(QLatin1Char('.'), 0, 0)) << text;
        EXPECT_EQ(VersionText::minorPart(version), version.section(QLatin1Char('.'), 1, 1)) << text;
    }
    // Fixed values pin the result down independently of section, so a change in section's
    // behaviour could not pass unnoticed.
    EXPECT_EQ(VersionText::majorPart(QStringLiteral("24.1.2")), QStringLiteral("24"));
    EXPECT_EQ(VersionText::minorPart(QStringLiteral("24.1.2")), QStringLiteral("1"));
}

} // namespace

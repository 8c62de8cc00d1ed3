/*
 * Table-driven tests for the text helpers: the byte-size formatter, the case-blind substring check
 * and the regular-expression replace. The replace tests install FakeAlerts so that any alert the
 * helper shows is caught in alerts.messages. The last test reads forRegExMBSGeneral::r, the
 * expression the helper keeps between calls.
 */
#include <gtest/gtest.h>

#include <limits>

#include "mock/Fakes.h"
#include "mock/QtPrinters.h"
#include "support/MyGlobal.h"
#include "support/StringEx.h"
#include "support/forRegExMBSGeneral.h"

namespace {

TEST(GetSizeString, DecimalUnitsWithTwoDecimals) {
    // Sizes step by 1000, not 1024, with two decimals and no leading zero. The unit does not move
    // up when rounding reaches 1000: 999,999 bytes prints as "1000.00 KB", not "1.00 MB". GB is
    // the largest unit, so 2.5e12 bytes is 2500.00 GB, and any negative value, NaN or infinity
    // gives "- error -".
    const struct {
        double bytes;
        const char* text;
    } cases[] = {
        {0, "0 byte"},
        {0.4, "0 byte"},
        {1, ".00 KB"},
        {500, ".50 KB"},
        {1'500, "1.50 KB"},
        {999'999, "1000.00 KB"},
        {1'000'000, "1.00 MB"},
        {1'234'567, "1.23 MB"},
        {999'999'999, "1000.00 MB"},
        {1'000'000'000, "1.00 GB"},
        {2'500'000'000'000, "2500.00 GB"},
        {-1, "- error -"},
        {-0.6, "- error -"},
        {-1e12, "- error -"},
        {std::numeric_limits<double>::quiet_NaN(), "- error -"},
        {std::numeric_limits<double>::infinity(), "- error -"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MyGlobal::GetSizeString(c.bytes), QString::fromLatin1(c.text)) << c.bytes;
}

TEST(IsInStr, FindsThePartIgnoringLetterCase) {
    // Letter case is ignored on both sides, and an empty text or an empty part is never found.
    const struct {
        const char* text;
        const char* part;
        bool found;
    } cases[] = {
        {"Adobe Illustrator 2024", "Adobe Illustrator", true},
        {"Adobe Illustrator 2024", "Beta", false},
        {"Adobe Illustrator (Beta)", "Adobe Illustrator", true},
        {"Adobe Illustrator (Beta)", "Beta", true},
        {"adobe illustrator 2024", "Adobe Illustrator", true},
        {"Prerelease", "prerelease", true},
        {"Beta", "Beta Version", false},
        {"", "Beta", false},
        {"Adobe", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringEx::IsInStr(QString::fromUtf8(c.text), QString::fromUtf8(c.part)), c.found)
            << c.text << " / " << c.part;
}

TEST(RegExReplaceAll, ReplacesEveryMatch) {
    FakeAlerts alerts;
    Alerts::ScopedOverride useAlerts(&alerts);
    // x.+ needs at least one character after the x, so "25.0.0x" is kept, and matching is
    // case-sensitive unless caseless is set. An empty pattern turns "25.0.0x64" into an empty
    // string.
    const struct {
        const char* source;
        const char* pattern;
        const char* replacement;
        bool caseless;
        const char* result;
    } cases[] = {
        {"25.0.0x64", "x.+", "", false, "25.0.0"},
        {"25.0.0", "x.+", "", false, "25.0.0"},
        {"25.0.0x", "x.+", "", false, "25.0.0x"},
        {"25.0.0X64", "x.+", "", false, "25.0.0X64"},
        {"25.0.0X64", "x.+", "", true, "25.0.0"},
        {"", "x.+", "", false, ""},
        {"25.0.0x64", "", "", false, ""},
        // Greedy, and the anchors match at every line, whatever its line break.
        {"a1\nb2\r\nc3\rd4", "^(.)\\d$", "<\\1>", false, "<a>\n<b>\r\n<c>\r<d>"},
        {"aaa", "a+", "b", false, "b"},
        {"one two", "(\\w+) (\\w+)", "\\2 \\1", false, "two one"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(forRegExMBSGeneral::RegExMBS_ReplaceAll(
                      QString::fromUtf8(c.source), QString::fromUtf8(c.pattern),
                      QString::fromUtf8(c.replacement), c.caseless),
                  QString::fromUtf8(c.result))
            << c.source << " / " << c.pattern;
    // None of these patterns is invalid, so no alert may appear.
    EXPECT_TRUE(alerts.messages.isEmpty());
}

TEST(RegExReplaceAll, InvalidPatternShowsItsFaultAndKeepsTheSource) {
    FakeAlerts alerts;
    Alerts::ScopedOverride useAlerts(&alerts);
    // The unclosed group makes the pattern invalid, so the source comes back unchanged and one
    // alert is shown.
    EXPECT_EQ(forRegExMBSGeneral::RegExMBS_ReplaceAll("25.0.0x64", "x(.+", "", false), "25.0.0x64");
    ASSERT_EQ(alerts.messages.size(), 1);
    EXPECT_TRUE(alerts.messages[0].startsWith("RegEx Error: \n"))
        << alerts.messages[0].toStdString();
    // The alert must carry more than its heading, so some error text follows the line break.
    EXPECT_GT(alerts.messages[0].size(), QString("RegEx Error: \n").size());
}

TEST(RegExReplaceAll, KeepsTheLastExpression) {
    // The expression lives in the shared forRegExMBSGeneral::r, so the order of these calls
    // matters. The first call builds a case-insensitive, multiline expression, and the second,
    // with an empty source, must leave it as it was.
    forRegExMBSGeneral::RegExMBS_ReplaceAll("abc", "B", "x", true);
    EXPECT_TRUE(
        forRegExMBSGeneral::r.patternOptions().testFlag(QRegularExpression::CaseInsensitiveOption));
    EXPECT_TRUE(
        forRegExMBSGeneral::r.patternOptions().testFlag(QRegularExpression::MultilineOption));
    forRegExMBSGeneral::RegExMBS_ReplaceAll("", "B", "x", false);
    EXPECT_TRUE(
        forRegExMBSGeneral::r.patternOptions().testFlag(QRegularExpression::CaseInsensitiveOption))
        << "an empty source makes no new expression";
}

} // namespace

/*
 * Tests for TextNumbers. LeadingNumber and LeadingInteger read a number from the start of a text,
 * and TruncateClamped and Truncated turn a double into a qint64. The cases pin down where
 * precision is lost, where values clamp to the qint64 limits, and which inputs give no value at
 * all.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "mock/QtPrinters.h"
#include "support/TextNumbers.h"

namespace {

// The qint64 limits, 2^63 - 1 and -2^63.
constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

TEST(LeadingNumber, TakesTheNumberAtTheStart) {
    // Only an optional sign, ASCII digits and one optional point at the very start are read.
    // Leading blanks, exponents, hex prefixes and decimal commas all end the number. A text with
    // no digit, such as "-" or "+.", gives 0, and long digit runs become the nearest double.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"", 0},          {"x1", 0},
        {"25.3.1", 25.3}, {"25", 25},
        {"25.", 25},      {"8.9", 8.9},
        {"-3.7", -3.7},   {"+4", 4},
        {".5", 0.5},      {"-.5", -0.5},
        {"-", 0},         {".", 0},
        {"+.", 0},        {"007", 7},
        {"12abc", 12},    {" 5", 0},
        {"\t5", 0},       {"5 6", 5},
        {"1,5", 1},       {"1e3", 1},
        {"0x10", 0},      {"--5", 0},
        {"\xd9\xa3", 0}, // an Arabic-Indic three: only 0 to 9 are digits
        {"0.1", 0.1},     {"123456789012345678901234", 123456789012345678901234.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextNumbers::LeadingNumber(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(LeadingNumber, VeryLongNumbersOverflowOrUnderflowLikeTheValueTheyWrite) {
    // 400 nines is far above the largest double, so it overflows to infinity of the same sign. 7
    // after 400 zeros behind the point is about 7e-401, below the smallest double, so it becomes
    // 0, while zeros before the point are ignored.
    const QString nines(400, QLatin1Char('9'));
    EXPECT_EQ(TextNumbers::LeadingNumber(nines), kInfinity);
    EXPECT_EQ(TextNumbers::LeadingNumber(QLatin1Char('-') + nines), -kInfinity);
    const QString zeros = QString(400, QLatin1Char('0')) + QLatin1Char('7');
    EXPECT_EQ(TextNumbers::LeadingNumber(zeros), 7);
    EXPECT_EQ(TextNumbers::LeadingNumber(QStringLiteral("0.") + zeros), 0);
    EXPECT_EQ(TextNumbers::LeadingNumber(QStringLiteral("000.") + zeros), 0);
}

TEST(LeadingInteger, TakesTheNumberAtTheStartTruncated) {
    // Values are truncated toward zero: "-3.7" gives -3 and "-0.9" gives 0. 9007199254740993 is
    // 2^53 + 1, which a double cannot hold, so it comes back as 2^53. Texts beyond the qint64
    // range, 2^63 included, clamp to kMax or kMin.
    const struct {
        const char* text;
        qint64 value;
    } cases[] = {
        {"", 0},
        {"x1", 0},
        {"25.3.1", 25},
        {"8.9", 8},
        {"-3.7", -3},
        {"+4", 4},
        {".5", 0},
        {"-.5", 0},
        {"-0.9", 0},
        {"-", 0},
        {"007", 7},
        {"12abc", 12},
        {" 5", 0},
        {"9007199254740993", 9007199254740992}, // as the nearest double
        {"123456789012345678901234", kMax},
        {"-123456789012345678901234", kMin},
        {"9223372036854775808", kMax},
        {"-9223372036854775808", kMin},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextNumbers::LeadingInteger(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(Truncation, TowardZeroWithinSixtyFourBits) {
    // TruncateClamped always gives a number and maps NaN to 0. Truncated gives none for NaN or
    // anything outside qint64. 2^63 is one above kMax and so out of range, while -2^63 equals kMin
    // and is in range.
    const struct {
        double value;
        qint64 clamped;   // TruncateClamped
        bool withinRange; // Truncated gives a value
    } cases[] = {
        {0, 0, true},
        {25.9, 25, true},
        {-25.9, -25, true},
        {-0.5, 0, true},
        {9007199254740992.0, 9007199254740992, true},
        {9.2e18, 9200000000000000000, true},
        {9223372036854774784.0, 9223372036854774784, true}, // the last double below 2^63
        {9223372036854775808.0, kMax, false},               // 2^63
        {-9223372036854775808.0, kMin, true},               // -2^63 is itself in range
        {-9223372036854777856.0, kMin, false},              // the next double below it
        {1e300, kMax, false},
        {-1e300, kMin, false},
        {kInfinity, kMax, false},
        {-kInfinity, kMin, false},
        {std::nan(""), 0, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextNumbers::TruncateClamped(c.value), c.clamped) << c.value;
        const std::optional<qint64> truncated = TextNumbers::Truncated(c.value);
        EXPECT_EQ(truncated.has_value(), c.withinRange) << c.value;
        // The clamped value is compared only when Truncated gave one.
        if (truncated && c.withinRange) {
            EXPECT_EQ(*truncated, c.clamped) << c.value;
        }
    }
}

} // namespace

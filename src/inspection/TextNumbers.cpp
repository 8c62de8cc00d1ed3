/*
 * Hand-written scans that stand in for number parsing and a few regular expressions, with no
 * shared state. LeadingInteger reads the digits before any point into a double and clamps them
 * into 64 bits. The formatters map non-finite values to zero texts, and the version finders walk
 * the text once.
 */
#include "inspection/TextNumbers.h"

#include <cmath>
#include <limits>

namespace TextNumbers {

namespace {

bool isVersionChar(QChar c) {
    return c == QLatin1Char('.') || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

qint64 truncateClamped(double value) {
    // Beyond 2^63 the conversion would be undefined; such texts are no version.
    constexpr double limit = 9.2233720368547748e18;
    // NaN fails both limit comparisons, so it is caught here and read as 0.
    if (std::isnan(value))
        return 0;
    if (value >= limit)
        return std::numeric_limits<qint64>::max();
    if (value <= -limit)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(std::trunc(value));
}

QString groupThousands(QString digits) {
    // Commas go in from the right: "1234567" gets one at index 4, then at 1, giving "1,234,567".
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return digits;
}

} // namespace

qint64 LeadingInteger(QStringView text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    // Only the whole part counts after truncation, but the digits must be
    // there: "-.5" and "." read as 0.
    double whole = 0;
    bool anyDigit = false;
    while (i < n && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9')) {
        // The double cannot overflow on a long run of digits; beyond 2^53 it loses precision, and
        // truncateClamped caps it.
        whole = whole * 10 + (text[i].unicode() - '0');
        anyDigit = true;
        ++i;
    }
    if (!anyDigit)
        return 0;
    return truncateClamped(negative ? -whole : whole);
}

QString FormatGrouped(double value) {
    const double rounded = std::round(value);
    if (!std::isfinite(rounded))
        return QStringLiteral("0");
    const bool negative = rounded < 0;
    // The sign is added after grouping, else "-123" would become "-,123".
    QString digits = QString::number(std::fabs(rounded), 'f', 0);
    digits = groupThousands(digits);
    return negative ? QLatin1Char('-') + digits : digits;
}

QString FormatThreeDecimals(double value) {
    if (!std::isfinite(value))
        return QStringLiteral("0.000");
    return QString::number(value, 'f', 3);
}

QString TrailingVersion(QStringView text) {
    qsizetype start = text.size();
    while (start > 0 && isVersionChar(text[start - 1]))
        --start;
    return text.mid(start).toString();
}

QString IllustratorVersionMatch(QStringView text) {
    static const QLatin1StringView word("Illustrator");
    qsizetype from = 0;
    while (true) {
        const qsizetype at = text.indexOf(word, from, Qt::CaseSensitive);
        if (at < 0)
            return {};
        // [^ ]* runs to the first blank; only there can " [.\d]+" follow, and
        // every later "Illustrator" before that blank ends at the same place.
        const qsizetype blank = text.indexOf(QLatin1Char(' '), at + word.size());
        if (blank < 0)
            return {};
        qsizetype end = blank + 1;
        while (end < text.size() && isVersionChar(text[end]))
            ++end;
        if (end > blank + 1)
            return text.mid(at, end - at).toString();
        // A blank with no digits or points after it fails, and the search resumes past that blank,
        // so each character is passed a bounded number of times.
        from = blank + 1;
    }
}

} // namespace TextNumbers

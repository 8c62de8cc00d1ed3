#include "support/TextNumbers.h"

#include <QByteArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace TextNumbers {

namespace {

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isVersionChar(QChar c) {
    return c == QLatin1Char('.') || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

QString groupThousands(QString digits) {
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return digits;
}

} // namespace

double LeadingNumber(QStringView text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    const qsizetype digitsStart = i;
    while (i < n && isDigit(text[i]))
        ++i;
    const qsizetype wholeEnd = i;
    qsizetype digits = i - digitsStart;
    if (i < n && text[i] == QLatin1Char('.')) {
        qsizetype j = i + 1;
        while (j < n && isDigit(text[j]))
            ++j;
        if (j - i - 1 > 0 || digits > 0) {
            digits += j - i - 1;
            i = j;
        }
    }
    if (digits == 0)
        return 0;
    // A plain decimal number, read correctly rounded and whatever the
    // locale's decimal point.
    const QByteArray number = text.mid(digitsStart, i - digitsStart).toLatin1();
    double value = 0;
    const auto read = std::from_chars(number.cbegin(), number.cend(), value);
    if (read.ec == std::errc::result_out_of_range) {
        // Without an exponent only a long whole part overflows; a long run
        // of zeros after the point only underflows.
        const QStringView whole = text.mid(digitsStart, wholeEnd - digitsStart);
        const bool large =
            std::any_of(whole.begin(), whole.end(), [](QChar c) { return c != QLatin1Char('0'); });
        value = large ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return text[0] == QLatin1Char('-') ? -value : value;
}

qint64 LeadingInteger(QStringView text) {
    return TruncateClamped(LeadingNumber(text));
}

qint64 TruncateClamped(double value) {
    if (std::isnan(value))
        return 0;
    return Truncated(value).value_or(value > 0 ? std::numeric_limits<qint64>::max()
                                               : std::numeric_limits<qint64>::min());
}

std::optional<qint64> Truncated(double value) {
    // 2^63, the first value beyond qint64; its negative is the last within.
    // Beyond them the conversion would be undefined.
    constexpr double limit = 9223372036854775808.0;
    if (!(value < limit && value >= -limit))
        return std::nullopt;
    return static_cast<qint64>(std::trunc(value));
}

QString FormatGrouped(double value) {
    const double rounded = std::round(value);
    if (!std::isfinite(rounded))
        return QStringLiteral("0");
    const bool negative = rounded < 0;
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
        from = blank + 1;
    }
}

} // namespace TextNumbers

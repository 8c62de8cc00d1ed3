#pragma once

#include <QString>
#include <QStringView>

// Small text helpers of the document readers, kept apart so that tests and
// the fuzz target can reach them.
namespace TextNumbers {

// The numeric value of the number at the start of a text ("25.3.1" -> 25.3,
// "-3" -> -3, "x" -> 0), truncated toward zero and clamped to 64 bits.
qint64 LeadingInteger(QStringView text);

// Whole microseconds grouped by thousands ("1,234,567"), rounded to nearest.
QString FormatGrouped(double value);

// A number with exactly three decimals ("0.250"), rounded to nearest.
QString FormatThreeDecimals(double value);

// The run of points and digits that ends a text ("... 24.0" -> "24.0"), or
// empty. Same result as the first match of "[.\d]+$" on a text without line
// breaks, without the engine's quadratic worst case on long lines.
QString TrailingVersion(QStringView text);

// The first match of "Illustrator[^ ]* [.\d]+" (letter case significant), or
// empty; linear in the length of the text.
QString IllustratorVersionMatch(QStringView text);

} // namespace TextNumbers

#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// How the program reads numbers out of texts and turns them into whole
// numbers, and the small text helpers of the document readers. Every part
// that reads a number calls these, so that a version reads the same
// everywhere.
namespace TextNumbers {

// The numeric value of the number at the start of a text: an optional sign,
// digits and an optional fraction ("25.3.1" -> 25.3, "-3" -> -3, ".5" ->
// 0.5); 0 when the text does not start with one ("x1", " 5", "-", ".").
// Only the digits 0 to 9 count.
double LeadingNumber(QStringView text);

// LeadingNumber truncated toward zero and clamped to 64 bits ("25.3.1" ->
// 25, "-3.7" -> -3).
qint64 LeadingInteger(QStringView text);

// A number truncated toward zero; beyond the range of 64 bits it is held at
// the nearest end, and NaN gives 0.
qint64 TruncateClamped(double value);

// A number truncated toward zero, or nothing when it lies beyond the range
// of 64 bits or is no number at all: for a value that must not be guessed.
std::optional<qint64> Truncated(double value);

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

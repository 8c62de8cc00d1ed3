/*
 * Cuts version texts at dots and reads the numbers that lead each field.
 */
#include "catalogue/VersionText.h"

#include <QStringList>

#include "support/TextNumbers.h"

namespace VersionText {

double leadingNumber(QStringView text) {
    // Only spaces and tabs are skipped; any other white space before the number is left to
    // LeadingNumber.
    qsizetype blanks = 0;
    while (blanks < text.size() &&
           (text[blanks] == QLatin1Char(' ') || text[blanks] == QLatin1Char('\t')))
        ++blanks;
    return TextNumbers::LeadingNumber(text.mid(blanks));
}

QString majorPart(const QString& version) {
    const qsizetype point = version.indexOf(QLatin1Char('.'));
    return point < 0 ? version : version.left(point);
}

QString minorPart(const QString& version) {
    const qsizetype first = version.indexOf(QLatin1Char('.'));
    if (first < 0)
        return {};
    const qsizetype second = version.indexOf(QLatin1Char('.'), first + 1);
    // With no second dot the length is -1, meaning the rest of the text: "25.3.1" and "25.3" both
    // give "3".
    return version.mid(first + 1, second < 0 ? -1 : second - first - 1);
}

double sortKey(const QString& version) {
    static constexpr double kWeights[] = {1e9, 1e6, 1e3, 1};
    const QStringList parts = version.split(QLatin1Char('.'));
    double key = 0;
    // Fields past the fourth add nothing: "25.3.1.7.9" gives 25,003,001,007.
    for (qsizetype i = 0; i < parts.size() && i < 4; ++i)
        key += kWeights[i] * leadingNumber(parts.at(i));
    return key;
}

} // namespace VersionText

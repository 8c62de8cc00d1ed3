#include "catalogue/VersionText.h"

#include <QStringList>

#include "support/TextNumbers.h"

namespace VersionText {

double leadingNumber(QStringView text) {
    qsizetype blanks = 0;
    while (blanks < text.size() &&
           (text[blanks] == QLatin1Char(' ') || text[blanks] == QLatin1Char('\t')))
        ++blanks;
    return TextNumbers::LeadingNumber(text.mid(blanks));
}

QString majorPart(const QString& version) {
    return version.section(QLatin1Char('.'), 0, 0);
}

QString minorPart(const QString& version) {
    return version.section(QLatin1Char('.'), 1, 1);
}

double sortKey(const QString& version) {
    static constexpr double kWeights[] = {1e9, 1e6, 1e3, 1};
    const QStringList parts = version.split(QLatin1Char('.'));
    double key = 0;
    for (qsizetype i = 0; i < parts.size() && i < 4; ++i)
        key += kWeights[i] * leadingNumber(parts.at(i));
    return key;
}

} // namespace VersionText

#include "catalogue/VersionText.h"

#include <QStringList>

#include <cstdlib>

namespace VersionText {

double leadingNumber(QStringView text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    const qsizetype start = i;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    const qsizetype digitsStart = i;
    while (i < n && text[i].isDigit() && text[i].unicode() < 0x80)
        ++i;
    qsizetype digits = i - digitsStart;
    if (i < n && text[i] == QLatin1Char('.')) {
        qsizetype j = i + 1;
        while (j < n && text[j].isDigit() && text[j].unicode() < 0x80)
            ++j;
        if (j - i - 1 > 0 || digits > 0) {
            digits += j - i - 1;
            i = j;
        }
    }
    if (digits == 0)
        return 0;
    const QByteArray number = text.mid(start, i - start).toLatin1();
    return std::strtod(number.constData(), nullptr);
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

#include "support/MyGlobal.h"

#include <cmath>

namespace MyGlobal {

namespace {

// Two decimals, a full stop whatever the locale, and no digit before it
// when the whole part is zero (".50").
QString twoDecimals(double value) {
    QString text = QString::number(value, 'f', 2);
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    return text;
}

} // namespace

QString GetSizeString(double bytes) {
    if (!std::isfinite(bytes))
        return QStringLiteral("- error -");
    const double n = std::round(bytes);
    if (n < 0)
        return QStringLiteral("- error -");
    if (n == 0)
        return QStringLiteral("0 byte");
    if (n < 1'000'000)
        return twoDecimals(n / 1'000) + QStringLiteral(" KB");
    if (n < 1'000'000'000)
        return twoDecimals(n / 1'000'000) + QStringLiteral(" MB");
    return twoDecimals(bytes / 1'000'000'000) + QStringLiteral(" GB");
}

} // namespace MyGlobal

/*
 * Maps a version text to a release name. The leading integers of its first two dot-separated parts
 * pick the part as written, a fixed label for majors 11 to 23, or a year from 24 on.
 */
#include "inspection/FileInfo.h"
#include "support/TextNumbers.h"

namespace FileInfo {

QString VersionName(const QString& version) {
    QList<QStringView> parts = QStringView(version).split(QLatin1Char('.'));
    // A text without a dot gets an empty second part, read as minor 0, so "15" gives "CS5".
    if (parts.size() < 2)
        parts.append(QStringView());
    const QString first = parts[0].toString();
    const QString second = parts[1].toString();
    const qint64 major = TextNumbers::LeadingInteger(parts[0]);
    const qint64 minor = TextNumbers::LeadingInteger(parts[1]);

    if (major <= 0)
        return {};
    if (major <= 4)
        return first;
    // Only majors 5 and 15 show a minor, as written: "15.1" gives "CS5.1", "15.0" gives "CS5".
    if (major == 5)
        return minor <= 0 ? QStringLiteral("5") : first + QLatin1Char('.') + second;
    if (major <= 10)
        return first;
    switch (major) {
    case 11:
        return QStringLiteral("CS");
    case 12:
        return QStringLiteral("CS2");
    case 13:
        return QStringLiteral("CS3");
    case 14:
        return QStringLiteral("CS4");
    case 15:
        return minor <= 0 ? QStringLiteral("CS5") : QStringLiteral("CS5.") + second;
    case 16:
        return QStringLiteral("CS6");
    case 17:
        return QStringLiteral("CC");
    case 18:
        return QStringLiteral("CC 2014");
    case 19:
        return QStringLiteral("CC 2015");
    case 20:
        return QStringLiteral("CC 2015.3");
    case 21:
        return QStringLiteral("CC 2017");
    case 22:
        return QStringLiteral("CC 2018");
    case 23:
        return QStringLiteral("CC 2019");
    default:
        break;
    }
    // 24 was the 2020 release; every major since adds a year. Saturate
    // rather than overflow on absurd numbers.
    if (major > std::numeric_limits<qint64>::max() - 1996)
        return QString::number(std::numeric_limits<qint64>::max());
    // For example, "25.3.1" has major 25 and gives "2021".
    return QString::number(major + 1996);
}

} // namespace FileInfo

#pragma once

#include <QString>
#include <QStringList>

// Illustrator releases known to misbehave; the program warns about them at
// start-up, in the chooser window and in the details sheet.
inline const QStringList kProblemVersions = {
    QStringLiteral("25.3.1"), QStringLiteral("22.0.0"), QStringLiteral("21.0.0"),
    QStringLiteral("21.0.1"), QStringLiteral("21.0.2"),
};

// Whether a version text is one of the known-bad releases (letter case ignored,
// like every version comparison of the program).
inline bool IsProblemVersion(const QString& version) {
    return kProblemVersions.contains(version, Qt::CaseInsensitive);
}

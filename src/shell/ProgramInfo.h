#pragma once

#include <QIcon>
#include <QString>

// The program's version data and icon: what the About panel, the tray icon
// and the platform's host need to know of the program, without the
// application object.
namespace ProgramInfo {

constexpr qint64 kMajorVersion = 3;
constexpr qint64 kMinorVersion = 0;
constexpr qint64 kBugVersion = 0;
constexpr qint64 kStageCode = 0;
// The build number.
constexpr qint64 kNonReleaseVersion = 190;

// "3.0.0".
QString shortVersion();

// The program's icon: the windows' icon once start-up has set it, the
// bundle's own before.
QIcon icon();

} // namespace ProgramInfo

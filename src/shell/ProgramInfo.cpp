/*
 * Gives the dotted version built from the three version constants. Gives the program icon,
 * preferring the application's window icon and falling back to the shipped file.
 */
#include "shell/ProgramInfo.h"

#include <QApplication>
#include <QFileInfo>

#include "platform/AppHost.h"

namespace ProgramInfo {

QString shortVersion() {
    return QStringLiteral("%1.%2.%3").arg(kMajorVersion).arg(kMinorVersion).arg(kBugVersion);
}

QIcon icon() {
    const QIcon icon = QApplication::windowIcon();
    if (!icon.isNull())
        return icon;
    const QString shipped = AppHost::instance().resourcesFolder() + QStringLiteral("/AppIcon.png");
    // With no such file the result is a null icon.
    return QFileInfo(shipped).isFile() ? QIcon(shipped) : QIcon();
}

} // namespace ProgramInfo

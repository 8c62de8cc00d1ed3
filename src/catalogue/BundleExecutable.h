#pragma once

#include <QFileInfo>
#include <QString>

// The executable an application bundle names in its Info.plist
// (CFBundleExecutable), which lies in the bundle's folder Contents/MacOS.
// The name comes from the bundle, so it must stay inside that folder.
class BundleExecutable {
public:
    // The path Contents/MacOS/<name> inside the bundle as given (links not
    // resolved); empty when the Info.plist names no executable or the name
    // would leave Contents/MacOS.
    static QString declaredPath(const QString& bundle);

    // That file with every link resolved: the path of a regular file that
    // lies inside the bundle's own (resolved) folder. Empty when there is
    // no such file: a name that leads through a link to a program outside
    // the bundle stands for no executable at all. When the resolved path
    // is not valid UTF-8, the file's path inside the bundle as given.
    static QString resolvedPath(const QFileInfo& bundle);
};

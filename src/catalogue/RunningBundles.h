#pragma once

#include <QFileInfo>
#include <QList>
#include <QString>

// Which application bundles have a running process. An application's
// executable lies two folders deep inside its bundle (X.app/Contents/MacOS),
// so the bundle of a process is the third folder above its executable; it
// matches a bundle when the paths are equal ignoring letter case and the
// folder exists. Each call walks the process list exactly once, and a
// missing bundle is never running.
class RunningBundles {
public:
    // The third ancestor folder of an executable path; empty when it has none.
    static QString bundleOf(const QString& executable);

    // True when a process runs from the bundle; stops at the first one.
    static bool isRunning(const QFileInfo& bundle);

    // For each bundle, whether a process runs from it: one walk for all.
    static QList<bool> areRunning(const QList<QFileInfo>& bundles);
};

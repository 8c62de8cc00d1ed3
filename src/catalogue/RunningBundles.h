#pragma once

#include <QFileInfo>
#include <QList>
#include <QString>

// Which application bundles have a running process, and asking them to
// quit. A process runs a bundle when its executable is the bundle's own
// executable file (BundleExecutable::resolvedPath): the same file, reached
// through whatever links. Other programs in the bundle's folder, or under the
// folder that a linked bundle leads to, never count. The running test and
// the quit request pick processes by this one rule, so a version that reads
// as running is one that a quit reaches. A missing bundle, or one that names
// no executable, is never running and costs no walk of the process list.
class RunningBundles {
public:
    // True when a process runs the bundle's executable.
    static bool isRunning(const QFileInfo& bundle);

    // For each bundle, whether a process runs its executable: one walk (at
    // most) for all.
    static QList<bool> areRunning(const QList<QFileInfo>& bundles);

    struct QuitRequests {
        int asked = 0;   // processes that run the bundle's executable
        int refused = 0; // of those, the ones the request did not reach
    };
    // Sends the standard quit request to every process that runs the
    // bundle's executable, found by a fresh walk.
    static QuitRequests requestQuit(const QFileInfo& bundle);
};

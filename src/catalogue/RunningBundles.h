#pragma once

#include <QFileInfo>
#include <QHash>
#include <QString>

// Which application bundles have a running process. An application's
// executable lies two folders deep inside its bundle (X.app/Contents/MacOS),
// so the bundle of a process is the third folder above its executable.
// Each snapshot walks the process list once.
class RunningBundles {
public:
    // Walks the process list now.
    static RunningBundles take();

    // The third ancestor folder of an executable path; empty when it has none.
    static QString bundleOf(const QString& executable);

    // True when the bundle exists and a process of the snapshot runs from it
    // (paths compared ignoring letter case).
    bool contains(const QFileInfo& bundle) const;

    // One walk that stops at the first process running from the bundle.
    static bool isRunning(const QFileInfo& bundle);

private:
    // case-folded bundle path -> the path as the process list gave it
    QHash<QString, QString> m_bundles;
};

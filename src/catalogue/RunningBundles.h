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
//
// Snapshots: inside a Pass, one walk of the process list answers every
// running test until something may have changed the answer, and each
// bundle's answer is kept with it. Nothing the program does between two
// such events can start or end an application, so the answers are the same
// as walking each time; what may change them drops the snapshot: a launch,
// a quit request, an Interruption (a window of ours open for the user, such
// as the modal chooser), and any wait of the event loop (an alert, a dialog,
// a window: the user's turn, in which anything may happen). Outside a Pass,
// or during an Interruption, every test walks anew.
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
    // bundle's executable, found by a fresh walk (never a snapshot).
    static QuitRequests requestQuit(const QFileInfo& bundle);

    // An application may have started or ended: the next running test walks
    // the process list anew.
    static void mayHaveChanged();

    // While one lives, running tests share snapshots (one uninterrupted
    // pass over a batch of documents).
    class Pass {
    public:
        Pass();
        ~Pass();
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;
    };

    // While one lives, no snapshot is used; when it ends, the snapshot is
    // dropped.
    class Interruption {
    public:
        Interruption();
        ~Interruption();
        Interruption(const Interruption&) = delete;
        Interruption& operator=(const Interruption&) = delete;
    };
};

#pragma once

#include <QFileInfo>
#include <QList>
#include <QString>

// Which application bundles have a running process. A process runs a
// bundle when its executable is the bundle's own executable file
// (BundleExecutable::resolvedPath): the same file, reached through whatever
// links; or, when that file is a script, an interpreter that was handed
// that very script as its program (ProgramFile). Other programs in the
// bundle's folder, or under the folder that a linked bundle leads to, never
// count; a quit request picks processes by the same rule, so a version
// that reads as running is one that a quit reaches. A missing bundle, or
// one that names no executable, is never running and costs no walk of the
// process list.
//
// Sharing: inside a Pass, running tests answer from the program's recent
// walk of the process list (RecentProcesses: never older than half a
// second, so a version started meanwhile, say while a large document was
// read, is seen), and each bundle's answer is kept with that walk. What
// may change the answers at once drops the walk: a launch, a quit request,
// an Interruption (a window of ours open for the user, such as the modal
// chooser), and any wait of the event loop during a Pass (an alert, a
// dialog: the user's turn). Outside a Pass, or during an Interruption,
// every test walks anew.
class RunningBundles {
public:
    // True when a process runs the bundle's executable.
    static bool isRunning(const QFileInfo& bundle);

    // For each bundle, whether a process runs its executable: one walk (at
    // most) for all.
    static QList<bool> areRunning(const QList<QFileInfo>& bundles);

    // An application may have started or ended: the next running test walks
    // the process list anew.
    static void mayHaveChanged();

    // While one lives, running tests share recent walks (the catalogue
    // scans at opening, one pass over a batch of documents).
    class Pass {
    public:
        Pass();
        ~Pass();
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;
    };

    // While one lives, no walk is shared; when it ends, the last walk is
    // dropped.
    class Interruption {
    public:
        Interruption();
        ~Interruption();
        Interruption(const Interruption&) = delete;
        Interruption& operator=(const Interruption&) = delete;
    };
};

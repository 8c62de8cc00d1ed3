#pragma once

#include <QList>

#include <memory>

#include "platform/ProcessList.h"

class WalkAhead;

// One walk of the process list shared by every question about running
// programs asked within a short time: whether a version runs, and which
// starts of this program are still on their way. A walk of /proc costs a
// system call per process, so with thousands of processes one walk per run
// is worth keeping; a walk older than kMaxAgeMs is never used, so a program
// started meanwhile is seen within that time. What the program itself does
// to the process list (a launch, a quit request) drops the walk at once.
// Starts of this program itself are watched for: a walk that no start of it
// has followed, or was about to be seen when it began, still shows all of
// them, whatever its age. The program's first walk is usually the one the
// front door began while the application loaded.
class RecentProcesses {
public:
    static constexpr qint64 kMaxAgeMs = 500;

    using Walk = std::shared_ptr<const QList<RunningProcess>>;

    // The processes as a walk found them at most kMaxAgeMs ago: the last
    // walk while it is that young and was not dropped, otherwise a new one.
    // The same pointer comes back for as long as that walk is used.
    static Walk get();

    // The walk get() would return without walking, or null.
    static Walk current();

    // A new walk, which later calls of get() share.
    static Walk fresh();

    // Takes over the walk the front door began before the application was
    // loaded, as the last walk, from when it began: get() waits for it and
    // answers from it while it is that young. Its watch on starts of the
    // program (if any) is handed over to the program's own by watchStarts().
    static void adoptWalkAhead(std::unique_ptr<WalkAhead> ahead);

    // A walk that shows every process running this program's own file now:
    // the last walk, however old, when starts are watched for and the file
    // has not been started since that walk began, nor while it began,
    // otherwise a new one. (It may also show some that have ended since.)
    //
    // A start is noted when its exec opens the file, before /proc shows the
    // process as this program: a walk begun after a start was noted may
    // have come too early to see it, however many walks came between, so
    // from then on every call walks anew.
    static Walk withEveryStart();

    // Starts of this program are watched for from now on, for
    // withEveryStart().
    static void watchStarts();

    // Starts of this program no longer matter: withEveryStart() walks anew
    // at every call.
    static void stopWatchingStarts();

    // A process may have started or ended by the program's own doing: the
    // next get() walks anew.
    static void drop();
};

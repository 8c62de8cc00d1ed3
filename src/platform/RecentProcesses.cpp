#include "platform/RecentProcesses.h"

#include "platform/Clock.h"

namespace {

struct Kept {
    RecentProcesses::Walk walk;
    qint64 walkedAtUs = 0;
    // The list that made the walk: another one's walk answers nothing here.
    const ProcessList* list = nullptr;
    // Dropped: the walk still shows every start of this program made before
    // it, but no longer which programs run.
    bool dropped = false;
    // A start of this program was noted when the walk began (or whether one
    // was could not be told): it may still have been inside its exec.
    bool startPending = true;
};
Kept g_kept;
// Whether starts of this program are watched for, from the next walk on.
bool g_watching = false;

// The start of a walk: from here on, a start of this program is noted even
// if the walk misses it.
Kept begin() {
    ProcessList& list = ProcessList::instance();
    const bool pending = !g_watching || list.watchOwnStarts();
    return {nullptr, Clock::instance().microseconds(), &list, false, pending};
}

RecentProcesses::Walk keep(Kept walk, QList<RunningProcess> processes) {
    walk.walk = std::make_shared<const QList<RunningProcess>>(std::move(processes));
    g_kept = walk;
    return g_kept.walk;
}

// The last walk; null when it was made by another list.
const Kept& last() {
    if (g_kept.list != &ProcessList::instance())
        g_kept = {};
    return g_kept;
}

} // namespace

void RecentProcesses::watchStarts() {
    g_watching = true;
    // Begun now, not with the first walk: a start noted meanwhile is one
    // that walk may come too early to see.
    ProcessList::instance().watchOwnStarts();
}

RecentProcesses::Walk RecentProcesses::get() {
    Walk walk = current();
    return walk ? walk : fresh();
}

RecentProcesses::Walk RecentProcesses::current() {
    const Kept& kept = last();
    // A clock that went back (another clock in a test) makes no walk young.
    const qint64 ageUs = Clock::instance().microseconds() - kept.walkedAtUs;
    return kept.walk && !kept.dropped && ageUs >= 0 && ageUs <= kMaxAgeMs * 1000 ? kept.walk
                                                                                 : nullptr;
}

RecentProcesses::Walk RecentProcesses::fresh() {
    last();
    const Kept walk = begin();
    return keep(walk, ProcessList::instance().processes());
}

RecentProcesses::Walk RecentProcesses::withEveryStart() {
    const Kept& kept = last();
    return kept.walk && g_watching && !kept.startPending &&
                   !ProcessList::instance().ownStartSinceWatch()
               ? kept.walk
               : fresh();
}

void RecentProcesses::stopWatchingStarts() {
    if (!g_watching)
        return;
    g_watching = false;
    ProcessList::instance().endOwnStartWatch();
}

void RecentProcesses::drop() {
    last();
    g_kept.dropped = true;
}

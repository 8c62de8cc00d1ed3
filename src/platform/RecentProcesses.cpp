#include "platform/RecentProcesses.h"

#include "outside/WalkAhead.h"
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
    // A start of this program was noted when the walk began, or when an
    // earlier walk under the same watch began (or whether one was could not
    // be told): it may still be inside its exec, and nothing tells when
    // that is done, so no later walk vouches for it either.
    bool startPending = true;
    // The front door's walk, when that is the last walk: walk stays null
    // until it is first needed and waited for.
    std::shared_ptr<WalkAhead> ahead;
};
Kept g_kept;
// Whether starts of this program are watched for, from the next walk on.
bool g_watching = false;

// The start of a walk: from here on, a start of this program is noted even
// if the walk misses it.
Kept begin() {
    ProcessList& list = ProcessList::instance();
    const bool earlier =
        g_kept.list == &list && (g_kept.walk || g_kept.ahead) && g_kept.startPending;
    const bool pending = !g_watching || list.watchOwnStarts() || earlier;
    return {nullptr, Clock::instance().microseconds(), &list, false, pending, nullptr};
}

RecentProcesses::Walk keep(Kept walk, QList<RunningProcess> processes) {
    walk.walk = std::make_shared<const QList<RunningProcess>>(std::move(processes));
    g_kept = walk;
    return g_kept.walk;
}

// The last walk; null when it was made by another list. The front door's
// walk is waited for only here, once it is needed.
const Kept& last(bool needed = false) {
    if (g_kept.list != &ProcessList::instance())
        g_kept = {};
    if (needed && g_kept.ahead && !g_kept.walk)
        g_kept.walk = std::make_shared<const QList<RunningProcess>>(
            ProcessList::fromWalk(g_kept.ahead->finish()));
    return g_kept;
}

bool young(const Kept& kept) {
    // A clock that went back (another clock in a test) makes no walk young.
    const qint64 ageUs = Clock::instance().microseconds() - kept.walkedAtUs;
    return !kept.dropped && ageUs >= 0 && ageUs <= RecentProcesses::kMaxAgeMs * 1000;
}

} // namespace

void RecentProcesses::watchStarts() {
    g_watching = true;
    // Begun now, not with the first walk: a start noted meanwhile is one
    // that walk may come too early to see.
    ProcessList::instance().watchOwnStarts();
    // The front door's walk began before this watch, under a watch of its
    // own: what that one noted until now, overlapping this one, tells
    // whether a start may have come too early for the walk to see.
    const Kept& kept = last();
    if (kept.ahead)
        g_kept.startPending = kept.ahead->startSinceBegun();
}

void RecentProcesses::adoptWalkAhead(std::unique_ptr<WalkAhead> ahead) {
    if (!ahead)
        return;
    const qint64 walkedAtUs = Clock::instance().microseconds() - ahead->ageUs();
    g_kept = {nullptr, walkedAtUs, &ProcessList::instance(), false, true, std::move(ahead)};
}

RecentProcesses::Walk RecentProcesses::get() {
    Walk walk = current();
    return walk ? walk : fresh();
}

RecentProcesses::Walk RecentProcesses::current() {
    return young(last()) ? last(true).walk : nullptr;
}

RecentProcesses::Walk RecentProcesses::fresh() {
    last();
    const Kept walk = begin();
    return keep(walk, ProcessList::instance().processes());
}

RecentProcesses::Walk RecentProcesses::withEveryStart() {
    const Kept& kept = last();
    return (kept.walk || kept.ahead) && g_watching && !kept.startPending &&
                   !ProcessList::instance().ownStartSinceWatch()
               ? last(true).walk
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

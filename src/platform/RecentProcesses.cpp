#include "platform/RecentProcesses.h"

#include "platform/Clock.h"

namespace {

RecentProcesses::Walk g_walk;
qint64 g_walkedAtUs = 0;

} // namespace

RecentProcesses::Walk RecentProcesses::get() {
    Walk walk = current();
    return walk ? walk : fresh();
}

RecentProcesses::Walk RecentProcesses::current() {
    // A clock that went back (another clock in a test) makes no walk young.
    const qint64 ageUs = Clock::instance().microseconds() - g_walkedAtUs;
    return g_walk && ageUs >= 0 && ageUs <= kMaxAgeMs * 1000 ? g_walk : nullptr;
}

RecentProcesses::Walk RecentProcesses::fresh() {
    // The age counts from before the walk: a program that starts during it
    // may be missed by it.
    const qint64 start = Clock::instance().microseconds();
    g_walk = std::make_shared<const QList<RunningProcess>>(ProcessList::instance().processes());
    g_walkedAtUs = start;
    return g_walk;
}

void RecentProcesses::drop() {
    g_walk.reset();
}

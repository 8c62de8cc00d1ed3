/*
 * Answers running tests by resolving each bundle's executable and searching a walk of the process
 * list for it, keeping each answer by absolute path together with the walk it came from. Pass and
 * Interruption only move two counters that turn this sharing on and off. Both may nest, and
 * sharing holds only while some Pass lives and no Interruption does.
 */
#include "catalogue/RunningBundles.h"

#include <QAbstractEventDispatcher>
#include <QHash>

#include "catalogue/BundleExecutable.h"
#include "platform/RecentProcesses.h"

namespace {

int g_passes = 0;
int g_interruptions = 0;
// The answers found in one walk, by the bundle's absolute path.
RecentProcesses::Walk g_answeredFrom;
// Valid only while RecentProcesses::current() is still g_answeredFrom; a walk that differs clears
// it before its first answer is stored.
QHash<QString, bool> g_answers;
QMetaObject::Connection g_eventLoopWaits;

bool sharing() {
    return g_passes > 0 && g_interruptions == 0;
}

} // namespace

bool RunningBundles::isRunning(const QFileInfo& bundle) {
    return areRunning({bundle}).first();
}

QList<bool> RunningBundles::areRunning(const QList<QFileInfo>& bundles) {
    QList<bool> running(bundles.size(), false);
    // Read once per call, so every bundle in one call is treated the same way.
    const bool shared = sharing();
    RecentProcesses::Walk walk; // taken when the first bundle needs it
    for (qsizetype i = 0; i < bundles.size(); ++i) {
        const QFileInfo& bundle = bundles.at(i);
        if (bundle.filePath().isEmpty())
            continue;
        const QString key = bundle.absoluteFilePath();
        if (shared) {
            const RecentProcesses::Walk known = RecentProcesses::current();
            const auto answer = g_answers.constFind(key);
            if (known && known == g_answeredFrom && answer != g_answers.constEnd()) {
                running[i] = *answer;
                continue;
            }
        }
        const QString executable =
            bundle.exists() ? BundleExecutable::resolvedPath(bundle) : QString();
        if (executable.isEmpty())
            continue;
        if (!walk)
            walk = shared ? RecentProcesses::get() : RecentProcesses::fresh();
        running[i] = !ProcessList::instance().runningFile(*walk, executable, 1).isEmpty();
        if (shared) {
            if (g_answeredFrom != walk) {
                g_answers.clear();
                g_answeredFrom = walk;
            }
            g_answers.insert(key, running.at(i));
        }
    }
    return running;
}

void RunningBundles::mayHaveChanged() {
    RecentProcesses::drop();
}

RunningBundles::Pass::Pass() {
    // Only the outermost Pass connects, and only the last Pass to end disconnects, so nested
    // Passes share one connection.
    if (g_passes++ > 0)
        return;
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        g_eventLoopWaits = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock,
                                            [] { mayHaveChanged(); });
}

RunningBundles::Pass::~Pass() {
    if (--g_passes > 0)
        return;
    QObject::disconnect(g_eventLoopWaits);
}

RunningBundles::Interruption::Interruption() {
    ++g_interruptions;
    // The walk is dropped both on entry and on exit, so nothing seen before or during the
    // interruption is reused after it.
    mayHaveChanged();
}

RunningBundles::Interruption::~Interruption() {
    --g_interruptions;
    mayHaveChanged();
}

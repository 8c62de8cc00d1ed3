#include "catalogue/RunningBundles.h"

#include <QAbstractEventDispatcher>
#include <QHash>

#include <optional>

#include "catalogue/BundleExecutable.h"
#include "platform/ProcessList.h"

namespace {

struct Snapshot {
    QList<RunningProcess> processes;
    QHash<QString, bool> answers; // by the bundle's path as given
};

int g_passes = 0;
int g_interruptions = 0;
std::optional<Snapshot> g_snapshot;
QMetaObject::Connection g_eventLoopWaits;

bool snapshotsAllowed() {
    return g_passes > 0 && g_interruptions == 0;
}

Snapshot& snapshot() {
    if (!g_snapshot)
        g_snapshot = Snapshot{ProcessList::instance().processes(), {}};
    return *g_snapshot;
}

bool usable(const QFileInfo& bundle) {
    return !bundle.filePath().isEmpty() && bundle.exists();
}

// The system names each process's executable by its resolved path, which
// ends in the file's own name (a hard link under another name is not looked
// for). Only processes with that name are asked whether they run the very
// file; the others cost a string comparison and no system call.
bool hasFileName(QStringView path, QStringView name) {
    return path.size() > name.size() && path.endsWith(name) &&
           path.at(path.size() - name.size() - 1) == QLatin1Char('/');
}

QStringView fileNameOf(const QString& path) {
    return QStringView(path).mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

bool runsExecutable(const QList<RunningProcess>& processes, const QString& executable) {
    const QStringView name = fileNameOf(executable);
    ProcessList& list = ProcessList::instance();
    for (const RunningProcess& process : processes) {
        if (hasFileName(process.executable, name) && list.runsFile(process.pid, executable))
            return true;
    }
    return false;
}

} // namespace

bool RunningBundles::isRunning(const QFileInfo& bundle) {
    return areRunning({bundle}).first();
}

QList<bool> RunningBundles::areRunning(const QList<QFileInfo>& bundles) {
    QList<bool> running(bundles.size(), false);
    const bool shared = snapshotsAllowed();
    std::optional<QList<RunningProcess>> walked; // this call's own walk
    for (qsizetype i = 0; i < bundles.size(); ++i) {
        const QFileInfo& bundle = bundles.at(i);
        if (bundle.filePath().isEmpty())
            continue;
        const QString key = bundle.absoluteFilePath();
        if (shared && g_snapshot) {
            const auto known = g_snapshot->answers.constFind(key);
            if (known != g_snapshot->answers.constEnd()) {
                running[i] = *known;
                continue;
            }
        }
        const QString executable =
            bundle.exists() ? BundleExecutable::resolvedPath(bundle) : QString();
        if (!executable.isEmpty()) {
            if (shared) {
                running[i] = runsExecutable(snapshot().processes, executable);
            } else {
                if (!walked)
                    walked = ProcessList::instance().processes();
                running[i] = runsExecutable(*walked, executable);
            }
        }
        if (shared && g_snapshot)
            g_snapshot->answers.insert(key, running.at(i));
    }
    return running;
}

RunningBundles::QuitRequests RunningBundles::requestQuit(const QFileInfo& bundle) {
    QuitRequests sent;
    const QString executable = usable(bundle) ? BundleExecutable::resolvedPath(bundle) : QString();
    if (!executable.isEmpty()) {
        const QStringView name = fileNameOf(executable);
        ProcessList& list = ProcessList::instance();
        for (const RunningProcess& process : list.processes()) {
            if (!hasFileName(process.executable, name) || !list.runsFile(process.pid, executable))
                continue;
            ++sent.asked;
            if (!list.requestQuit(process.pid, executable))
                ++sent.refused;
        }
    }
    mayHaveChanged();
    return sent;
}

void RunningBundles::mayHaveChanged() {
    g_snapshot.reset();
}

RunningBundles::Pass::Pass() {
    if (g_passes++ > 0)
        return;
    g_snapshot.reset();
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        g_eventLoopWaits = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock,
                                            [] { mayHaveChanged(); });
}

RunningBundles::Pass::~Pass() {
    if (--g_passes > 0)
        return;
    QObject::disconnect(g_eventLoopWaits);
    g_snapshot.reset();
}

RunningBundles::Interruption::Interruption() {
    ++g_interruptions;
    g_snapshot.reset();
}

RunningBundles::Interruption::~Interruption() {
    --g_interruptions;
    g_snapshot.reset();
}

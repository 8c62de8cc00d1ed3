#include "catalogue/RunningBundles.h"

#include <QDir>
#include <QStringList>

#include "platform/ProcessList.h"

namespace {

QString parentOf(const QString& path) {
    if (path.isEmpty() || path == QLatin1String("/"))
        return {};
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return {};
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

// The spellings under which the bundle may appear in the process list: as
// given, and with links resolved (the system reports resolved paths).
QStringList keysOf(const QFileInfo& bundle) {
    QStringList keys{QDir::cleanPath(bundle.absoluteFilePath()).toCaseFolded()};
    const QString canonical = bundle.canonicalFilePath();
    if (!canonical.isEmpty() && canonical.toCaseFolded() != keys.first())
        keys.append(canonical.toCaseFolded());
    return keys;
}

bool usable(const QFileInfo& bundle) {
    return !bundle.filePath().isEmpty() && bundle.exists();
}

} // namespace

QString RunningBundles::bundleOf(const QString& executable) {
    return parentOf(parentOf(parentOf(executable)));
}

RunningBundles RunningBundles::take() {
    RunningBundles snapshot;
    const QList<RunningProcess> processes = ProcessList::instance().processes();
    snapshot.m_bundles.reserve(processes.size());
    for (const RunningProcess& process : processes) {
        const QString bundle = bundleOf(process.executable);
        if (!bundle.isEmpty())
            snapshot.m_bundles.insert(bundle.toCaseFolded(), bundle);
    }
    return snapshot;
}

bool RunningBundles::contains(const QFileInfo& bundle) const {
    if (!usable(bundle))
        return false;
    for (const QString& key : keysOf(bundle)) {
        const auto it = m_bundles.constFind(key);
        if (it != m_bundles.constEnd() && QFileInfo::exists(it.value()))
            return true;
    }
    return false;
}

bool RunningBundles::isRunning(const QFileInfo& bundle) {
    if (!usable(bundle))
        return false;
    const QStringList keys = keysOf(bundle);
    const QList<RunningProcess> processes = ProcessList::instance().processes();
    for (const RunningProcess& process : processes) {
        const QString candidate = bundleOf(process.executable);
        if (candidate.isEmpty())
            continue;
        // Cheap length test first: most processes are nowhere near the bundle.
        for (const QString& key : keys) {
            if (candidate.size() == key.size() &&
                candidate.compare(key, Qt::CaseInsensitive) == 0 && QFileInfo::exists(candidate))
                return true;
        }
    }
    return false;
}

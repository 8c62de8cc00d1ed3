#include "catalogue/RunningBundles.h"

#include <QDir>
#include <QHash>
#include <QStringList>

#include "platform/ProcessList.h"

namespace {

// The parent folder of a path, as a view into it; empty above the root.
QStringView parentOf(QStringView path) {
    if (path.isEmpty() || path == QLatin1String("/"))
        return {};
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return {};
    return slash == 0 ? path.left(1) : path.left(slash);
}

// Walking the process list is the hot path: no allocation per process.
QStringView bundleView(QStringView executable) {
    return parentOf(parentOf(parentOf(executable)));
}

bool usable(const QFileInfo& bundle) {
    return !bundle.filePath().isEmpty() && bundle.exists();
}

// The spellings under which the bundle may appear in the process list: as
// given, and with links resolved (the system reports resolved paths).
QStringList keysOf(const QFileInfo& bundle) {
    QStringList keys{QDir::cleanPath(bundle.absoluteFilePath())};
    const QString canonical = bundle.canonicalFilePath();
    if (!canonical.isEmpty() && canonical.compare(keys.first(), Qt::CaseInsensitive) != 0)
        keys.append(canonical);
    return keys;
}

struct Key {
    QString path;
    qsizetype index; // of the bundle it stands for
};

} // namespace

QString RunningBundles::bundleOf(const QString& executable) {
    return bundleView(executable).toString();
}

bool RunningBundles::isRunning(const QFileInfo& bundle) {
    return areRunning({bundle}).first();
}

QList<bool> RunningBundles::areRunning(const QList<QFileInfo>& bundles) {
    QList<bool> running(bundles.size(), false);
    // Keys by length: a process whose bundle path has no key's length (most
    // of them) costs one hash look-up.
    QHash<qsizetype, QList<Key>> keys;
    qsizetype wanted = 0;
    for (qsizetype i = 0; i < bundles.size(); ++i) {
        if (!usable(bundles.at(i)))
            continue;
        ++wanted;
        for (const QString& path : keysOf(bundles.at(i)))
            keys[path.size()].append({path, i});
    }
    if (wanted == 0)
        return running;

    const QList<RunningProcess> processes = ProcessList::instance().processes();
    for (const RunningProcess& process : processes) {
        const QStringView candidate = bundleView(process.executable);
        const auto sameLength = keys.constFind(candidate.size());
        if (candidate.isEmpty() || sameLength == keys.constEnd())
            continue;
        for (const Key& key : *sameLength) {
            if (running.at(key.index) || candidate.compare(key.path, Qt::CaseInsensitive) != 0)
                continue;
            if (QFileInfo::exists(candidate.toString())) {
                running[key.index] = true;
                if (--wanted == 0)
                    return running;
            }
        }
    }
    return running;
}

#include "catalogue/RunningBundles.h"

#include <optional>

#include "catalogue/BundleExecutable.h"
#include "platform/ProcessList.h"

namespace {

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
    std::optional<QList<RunningProcess>> walked; // one walk for all
    for (qsizetype i = 0; i < bundles.size(); ++i) {
        const QFileInfo& bundle = bundles.at(i);
        const QString executable =
            usable(bundle) ? BundleExecutable::resolvedPath(bundle) : QString();
        if (executable.isEmpty())
            continue;
        if (!walked)
            walked = ProcessList::instance().processes();
        running[i] = runsExecutable(*walked, executable);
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
    return sent;
}

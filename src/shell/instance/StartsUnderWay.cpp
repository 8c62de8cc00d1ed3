#include "shell/instance/StartsUnderWay.h"

#include <QCoreApplication>

#include "door/InstanceFolder.h"
#include "platform/RecentProcesses.h"

namespace {

// The instance folder the process will look for the instance in, as its
// front door finds it from the environment it was started with; nothing
// when that environment cannot be read.
std::optional<QByteArray> folderOf(ProcessList& list, qint64 pid) {
    const std::optional<QList<QByteArray>> environment = list.environment(pid);
    if (!environment)
        return std::nullopt;
    const InstanceFolder::Environment variable = [&](const char* name) -> const char* {
        const QByteArray prefix = QByteArray(name) + '=';
        for (const QByteArray& entry : *environment) {
            if (entry.startsWith(prefix))
                return entry.constData() + prefix.size();
        }
        return nullptr;
    };
    return QByteArray::fromStdString(InstanceFolder::wouldUse(variable));
}

} // namespace

StartsUnderWay::StartsUnderWay(QByteArray folder, QList<qint64> notStarts,
                               std::function<bool(qint64)> reached)
    : m_notStarts(std::move(notStarts)), m_reached(std::move(reached)),
      m_folder(std::move(folder)) {}

bool StartsUnderWay::any(Look look) {
    ProcessList& list = ProcessList::instance();
    const qint64 self = QCoreApplication::applicationPid();
    if (!m_known) {
        m_known = true;
        m_self = list.details(self);
    }
    // Without its own details this process cannot tell a start of its own
    // program from any other process.
    if (!m_self || m_folder.isEmpty())
        return false;

    // The program's recent walk, never older than half a second, shared
    // with the running tests of the catalogue and the batch: with
    // thousands of processes a walk costs more than the whole rest of a
    // short run. A start that came up since is seen by the next walk, or
    // at once by a look made now. Each start seen is looked at anew
    // (whether it still runs, whether it has reached the instance) at
    // every call.
    const RecentProcesses::Walk walk =
        look == Look::Now ? RecentProcesses::withEveryStart() : RecentProcesses::get();
    const QList<RunningProcess>& running = *walk;
    QString executable;
    for (const RunningProcess& process : running) {
        if (process.pid == self)
            executable = process.executable;
    }
    if (executable.isEmpty())
        return false;
    for (const RunningProcess& process : running) {
        // Only a process that runs the same path is looked at closely: the
        // walk is cheap, a closer look at each of thousands of processes is
        // not. (A start through a hard link of another name is missed; it
        // would launch its documents on its own, as before.)
        if (process.pid == self || process.executable != executable ||
            m_notStarts.contains(process.pid) || (m_reached && m_reached(process.pid)))
            continue;
        const std::optional<ProcessDetails> other = list.details(process.pid);
        if (other && !other->stopped && other->user == m_self->user &&
            other->device == m_self->device && other->inode == m_self->inode &&
            folderOf(list, process.pid) == m_folder)
            return true;
    }
    return false;
}

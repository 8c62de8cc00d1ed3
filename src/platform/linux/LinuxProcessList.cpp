#include "platform/ProcessList.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <memory>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

#include "outside/FileOpenWatch.h"
#include "outside/ProcessTable.h"

namespace {

// System calls without a C library wrapper on every system we build for.
int openProcess(pid_t pid) {
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0u));
}

bool signalProcess(int process, int signal) {
    return ::syscall(SYS_pidfd_send_signal, process, signal, nullptr, 0u) == 0;
}

bool validPid(qint64 pid) {
    return pid > 0 && pid <= INT_MAX;
}

// The process table of /proc, in the program's own types.
class ProcProcessList final : public ProcessList {
public:
    QList<RunningProcess> processes() override { return fromWalk(ProcessTable::walk()); }

    bool runs(qint64 pid, const ProgramFile& program) override {
        return validPid(pid) && program.isRunBy(static_cast<pid_t>(pid));
    }

    std::optional<ProcessDetails> details(qint64 pid) override {
        if (!validPid(pid))
            return std::nullopt;
        const std::optional<ProcessTable::Details> found =
            ProcessTable::details(static_cast<pid_t>(pid));
        const long long now = ProcessTable::nowMs();
        if (!found || now < 0)
            return std::nullopt;
        ProcessDetails result;
        result.user = found->user;
        result.device = found->device;
        result.inode = found->inode;
        result.runningMs = std::max<qint64>(0, now - found->startedMs);
        result.stopped = found->stopped();
        return result;
    }

    std::optional<QList<QByteArray>> environment(qint64 pid) override {
        if (!validPid(pid))
            return std::nullopt;
        const std::optional<std::vector<std::string>> entries =
            ProcessTable::environment(static_cast<pid_t>(pid));
        if (!entries)
            return std::nullopt;
        QList<QByteArray> result;
        result.reserve(qsizetype(entries->size()));
        for (const std::string& entry : *entries)
            result.append(QByteArray::fromStdString(entry));
        return result;
    }

    bool requestQuit(qint64 pid, const QString& file) override {
        if (!validPid(pid))
            return false;
        // The descriptor holds on to this very process: should it end and
        // its id be reused after the check, the signal goes nowhere.
        const int process = openProcess(static_cast<pid_t>(pid));
        if (process < 0) {
            if (errno != ENOSYS)
                return false;
            return runsFile(pid, file) && ::kill(static_cast<pid_t>(pid), SIGTERM) == 0;
        }
        const bool sent = runsFile(pid, file) && signalProcess(process, SIGTERM);
        ::close(process);
        return sent;
    }

    bool watchOwnStarts() override {
        // Running the program opens its file, so a watch on it notes each
        // new start.
        if (!m_ownStarts)
            m_ownStarts = std::make_unique<FileOpenWatch>("/proc/self/exe");
        return m_ownStarts->restart();
    }

    bool ownStartSinceWatch() override { return !m_ownStarts || m_ownStarts->opened(); }

    void endOwnStartWatch() override {
        if (m_ownStarts)
            m_ownStarts->stop();
    }

private:
    // The watch on starts of the program, from the first walk that asks
    // for it on; without it every look counts a start.
    std::unique_ptr<FileOpenWatch> m_ownStarts;
};

} // namespace

template <> ProcessList& Seam<ProcessList>::defaultInstance() {
    static ProcProcessList instance;
    return instance;
}

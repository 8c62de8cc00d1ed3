#include "platform/ProcessList.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// A /proc entry that names a process: digits only.
bool isProcessEntry(const char* name) {
    if (*name == '\0')
        return false;
    for (const char* c = name; *c; ++c) {
        if (*c < '0' || *c > '9')
            return false;
    }
    return true;
}

// System calls without a C library wrapper on every system we build for.
int openProcess(pid_t pid) {
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0u));
}

bool signalProcess(int process, int signal) {
    return ::syscall(SYS_pidfd_send_signal, process, signal, nullptr, 0u) == 0;
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Reads /proc: the executable of each process is the target of its exe
// link. One listing of /proc and one readlink per process, nothing else:
// this runs with thousands of processes.
class ProcProcessList final : public ProcessList {
public:
    QList<RunningProcess> processes() override {
        QList<RunningProcess> result;
        DIR* proc = ::opendir("/proc");
        if (!proc)
            return result;
        result.reserve(1024);
        const int procFd = ::dirfd(proc);
        char link[NAME_MAX + 8];
        char target[PATH_MAX];
        while (const dirent* entry = ::readdir(proc)) {
            if (entry->d_type != DT_DIR && entry->d_type != DT_UNKNOWN)
                continue;
            if (!isProcessEntry(entry->d_name))
                continue;
            if (std::snprintf(link, sizeof link, "%s/exe", entry->d_name) >=
                static_cast<int>(sizeof link))
                continue;
            const ssize_t length = ::readlinkat(procFd, link, target, sizeof target);
            if (length <= 0 || length >= static_cast<ssize_t>(sizeof target))
                continue; // gone, a kernel thread, or not ours to read
            result.append({std::strtoll(entry->d_name, nullptr, 10),
                           QFile::decodeName(QByteArray(target, length))});
        }
        ::closedir(proc);
        return result;
    }

    bool runsFile(qint64 pid, const QString& file) override {
        if (pid <= 0 || file.isEmpty())
            return false;
        struct stat running = {};
        struct stat wanted = {};
        const QByteArray exe = "/proc/" + QByteArray::number(pid) + "/exe";
        return ::stat(exe.constData(), &running) == 0 &&
               ::stat(QFile::encodeName(file).constData(), &wanted) == 0 &&
               S_ISREG(wanted.st_mode) && sameFile(running, wanted);
    }

    bool requestQuit(qint64 pid, const QString& file) override {
        if (pid <= 0 || pid > INT_MAX)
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
};

} // namespace

template <> ProcessList& Seam<ProcessList>::defaultInstance() {
    static ProcProcessList instance;
    return instance;
}

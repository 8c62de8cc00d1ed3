#include "platform/ProcessList.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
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

// When the process started, in clock ticks since boot: the 22nd field of its
// stat line, counted after the name in parentheses (which may itself hold
// blanks and parentheses); -1 when it cannot be read. state receives the
// state letter (field 3).
long long startTicks(const QByteArray& folder, char& state) {
    const int fd = ::open((folder + "/stat").constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    char line[4096];
    const ssize_t length = ::read(fd, line, sizeof line - 1);
    ::close(fd);
    if (length <= 0)
        return -1;
    line[length] = '\0';
    const char* field = std::strrchr(line, ')');
    if (!field || field[1] != ' ')
        return -1;
    state = field[2];
    // After the name come the state (field 3) and then the numbers.
    for (int number = 2; number < 22; ++number) {
        field = std::strchr(field + 1, ' ');
        if (!field)
            return -1;
    }
    char* end = nullptr;
    const long long ticks = std::strtoll(field + 1, &end, 10);
    return end == field + 1 ? -1 : ticks;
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

    std::optional<ProcessDetails> details(qint64 pid) override {
        if (pid <= 0)
            return std::nullopt;
        const QByteArray folder = "/proc/" + QByteArray::number(pid);
        struct stat owner = {};
        struct stat exe = {};
        if (::stat(folder.constData(), &owner) != 0 ||
            ::stat((folder + "/exe").constData(), &exe) != 0)
            return std::nullopt;
        // Start times count from boot, suspended time included.
        char state = '?';
        const long long started = startTicks(folder, state);
        const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
        timespec now = {};
        if (started < 0 || ticksPerSecond <= 0 || ::clock_gettime(CLOCK_BOOTTIME, &now) != 0)
            return std::nullopt;
        const qint64 nowMs = qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
        ProcessDetails result;
        result.user = owner.st_uid;
        result.device = exe.st_dev;
        result.inode = exe.st_ino;
        result.runningMs = std::max<qint64>(0, nowMs - started * 1000 / ticksPerSecond);
        result.stopped = state == 'T' || state == 't';
        return result;
    }

    std::optional<QList<QByteArray>> environment(qint64 pid) override {
        if (pid <= 0)
            return std::nullopt;
        const QByteArray file = "/proc/" + QByteArray::number(pid) + "/environ";
        const int fd = ::open(file.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return std::nullopt;
        QByteArray block;
        char buffer[16384];
        ssize_t length = 0;
        while ((length = ::read(fd, buffer, sizeof buffer)) > 0)
            block.append(buffer, length);
        ::close(fd);
        if (length < 0)
            return std::nullopt;
        QList<QByteArray> entries = block.split('\0');
        entries.removeAll(QByteArray());
        return entries;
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

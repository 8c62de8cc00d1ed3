// Preloaded into the program by tests: pauses it the first time it opens a
// file whose path ends in one of the given names, just before the open, so
// that the test acts while the program is in the middle of that file and
// no clock decides where the program is.
//   TAVI_TEST_STOP_AT_OPEN  names separated by ":"; at each the process
//       stops itself (SIGSTOP). The test sees the stop in the process's
//       state and lets it go on (SIGCONT).
//   TAVI_TEST_HOLD_AT_OPEN  one name; there the opening thread waits,
//       running as a slow disk would keep it (neither stopped nor traced),
//       until the file named by TAVI_TEST_HOLD_RELEASE exists. It creates
//       the file named by TAVI_TEST_HOLD_SIGNAL first, so the test knows.
// The variables (and LD_PRELOAD) are taken out of the environment at once:
// the programs this one starts are not paused.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>
#include <vector>

#include "PreloadSupport.h"

namespace {

using PreloadSupport::next;
using PreloadSupport::taken;

struct Pauses {
    std::vector<std::string> stops; // emptied as each is reached
    std::string hold;
    std::string holdSignal;
    std::string holdRelease;
    std::mutex lock;
};

Pauses& pauses() {
    static Pauses instance;
    return instance;
}

bool endsWith(const char* path, const std::string& name) {
    const size_t length = std::strlen(path);
    return !name.empty() && length >= name.size() &&
           std::strcmp(path + length - name.size(), name.c_str()) == 0;
}

__attribute__((constructor)) void takeSettings() {
    Pauses& p = pauses();
    const std::string stops = taken("TAVI_TEST_STOP_AT_OPEN");
    for (size_t from = 0; from < stops.size();) {
        const size_t end = std::min(stops.find(':', from), stops.size());
        if (end > from)
            p.stops.push_back(stops.substr(from, end - from));
        from = end + 1;
    }
    p.hold = taken("TAVI_TEST_HOLD_AT_OPEN");
    p.holdSignal = taken("TAVI_TEST_HOLD_SIGNAL");
    p.holdRelease = taken("TAVI_TEST_HOLD_RELEASE");
    ::unsetenv("LD_PRELOAD");
}

void holdUntilReleased(const Pauses& p) {
    static const auto realOpen = next<int (*)(const char*, int, ...)>("open");
    const int fd = realOpen(p.holdSignal.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0)
        ::close(fd);
    struct stat info {};
    const timespec pause{0, 5 * 1000 * 1000};
    while (::stat(p.holdRelease.c_str(), &info) != 0)
        ::nanosleep(&pause, nullptr);
}

void pauseAt(const char* path) {
    if (!path)
        return;
    Pauses& p = pauses();
    bool stop = false;
    bool hold = false;
    {
        const std::lock_guard<std::mutex> guard(p.lock);
        for (auto it = p.stops.begin(); it != p.stops.end(); ++it) {
            if (endsWith(path, *it)) {
                p.stops.erase(it);
                stop = true;
                break;
            }
        }
        if (endsWith(path, p.hold)) {
            p.hold.clear();
            hold = true;
        }
    }
    if (stop)
        ::raise(SIGSTOP);
    if (hold)
        holdUntilReleased(p);
}

mode_t modeOf(int flags, va_list arguments) {
    return (flags & (O_CREAT | O_TMPFILE)) ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
}

} // namespace

extern "C" {

int open(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    pauseAt(path);
    static const auto real = next<int (*)(const char*, int, ...)>("open");
    return real(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    pauseAt(path);
    static const auto real = next<int (*)(const char*, int, ...)>("open64");
    return real(path, flags, mode);
}

int openat(int folder, const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    pauseAt(path);
    static const auto real = next<int (*)(int, const char*, int, ...)>("openat");
    return real(folder, path, flags, mode);
}

int openat64(int folder, const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    pauseAt(path);
    static const auto real = next<int (*)(int, const char*, int, ...)>("openat64");
    return real(folder, path, flags, mode);
}

} // extern "C"

// Preloaded into the program by tests: stops the process (SIGSTOP) the first
// time it opens a file whose path ends in the name given by
// TAVI_TEST_STOP_AT_OPEN, just before the open. The test sees the stop in
// the process's state, does what must happen while the program is in the
// middle of that file, and lets it go on (SIGCONT): no clock decides where
// the program is.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>

#include <atomic>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace {

std::atomic<bool> g_stopped{false};

void stopAt(const char* path) {
    const char* name = std::getenv("TAVI_TEST_STOP_AT_OPEN");
    if (!name || !*name || !path)
        return;
    const size_t length = std::strlen(path);
    const size_t nameLength = std::strlen(name);
    if (length < nameLength || std::strcmp(path + length - nameLength, name) != 0)
        return;
    if (!g_stopped.exchange(true))
        ::raise(SIGSTOP);
}

mode_t modeOf(int flags, va_list arguments) {
    return (flags & (O_CREAT | O_TMPFILE)) ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
}

template <class Function> Function next(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

int open(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    stopAt(path);
    static const auto real = next<int (*)(const char*, int, ...)>("open");
    return real(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    stopAt(path);
    static const auto real = next<int (*)(const char*, int, ...)>("open64");
    return real(path, flags, mode);
}

int openat(int folder, const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    stopAt(path);
    static const auto real = next<int (*)(int, const char*, int, ...)>("openat");
    return real(folder, path, flags, mode);
}

int openat64(int folder, const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    stopAt(path);
    static const auto real = next<int (*)(int, const char*, int, ...)>("openat64");
    return real(folder, path, flags, mode);
}

} // extern "C"

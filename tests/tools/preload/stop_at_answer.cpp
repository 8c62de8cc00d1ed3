// Preloaded into the real program (LD_PRELOAD), stops the process (as
// SIGSTOP or Ctrl-Z would) the first time it is about to send the bytes
// named by TAVI_TEST_STOP_AT_ANSWER on a socket: the instance held between
// two steps of a hand-off. The test lets it go on (SIGCONT) or kills it.
// The programs it starts are not stopped.
#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/types.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string& answer() {
    static std::string bytes;
    return bytes;
}

__attribute__((constructor)) void takeSettings() {
    const char* bytes = std::getenv("TAVI_TEST_STOP_AT_ANSWER");
    answer() = bytes ? bytes : "";
    ::unsetenv("TAVI_TEST_STOP_AT_ANSWER");
    ::unsetenv("LD_PRELOAD");
}

} // namespace

extern "C" ssize_t send(int descriptor, const void* buffer, size_t length, int flags) {
    using Send = ssize_t (*)(int, const void*, size_t, int);
    static const auto real = reinterpret_cast<Send>(::dlsym(RTLD_NEXT, "send"));
    static std::atomic<bool> stopped{false};
    const std::string& bytes = answer();
    if (!bytes.empty() && length == bytes.size() &&
        std::memcmp(buffer, bytes.data(), length) == 0 && !stopped.exchange(true))
        ::raise(SIGSTOP);
    return real(descriptor, buffer, length, flags);
}

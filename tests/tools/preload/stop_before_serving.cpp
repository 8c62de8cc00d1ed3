// Preloaded into the real program (LD_PRELOAD), stops the process (as
// SIGSTOP or Ctrl-Z would) at its first listen(): after it has taken the
// instance lock and before it serves the instance socket. The test lets it
// go on (SIGCONT) or kills it.
#include <dlfcn.h>

#include <atomic>
#include <csignal>

extern "C" int listen(int descriptor, int backlog) {
    using Listen = int (*)(int, int);
    static const auto real = reinterpret_cast<Listen>(::dlsym(RTLD_NEXT, "listen"));
    static std::atomic<bool> stopped{false};
    if (!stopped.exchange(true))
        ::raise(SIGSTOP);
    return real(descriptor, backlog);
}

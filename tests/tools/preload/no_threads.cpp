// Preloaded into the real program (LD_PRELOAD), refuses every new thread
// (EAGAIN), as a machine at its limit of threads or processes would.
// The programs it starts are not limited.
#include <pthread.h>

#include <cerrno>
#include <cstdlib>

namespace {

__attribute__((constructor)) void takeSettings() {
    ::unsetenv("LD_PRELOAD");
}

} // namespace

extern "C" int pthread_create(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*) {
    return EAGAIN;
}

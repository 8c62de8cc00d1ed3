// Preloaded into the real program (LD_PRELOAD), refuses every thread the
// program starts itself (EAGAIN), as a machine at its limit of threads or
// processes would. Threads that Qt starts for its own work are let be:
// Qt's painting hands parts of a large fill to a thread pool and waits for
// them without end, so at a real limit the toolkit itself would hang, which
// is no behaviour of the program's to test. The program's own threads are
// std::threads, so they are told apart by the library that asks.
// The programs it starts are not limited.
#include <dlfcn.h>
#include <pthread.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

__attribute__((constructor)) void takeSettings() {
    ::unsetenv("LD_PRELOAD");
}

using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

bool askedByTheStandardLibrary(const void* caller) {
    Dl_info info{};
    return ::dladdr(caller, &info) != 0 && info.dli_fname &&
           std::strstr(info.dli_fname, "libstdc++") != nullptr;
}

} // namespace

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes,
                              void* (*routine)(void*), void* argument) {
    if (askedByTheStandardLibrary(__builtin_return_address(0)))
        return EAGAIN;
    static const auto create = reinterpret_cast<Create>(::dlsym(RTLD_NEXT, "pthread_create"));
    return create ? create(thread, attributes, routine, argument) : EAGAIN;
}

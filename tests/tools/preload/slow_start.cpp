// Preloaded into the real program (LD_PRELOAD), holds it before main for
// the milliseconds named by TAVI_TEST_SLOW_START_MS, as a dynamic loader
// would on a machine under heavy load. The programs it starts are not held.
#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

__attribute__((constructor)) void holdBeforeMain() {
    const char* value = std::getenv("TAVI_TEST_SLOW_START_MS");
    if (!value)
        return;
    const long ms = std::strtol(value, nullptr, 10);
    ::unsetenv("TAVI_TEST_SLOW_START_MS");
    ::unsetenv("LD_PRELOAD");
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace

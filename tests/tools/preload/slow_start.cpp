// Preloaded into the real program (LD_PRELOAD), holds it before main as a
// dynamic loader would on a machine under heavy load: for the milliseconds
// named by TAVI_TEST_SLOW_START_MS, or until the file named by
// TAVI_TEST_START_HELD_UNTIL exists. The process runs meanwhile (it is
// neither stopped nor traced). The programs it starts are not held.
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

__attribute__((constructor)) void holdBeforeMain() {
    const char* ms = std::getenv("TAVI_TEST_SLOW_START_MS");
    const char* until = std::getenv("TAVI_TEST_START_HELD_UNTIL");
    const long wait = ms ? std::strtol(ms, nullptr, 10) : 0;
    const std::string release = until ? until : "";
    ::unsetenv("TAVI_TEST_SLOW_START_MS");
    ::unsetenv("TAVI_TEST_START_HELD_UNTIL");
    ::unsetenv("LD_PRELOAD");
    std::this_thread::sleep_for(std::chrono::milliseconds(wait));
    struct stat info {};
    while (!release.empty() && ::stat(release.c_str(), &info) != 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

} // namespace

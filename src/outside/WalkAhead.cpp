/*
 * Runs the process walk on a thread of its own, timed by the monotonic clock, with the program's
 * file watched from before the walk begins. finish joins the thread and hands over what the walk
 * found; the destructor joins it if finish never did.
 */
#include "outside/WalkAhead.h"

#include <ctime>
#include <system_error>

namespace {

long long monotonicUs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    // Truncates to whole microseconds: 2 s and 1,500,999 ns give 2,001,500.
    return static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

} // namespace

std::unique_ptr<WalkAhead> WalkAhead::begin(const char* program) {
    std::unique_ptr<WalkAhead> ahead(new WalkAhead);
    // Running a program opens its file: the watch notes each start from
    // here on, and the walk begins after it.
    if (program)
        ahead->m_watch = std::make_unique<FileOpenWatch>(program);
    ahead->m_beganUs = monotonicUs();
    try {
        // The thread writes through a plain pointer; the destructor joins it, so the object
        // outlives it.
        ahead->m_thread =
            std::thread([walk = ahead.get()] { walk->m_processes = ProcessTable::walk(); });
    } catch (const std::system_error&) {
        return nullptr;
    }
    return ahead;
}

WalkAhead::~WalkAhead() {
    if (m_thread.joinable())
        m_thread.join();
}

long long WalkAhead::ageUs() const {
    return monotonicUs() - m_beganUs;
}

bool WalkAhead::startSinceBegun() {
    if (m_watch) {
        // Starts true, so with no watch the answer is "cannot be told"; later calls repeat the
        // stored answer.
        m_startSinceBegun = m_watch->opened();
        m_watch->stop();
        m_watch.reset();
    }
    return m_startSinceBegun;
}

std::vector<ProcessTable::Entry> WalkAhead::finish() {
    if (m_thread.joinable())
        m_thread.join();
    return std::move(m_processes);
}

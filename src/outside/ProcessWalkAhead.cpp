#include "outside/ProcessWalkAhead.h"

#include <ctime>
#include <system_error>

namespace {

long long monotonicUs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

} // namespace

ProcessWalkAhead::ProcessWalkAhead(bool watchOwnStarts) {
    if (watchOwnStarts)
        m_watch = std::make_unique<FileOpenWatch>("/proc/self/exe");
    m_beganUs = monotonicUs();
    try {
        m_walk = std::async(std::launch::async, [] { return ProcessTable::walk(); });
    } catch (const std::system_error&) {
        // No thread to spare: the walk is made when it is taken, and counts
        // as begun here.
        m_walk = std::async(std::launch::deferred, [] { return ProcessTable::walk(); });
    }
}

std::vector<ProcessTable::Entry> ProcessWalkAhead::take() {
    if (m_taken || !m_walk.valid())
        return {};
    m_taken = true;
    return m_walk.get();
}

long long ProcessWalkAhead::ageUs() const {
    return monotonicUs() - m_beganUs;
}

std::unique_ptr<FileOpenWatch> ProcessWalkAhead::takeWatch() {
    return std::move(m_watch);
}

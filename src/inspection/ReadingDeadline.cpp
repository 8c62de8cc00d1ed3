/*
 * Keeps a per-thread chain of reading deadlines: construction links to the innermost one and takes
 * its place, and destruction restores that outer one, so deadlines must end in reverse order of
 * making. Once a read is refused, m_reached stays set and every later beforeRead throws again.
 */
#include "inspection/ReadingDeadline.h"

#include <algorithm>

#include "inspection/FileInfo.h"
#include "outside/EndRequest.h"
#include "platform/Clock.h"
#include "settings/Preferences.h"

thread_local ReadingDeadline* ReadingDeadline::t_innermost = nullptr;

namespace {

double micros() {
    return static_cast<double>(Clock::instance().microseconds());
}

} // namespace

ReadingDeadline::ReadingDeadline(double start, bool useTimeLimit)
    : m_start(start), m_useTimeLimit(useTimeLimit), m_outer(t_innermost) {
    t_innermost = this;
}

ReadingDeadline::~ReadingDeadline() {
    t_innermost = m_outer;
}

bool ReadingDeadline::timeIsUp(double start, bool useTimeLimit) {
    return useTimeLimit &&
           (micros() - start) / 1'000'000.0 > static_cast<double>(Preferences::pTimeLimit);
}

void ReadingDeadline::refuse() {
    m_reached = true;
    throw Reached{};
}

void ReadingDeadline::beforeRead(bool between) {
    if (m_reached || EndRequest::asked())
        refuse();
    if (between && timeIsUp(m_start, m_useTimeLimit))
        refuse();
}

std::chrono::steady_clock::time_point ReadingDeadline::toolkitDeadline() const {
    const auto now = std::chrono::steady_clock::now();
    if (!m_useTimeLimit)
        return now + FileInfo::kToolkitWithoutTimeLimit;
    // A limit from the settings file may be anything: a day at most.
    constexpr double kLongest = 24.0 * 3600 * 1'000'000;
    // Time left is start plus limit minus now, clamped: a reading started at 5,000,000
    // microseconds with a 30 s limit has 15 s left at 20,000,000 microseconds, and an overrun
    // gives zero.
    const double left =
        std::clamp(m_start + static_cast<double>(Preferences::pTimeLimit) * 1'000'000.0 - micros(),
                   0.0, kLongest);
    return now + std::chrono::microseconds(static_cast<long long>(left));
}

ReadingDeadline* ReadingDeadline::current() {
    return t_innermost;
}

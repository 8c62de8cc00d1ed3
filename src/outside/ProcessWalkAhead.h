#pragma once

#include <future>
#include <memory>
#include <vector>

#include "outside/FileOpenWatch.h"
#include "outside/ProcessTable.h"

// A walk of the process list begun ahead of the question it answers, on a
// thread of its own: the program asks which versions run soon after it
// starts, and with thousands of processes the walk takes about as long as
// loading the application, which it runs beside. An instance also watches
// its own program file from before the walk on, so that a start of the
// program that the walk came too early to see is still noted.
class ProcessWalkAhead {
public:
    explicit ProcessWalkAhead(bool watchOwnStarts);
    ProcessWalkAhead(const ProcessWalkAhead&) = delete;
    ProcessWalkAhead& operator=(const ProcessWalkAhead&) = delete;

    // The processes the walk found, once it has ended; empty at a second
    // call.
    std::vector<ProcessTable::Entry> take();

    // Microseconds since the walk began, on the monotonic clock.
    long long ageUs() const;

    // The watch on this program's file, begun before the walk; null when
    // none was asked for or it was taken already.
    std::unique_ptr<FileOpenWatch> takeWatch();

private:
    std::unique_ptr<FileOpenWatch> m_watch;
    long long m_beganUs = 0;
    // A walk still running when the object goes is waited for then.
    std::future<std::vector<ProcessTable::Entry>> m_walk;
    bool m_taken = false;
};

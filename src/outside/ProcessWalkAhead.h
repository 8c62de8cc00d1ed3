#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "outside/FileOpenWatch.h"
#include "outside/ProcessTable.h"

// A walk of the process list begun ahead of the question it answers, in a
// helper process: the program asks which versions run soon after it
// starts, and with thousands of processes the walk takes about as long as
// loading the application, which it runs beside. An instance also watches
// its own program file from before the walk on, so that a start of the
// program that the walk came too early to see is still noted.
class ProcessWalkAhead {
public:
    explicit ProcessWalkAhead(bool watchOwnStarts);
    ~ProcessWalkAhead();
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
    // Reads what the helper wrote (once the walk is taken; otherwise it is
    // told nobody listens) and collects it; nothing unless it wrote all.
    std::optional<std::string> finishHelper();

    std::unique_ptr<FileOpenWatch> m_watch;
    long long m_beganUs = 0;
    pid_t m_helper = -1;
    int m_channel = -1;
    bool m_taken = false;
};

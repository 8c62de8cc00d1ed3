#pragma once

#include <memory>
#include <thread>
#include <vector>

#include "outside/FileOpenWatch.h"
#include "outside/ProcessTable.h"

// A walk of the process list begun by the front door, on a thread of its
// own, while the application loads: with thousands of processes the walk
// costs tens of milliseconds, and loading the application takes longer, so
// the first question of which programs run is answered without a wait.
// Standard library and POSIX only.
class WalkAhead {
public:
    // Begins the walk. program: the file of which starts are watched for,
    // from just before the walk begins, so that a start the walk may have
    // come too early to see is known (this program's own, when later starts
    // hand over to this one); null for none. Nothing when no thread can be
    // had: the application then walks when it first asks.
    static std::unique_ptr<WalkAhead> begin(const char* program);

    // Waits for the walk, if it is still under way.
    ~WalkAhead();
    WalkAhead(const WalkAhead&) = delete;
    WalkAhead& operator=(const WalkAhead&) = delete;

    // Microseconds since the walk began.
    long long ageUs() const;

    // True when the program's file may have been opened (a start of it
    // executed) since the walk began, or that cannot be told. Ends the
    // watch: later calls give the same answer.
    bool startSinceBegun();

    // The processes the walk found, once it is over: it always ends, since
    // each look at a process is a system call that waits for nothing.
    // Called once.
    std::vector<ProcessTable::Entry> finish();

private:
    WalkAhead() = default;

    long long m_beganUs = 0;
    std::unique_ptr<FileOpenWatch> m_watch;
    bool m_startSinceBegun = true;
    std::vector<ProcessTable::Entry> m_processes;
    std::thread m_thread;
};

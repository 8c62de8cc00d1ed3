#pragma once

#include <cstddef>

class WalkAhead;

// What the front door hands the application it loads once this start is
// to run documents itself: the module's one entry point, and what the door
// already holds. Plain C, so that the door finds the entry by its name.
extern "C" {

struct TaviDoorState {
    // The application runs as the instance (it holds the lock and serves)
    // or alone (nobody can hand over to it).
    bool primary;
    // The open file of the instance lock, held; -1 when running alone. The
    // application is its one owner.
    int lockDescriptor;
    // The private folder of the lock and the socket; empty when none.
    const char* folder;
    // Why it runs alone.
    const char* error;
    // The documents it runs itself: absolute paths, as bytes.
    const char* const* documents;
    std::size_t documentCount;
    // The processes seen holding the lock before this start took it.
    const int* formerHolders;
    std::size_t formerHolderCount;
    // The walk of the process list begun while the application loaded;
    // null when none. The application owns it.
    WalkAhead* walkAhead;
};

// Runs the application; returns the program's exit code.
int tavi_application_main(int argc, char** argv, const TaviDoorState* door);
using TaviApplicationMain = int (*)(int argc, char** argv, const TaviDoorState* door);

} // extern "C"

// The entry point's name, as the door looks it up.
#define TAVI_APPLICATION_ENTRY "tavi_application_main"

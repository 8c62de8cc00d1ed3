#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "door/InstanceLock.h"

// Who runs the documents, settled before anything of the application is
// loaded: the first start takes the instance lock in the user's private
// folder and keeps it for its whole life; it is the instance, and serves a
// local socket there. A later start that finds the lock taken hands its
// documents over through the socket and ends, within milliseconds of its
// start. Standard library and POSIX only.
//
// A request joins the instance's run only once both sides know it was
// handed over (see HandOffMessage). An instance that says it is too late
// has begun its final launches: the later start then waits for it to end
// and tries again, so that it becomes the next instance or hands over to
// whichever start did, and late starts regroup into one batch. Whatever
// cannot be handed over (the instance is stopped or stuck) the later start
// runs itself.
//
// Documents pass only between processes of one user: a lock file or socket
// that another user made in the folder (it was open to others) is never
// used, and a start that finds one runs its documents itself at once.
class FrontDoor {
public:
    enum class Outcome {
        Primary,   // this process holds the lock: it serves, then runs
        Alone,     // it runs without serving (no private folder, or the
                   // instance is stopped or stuck)
        HandedOff, // the running instance took every document
    };

    struct Result {
        Outcome outcome = Outcome::Alone;
        // The lock, held when the outcome is Primary.
        InstanceLock lock{std::string()};
        // The documents this process must run itself.
        std::vector<std::string> left;
        // The processes that held the lock while this start tried to take
        // it: for the instance these are runs that have ended or are ending.
        std::vector<pid_t> formerHolders;
        // Why the outcome is Alone.
        std::string error;
    };

    // Takes the lock in folder, or hands the documents (absolute paths, as
    // bytes) over to the instance that holds it.
    static Result start(const std::string& folder, const std::vector<std::string>& documents);

    // Stopped (Ctrl-Z, SIGSTOP) or held by a debugger: it does nothing until
    // someone else lets it go on, so nobody waits for it.
    static bool isStopped(pid_t pid);
};

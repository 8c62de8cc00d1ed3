/*
 * Holds one set of three termination signals for three uses. hold blocks them, endIfHeldBack
 * unblocks them when one is already pending so its default action ends the process, and letIn
 * builds a wait mask with them open.
 */
#include "door/HeldSignals.h"

#include <pthread.h>

#include <initializer_list>

namespace HeldSignals {

sigset_t set() {
    sigset_t signals;
    sigemptyset(&signals);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&signals, signal);
    return signals;
}

void hold() {
    const sigset_t signals = set();
    ::pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

void endIfHeldBack() {
    sigset_t pending;
    if (::sigpending(&pending) != 0)
        return;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        if (sigismember(&pending, signal)) {
            const sigset_t signals = set();
            ::pthread_sigmask(SIG_UNBLOCK, &signals, nullptr); // the default action ends it
            return;
        }
    }
}

sigset_t letIn() {
    sigset_t mask;
    ::pthread_sigmask(SIG_SETMASK, nullptr, &mask);
    // Starting from the current mask keeps every other blocked signal blocked.
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        sigdelset(&mask, signal);
    return mask;
}

} // namespace HeldSignals

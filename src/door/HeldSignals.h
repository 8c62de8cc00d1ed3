#pragma once

#include <csignal>

// The termination signals (SIGTERM, SIGINT, SIGHUP) held back from the
// first moment of a start, rather than left to their default action, which
// would end a start that has already taken the instance lock without its
// closing work. The application lets them in once its handler is in place.
// Standard library and POSIX only.
namespace HeldSignals {

// The three signals.
sigset_t set();

// Holds the three signals back (the first thing the program does). Threads
// started from here on inherit the hold, so the signals reach the main
// thread once it lets them in.
void hold();

// A start that is not (yet) the instance holds nothing that needs closing
// work: a signal held back while it tries to hand over ends it at once, by
// the signal's default action.
void endIfHeldBack();

// The signal mask for such a start's waits (ppoll): this thread's own,
// with the three signals let in, so that one sent meanwhile ends it.
sigset_t letIn();

} // namespace HeldSignals

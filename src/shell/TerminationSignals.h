#pragma once

// SIGTERM (logout, kill), SIGINT and SIGHUP end the program through its
// ordinary quit path, so that the closing work runs once (the settings are
// saved, the instance socket is removed). The handler itself only notes the
// signal; the quit happens on the main thread: at once when it waits in an
// event loop (idle, in a window or an alert), or between two documents of a
// run that is busy outside the event loop.
//
// Until the handler is in place the three signals are held back rather than
// left to their default action, which would end the process on the spot: a
// start that has already taken the instance lock would leave it, and its
// socket, behind without its closing work.
namespace TerminationSignals {

// Holds the three signals back (the first thing the program does). Threads
// started from here on inherit the hold, so the signals reach the main
// thread once it lets them in.
void hold();

// A start that is not (yet) the instance holds nothing that needs closing
// work: a signal held back while it tries to hand over ends it at once, by
// the signal's default action.
void endIfHeldBack();

// Catches the three signals (after the application object exists) and lets
// in any that arrived while they were held back.
void install();

// Quits when one of the signals has arrived; returns otherwise.
void honour();

} // namespace TerminationSignals

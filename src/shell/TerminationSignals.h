#pragma once

// SIGTERM (logout, kill), SIGINT and SIGHUP end the program through its
// ordinary quit path, so that the closing work runs once (the settings are
// saved, the instance socket is removed). The handler itself only notes the
// signal; the quit happens on the main thread: at once when it waits in an
// event loop (idle, in a window or an alert), or between two documents of a
// run that is busy outside the event loop.
//
// Until the handler is in place the three signals are held back (HeldSignals,
// the front door's first step) rather than left to their default action.
namespace TerminationSignals {

// Catches the three signals (after the application object exists) and lets
// in any that arrived while they were held back.
void install();

// Quits when one of the signals has arrived; returns otherwise.
void honour();

} // namespace TerminationSignals

#include "shell/TerminationSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <pthread.h>

#include "door/HeldSignals.h"
#include "outside/EndRequest.h"
#include "support/Globals.h"

namespace TerminationSignals {

namespace {

// Only what a signal handler may do: note the signal, which also wakes the
// event loop and any reading that waits.
void noteSignal(int) {
    EndRequest::note();
}

bool g_installed = false;

} // namespace

void install() {
    if (g_installed)
        return;
    g_installed = true;
    // Without the pipe a signal is still noted and honoured between two
    // documents; only an idle event loop would not hear of it.
    if (EndRequest::prepare()) {
        auto* notifier = new QSocketNotifier(EndRequest::descriptor(), QSocketNotifier::Read,
                                             QCoreApplication::instance());
        QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
            EndRequest::drain();
            honour();
        });
    }
    struct sigaction action {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
    // Processes started from here on (the launched applications) get the
    // signals as usual; one that arrived while held back is noted now.
    const sigset_t set = HeldSignals::set();
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

void honour() {
    if (EndRequest::asked())
        Globals::AppQuit();
}

} // namespace TerminationSignals

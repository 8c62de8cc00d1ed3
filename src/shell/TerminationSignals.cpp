#include "shell/TerminationSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include "door/HeldSignals.h"
#include "support/Globals.h"

namespace TerminationSignals {

namespace {

std::atomic<bool> g_received{false};
int g_wake[2] = {-1, -1};

// Only what a signal handler may do: note the signal and wake the event
// loop through a pipe.
void noteSignal(int) {
    const int saved = errno;
    g_received.store(true);
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_wake[1], &byte, 1);
    errno = saved;
}

} // namespace

void install() {
    if (g_wake[0] >= 0)
        return;
    // Without the pipe a signal is still noted and honoured between two
    // documents; only an idle event loop would not hear of it.
    if (::pipe2(g_wake, O_CLOEXEC | O_NONBLOCK) == 0) {
        auto* notifier =
            new QSocketNotifier(g_wake[0], QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
            char bytes[16];
            while (::read(g_wake[0], bytes, sizeof bytes) > 0) {
            }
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
    if (g_received.load())
        Globals::AppQuit();
}

} // namespace TerminationSignals

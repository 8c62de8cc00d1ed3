/*
 * The signal handler and waiting code share a flag and a self-pipe. note() sets the flag and
 * writes a byte, so a poll on descriptor() wakes; drain() empties the pipe but keeps the flag.
 */
#include "outside/EndRequest.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace EndRequest {

namespace {

std::atomic<bool> g_asked{false};
int g_pipe[2] = {-1, -1};

} // namespace

bool prepare() {
    if (g_pipe[0] >= 0)
        return true;
    return ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) == 0;
}

void note() {
    // errno is restored so that the handler's write leaves the interrupted code's errno as it was.
    const int saved = errno;
    g_asked.store(true);
    if (g_pipe[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    }
    errno = saved;
}

bool asked() {
    return g_asked.load();
}

int descriptor() {
    return g_pipe[0];
}

void drain() {
    if (g_pipe[0] < 0)
        return;
    char bytes[16];
    while (::read(g_pipe[0], bytes, sizeof bytes) > 0) {
    }
}

} // namespace EndRequest

#include "outside/XmpReaderProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

extern char** environ;

namespace {

using namespace XmpReaderMessages;
using Clock = std::chrono::steady_clock;

// The descriptor the helper reads its questions from.
constexpr int kHelperSocket = 3;

} // namespace

XmpReaderProcess::XmpReaderProcess(std::string program) : m_program(std::move(program)) {}

XmpReaderProcess::~XmpReaderProcess() {
    stop();
}

bool XmpReaderProcess::start() {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0)
        return false;
    // The helper's end must not already be its socket's number: a
    // duplication onto itself would keep it closed on exec.
    if (ends[1] == kHelperSocket) {
        const int moved = ::fcntl(ends[1], F_DUPFD_CLOEXEC, kHelperSocket + 1);
        ::close(ends[1]);
        ends[1] = moved;
    }
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawnattr_init(&attributes);
    ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_adddup2(&actions, ends[1], kHelperSocket);
    // It starts with every signal as a new program has it, whatever this
    // thread blocks or handles.
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    ::posix_spawnattr_setsigmask(&attributes, &none);
    ::posix_spawnattr_setsigdefault(&attributes, &all);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    std::vector<char*> argv{m_program.data(), nullptr};
    pid_t pid = -1;
    const int failed = ends[1] < 0 ? EBADF
                                   : ::posix_spawn(&pid, m_program.c_str(), &actions, &attributes,
                                                   argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    ::posix_spawnattr_destroy(&attributes);
    if (ends[1] >= 0)
        ::close(ends[1]);
    if (failed != 0) {
        ::close(ends[0]);
        return false;
    }
    m_pid = pid;
    m_socket = ends[0];
    return true;
}

void XmpReaderProcess::stop() {
    if (m_socket >= 0)
        ::close(m_socket);
    m_socket = -1;
    if (m_pid > 0) {
        // Closing its socket ends a helper that waits for questions; one
        // that does anything else has had its time.
        ::kill(m_pid, SIGKILL);
        while (::waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    m_pid = -1;
}

Answer XmpReaderProcess::ask(int document, const std::string& suffix, std::int64_t startBytes,
                             bool rescan, Deadline deadline) {
    const std::lock_guard<std::mutex> hold(m_lock);
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0)
        return {Outcome::RanOut, {}};
    if (m_socket < 0 && !start())
        return {Outcome::Failed, {}};

    Question question;
    question.milliseconds =
        static_cast<std::uint32_t>(std::min<long long>(left.count(), 24ll * 3600 * 1000));
    question.startBytes = startBytes;
    question.rescan = rescan;
    question.suffix = suffix;
    if (!sendQuestion(m_socket, question, document)) {
        // A helper that has gone: a new one for this document.
        stop();
        if (!start())
            return {Outcome::Failed, {}};
        if (!sendQuestion(m_socket, question, document)) {
            stop();
            return {Outcome::Failed, {}};
        }
    }

    const Deadline giveUp = deadline + kGrace;
    std::string message(kMostAnswerBytes + 1, '\0');
    for (;;) {
        const auto wait =
            std::chrono::duration_cast<std::chrono::milliseconds>(giveUp - Clock::now()).count();
        if (wait <= 0)
            break;
        pollfd ready{m_socket, POLLIN, 0};
        const int n = ::poll(&ready, 1, static_cast<int>(std::min<long long>(wait, 60'000)));
        if (n < 0 && errno != EINTR)
            break;
        if (n <= 0)
            continue;
        const ssize_t got = ::recv(m_socket, message.data(), message.size(), MSG_DONTWAIT);
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (got <= 0)
            break;
        if (const std::optional<Answer> answer =
                decodeAnswer(std::string_view(message.data(), static_cast<size_t>(got))))
            return *answer;
        break;
    }
    // No answer by the deadline (or not one whole): the helper has gone,
    // stopped or lost its way.
    stop();
    return {Outcome::RanOut, {}};
}

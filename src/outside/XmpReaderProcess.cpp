#include "outside/XmpReaderProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "outside/EndRequest.h"
#include "outside/RuntimeFolder.h"
#include "outside/XmpNameFolder.h"

extern char** environ;

namespace {

using namespace XmpReaderMessages;
using Clock = std::chrono::steady_clock;

// The helper's descriptors: the socket it reads its questions from, and
// the folder of its names.
constexpr int kHelperSocket = 3;
constexpr int kHelperFolder = 4;

int millisecondsUntil(Clock::time_point end) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
    return static_cast<int>(std::clamp<long long>(left.count(), 0, 60'000));
}

// Until the process (a child of this one, not yet reaped) has ended, or
// for at most within; without a process descriptor, not at all.
void waitForEnd(pid_t pid, std::chrono::milliseconds within) {
    const int process = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (process < 0)
        return;
    const Clock::time_point end = Clock::now() + within;
    for (;;) {
        pollfd ended{process, POLLIN, 0};
        const int n = ::poll(&ended, 1, millisecondsUntil(end));
        if (n > 0 || (n < 0 && errno != EINTR) || Clock::now() >= end)
            break;
    }
    ::close(process);
}

} // namespace

XmpReaderProcess::XmpReaderProcess(std::string program) : m_program(std::move(program)) {}

XmpReaderProcess::~XmpReaderProcess() {
    end();
}

bool XmpReaderProcess::start() {
    if (!m_folder)
        m_folder = std::make_unique<XmpNameFolder>(RuntimeFolder::temporaryFolder());
    if (!m_folder->valid())
        return false;
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0)
        return false;
    // What becomes the helper's descriptors is first moved above their
    // numbers: a duplication onto itself would stay closed on exec, and
    // one onto the other's number would take its place.
    const int socketEnd = ::fcntl(ends[1], F_DUPFD_CLOEXEC, kHelperFolder + 1);
    const int folderEnd = ::fcntl(m_folder->descriptor(), F_DUPFD_CLOEXEC, kHelperFolder + 1);
    ::close(ends[1]);
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawnattr_init(&attributes);
    ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_adddup2(&actions, socketEnd, kHelperSocket);
    // The same open folder: the helper shares the lock that keeps it from
    // being taken for a leftover.
    ::posix_spawn_file_actions_adddup2(&actions, folderEnd, kHelperFolder);
    // It starts with every signal as a new program has it, whatever this
    // thread blocks or handles.
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    ::posix_spawnattr_setsigmask(&attributes, &none);
    ::posix_spawnattr_setsigdefault(&attributes, &all);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    // Its parent, which it checks is still there once it would die with it.
    std::string parent = std::to_string(::getpid());
    std::vector<char*> argv{m_program.data(), parent.data(), nullptr};
    pid_t pid = -1;
    const int failed =
        socketEnd < 0 || folderEnd < 0
            ? EBADF
            : ::posix_spawn(&pid, m_program.c_str(), &actions, &attributes, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    ::posix_spawnattr_destroy(&attributes);
    for (const int moved : {socketEnd, folderEnd}) {
        if (moved >= 0)
            ::close(moved);
    }
    if (failed != 0) {
        ::close(ends[0]);
        return false;
    }
    m_pid = pid;
    m_socket = ends[0];
    m_answered = false;
    return true;
}

void XmpReaderProcess::stop() {
    if (m_socket >= 0)
        ::close(m_socket);
    m_socket = -1;
    if (m_pid > 0) {
        // Its socket closed, a helper that waits for questions ends, and
        // takes its children and their names with it; one that does
        // anything else has had its time.
        waitForEnd(m_pid, kEndWait);
        ::kill(m_pid, SIGKILL);
        while (::waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    m_pid = -1;
    // What a killed helper (or its children) left.
    if (m_folder)
        m_folder->clear();
}

void XmpReaderProcess::end() {
    const std::lock_guard<std::mutex> hold(m_lock);
    stop();
    m_folder.reset();
    m_out = Outcome::RanOut;
}

Answer XmpReaderProcess::outOfService(Outcome why) {
    stop();
    m_out = why;
    return {why, {}};
}

Answer XmpReaderProcess::ask(int document, const std::string& suffix, std::int64_t startBytes,
                             bool rescan, Deadline deadline) {
    const std::lock_guard<std::mutex> hold(m_lock);
    if (m_out)
        return {*m_out, {}};
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0 || EndRequest::asked())
        return {Outcome::RanOut, {}};
    if (m_socket < 0 && !start())
        return outOfService(Outcome::NotStarted);

    Question question;
    question.milliseconds =
        static_cast<std::uint32_t>(std::min<long long>(left.count(), 24ll * 3600 * 1000));
    question.startBytes = startBytes;
    question.rescan = rescan;
    question.suffix = suffix;
    if (!sendQuestion(m_socket, question, document)) {
        // A helper that has gone: a new one for this document, unless it
        // went before its first answer (it never worked).
        if (!m_answered)
            return outOfService(Outcome::NotStarted);
        stop();
        if (!start() || !sendQuestion(m_socket, question, document))
            return outOfService(Outcome::NotStarted);
    }
    return waitForAnswer(deadline + kGrace);
}

Answer XmpReaderProcess::waitForAnswer(Deadline giveUp) {
    std::string message(kMostAnswerBytes + 1, '\0');
    while (!EndRequest::asked() && Clock::now() < giveUp) {
        pollfd ready[2] = {{m_socket, POLLIN, 0}, {EndRequest::descriptor(), POLLIN, 0}};
        const int n = ::poll(ready, 2, millisecondsUntil(giveUp));
        if (n < 0 && errno != EINTR)
            break;
        if (n <= 0 || ready[0].revents == 0)
            continue;
        const ssize_t got = ::recv(m_socket, message.data(), message.size(), MSG_DONTWAIT);
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (got <= 0) {
            // Gone before its first answer, and not with the program's
            // end (a terminal's Ctrl-C reaches it too): it never worked.
            if (!m_answered && !EndRequest::asked())
                return outOfService(Outcome::NotStarted);
            break;
        }
        if (const std::optional<Answer> answer =
                decodeAnswer(std::string_view(message.data(), static_cast<size_t>(got)))) {
            m_answered = true;
            return *answer;
        }
        // Not a reader's answer: whatever answers there is no reader.
        return outOfService(Outcome::Nonsense);
    }
    // No answer by the deadline, or the program is ending: the helper has
    // gone, or stopped, or has had its time.
    stop();
    return {Outcome::RanOut, {}};
}

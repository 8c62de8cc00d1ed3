/*
 * Starts a file by fork and exec, with the child's standard input on a pipe whose write end the
 * parent keeps in m_input, so a reader of it sees no end of input until the destructor closes that
 * end. The constructor blocks on a second pipe until the child's copy of its write end is gone;
 * waitForEnd and ended report the end, and the destructor kills and collects what is still
 * uncollected.
 */
#include "mock/HeldProcess.h"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

HeldProcess::HeldProcess(const std::string& path, const std::string& folder) {
    int input[2];
    int done[2];
    if (::pipe2(input, O_CLOEXEC) != 0)
        return;
    m_input = input[1];
    if (::pipe2(done, O_CLOEXEC) != 0) {
        ::close(input[0]);
        return;
    }
    m_pid = ::fork();
    if (m_pid == 0) {
        ::dup2(input[0], STDIN_FILENO);
        if (::chdir(folder.c_str()) != 0)
            ::_exit(126);
        char* const argv[] = {const_cast<char*>(path.c_str()), nullptr};
        ::execv(path.c_str(), argv);
        ::_exit(127);
    }
    ::close(input[0]);
    // The pipe closes in the child when its exec has succeeded.
    ::close(done[1]);
    char byte = 0;
    // read blocks until no copy of the write end is open and then returns 0; a failed fork leaves
    // m_started false.
    m_started = m_pid > 0 && ::read(done[0], &byte, 1) == 0;
    ::close(done[0]);
}

HeldProcess::~HeldProcess() {
    if (m_pid > 0 && !m_collected) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    if (m_input >= 0)
        ::close(m_input);
}

int HeldProcess::waitForEnd(int failAfterMs) {
    if (m_pid <= 0 || m_collected)
        return -1;
    // The process descriptor becomes readable when the process ends.
    const int process = static_cast<int>(::syscall(SYS_pidfd_open, m_pid, 0u));
    if (process < 0)
        return -1;
    pollfd end{process, POLLIN, 0};
    const int ready = ::poll(&end, 1, failAfterMs);
    ::close(process);
    int status = 0;
    if (ready != 1 || ::waitpid(m_pid, &status, 0) != m_pid)
        return -1;
    m_collected = true;
    return status;
}

bool HeldProcess::ended() {
    siginfo_t info{};
    // WNOWAIT leaves an ended child uncollected for waitForEnd or the destructor; with WNOHANG and
    // nothing ended, waitid returns 0 with si_pid 0, hence the pid check.
    return m_pid > 0 && (m_collected || (::waitid(P_PID, static_cast<id_t>(m_pid), &info,
                                                  WEXITED | WNOHANG | WNOWAIT) == 0 &&
                                         info.si_pid == m_pid));
}

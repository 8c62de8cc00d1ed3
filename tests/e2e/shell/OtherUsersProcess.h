#pragma once

// A process of another user, forked from a test run as root: it plays what
// that user could do to the program's folders and sockets once they were
// left open to others, and tells the test what reached it.

#include <QByteArray>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

class OtherUsersProcess {
public:
    explicit OtherUsersProcess(uid_t user) : m_user(user) {}
    ~OtherUsersProcess() { end(); }
    OtherUsersProcess(const OtherUsersProcess&) = delete;
    OtherUsersProcess& operator=(const OtherUsersProcess&) = delete;

    // Runs body(report, stop) in the child, as the other user, where it may
    // make nothing but system calls (the test's process has threads): it
    // writes what it finds to report, and stop reads as ended once the test
    // ends it (or the test is gone). The child ends when body returns.
    template <class Body> void start(Body body) {
        int report[2];
        int stop[2];
        ASSERT_EQ(::pipe2(report, O_CLOEXEC), 0);
        ASSERT_EQ(::pipe2(stop, O_CLOEXEC), 0);
        const pid_t parent = ::getpid();
        m_pid = ::fork();
        ASSERT_GE(m_pid, 0);
        if (m_pid == 0) {
            ::close(report[0]);
            ::close(stop[1]);
            if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent ||
                ::setgroups(0, nullptr) != 0 || ::setresgid(m_user, m_user, m_user) != 0 ||
                ::setresuid(m_user, m_user, m_user) != 0)
                ::_exit(1);
            body(report[1], stop[0]);
            ::_exit(0);
        }
        ::close(report[1]);
        ::close(stop[0]);
        m_report = report[0];
        m_stop = stop[1];
    }

    // The next count bytes of its report; fewer when it ended first.
    QByteArray read(qsizetype count) {
        QByteArray got;
        char buffer[4096];
        while (m_report >= 0 && got.size() < count) {
            const ssize_t n = ::read(m_report, buffer,
                                     std::min<size_t>(sizeof buffer, size_t(count - got.size())));
            if (n > 0)
                got.append(buffer, n);
            else if (n == 0 || errno != EINTR)
                break;
        }
        return got;
    }

    // Ends it (if its body waits for that) and returns the rest of its report.
    QByteArray end() {
        if (m_stop >= 0)
            ::close(m_stop);
        m_stop = -1;
        const QByteArray rest = read(1 << 20);
        if (m_report >= 0)
            ::close(m_report);
        m_report = -1;
        if (m_pid > 0) {
            int status = 0;
            while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
            }
        }
        m_pid = -1;
        return rest;
    }

private:
    uid_t m_user;
    pid_t m_pid = -1;
    int m_report = -1;
    int m_stop = -1;
};

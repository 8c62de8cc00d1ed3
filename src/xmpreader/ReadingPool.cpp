/*
 * Keeps a queue of forked children waiting for a document and a list of retired ones waiting to be
 * collected. fork gives each child a seqpacket socket pair for its question and a pipe for its
 * answer, and keeps the parent's ends. take hands out the oldest waiting child or forks a fresh
 * one. retire closes both ends, kills the child and moves it to m_ended. reap collects ended
 * children and removes their names from the folder. Destruction retires every waiting child, then
 * blocks until all of them are collected.
 */
#include "xmpreader/ReadingPool.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "xmpreader/ReadingChild.h"

// m_self is passed to each child, which exits at once unless its parent is this process, so
// forking must happen in the process that built the pool.
ReadingPool::ReadingPool(int folder, int warmUp)
    : m_folder(folder), m_warmUp(warmUp), m_self(::getpid()) {}

ReadingPool::~ReadingPool() {
    while (!m_waiting.empty()) {
        Reading reading = m_waiting.front();
        m_waiting.pop_front();
        retire(reading);
    }
    reap(true);
}

std::optional<ReadingPool::Reading> ReadingPool::fork() {
    int questions[2];
    int answers[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, questions) != 0)
        return std::nullopt;
    if (::pipe2(answers, O_CLOEXEC) != 0) {
        ::close(questions[0]);
        ::close(questions[1]);
        return std::nullopt;
    }
    const pid_t child = ::fork();
    if (child == 0)
        ReadingChild::run({m_self, questions[1], answers[1], m_folder, m_warmUp});
    ::close(questions[1]);
    ::close(answers[1]);
    if (child < 0) {
        ::close(questions[0]);
        ::close(answers[0]);
        return std::nullopt;
    }
    return Reading{child, questions[0], answers[0], {}};
}

bool ReadingPool::forkOne() {
    std::optional<Reading> reading = fork();
    if (reading)
        m_waiting.push_back(*reading);
    return reading.has_value();
}

ReadingPool::Reading ReadingPool::take() {
    if (m_waiting.empty())
        return fork().value_or(Reading{});
    Reading reading = m_waiting.front();
    m_waiting.pop_front();
    return reading;
}

void ReadingPool::retire(Reading& reading) {
    if (reading.pid <= 0)
        return;
    ::close(reading.questions);
    ::close(reading.answers);
    ::kill(reading.pid, SIGKILL);
    m_ended.push_back(reading);
    // Reset to pid -1, so retiring the same Reading again does nothing.
    reading = {};
}

void ReadingPool::reap(bool wait) {
    for (auto it = m_ended.begin(); it != m_ended.end();) {
        pid_t got;
        do {
            got = ::waitpid(it->pid, nullptr, wait ? 0 : WNOHANG);
        } while (got < 0 && errno == EINTR);
        // Still running under WNOHANG: the child stays listed for a later reap.
        if (got == 0) {
            ++it;
            continue;
        }
        ::unlinkat(m_folder, ReadingChild::warmUpName(it->pid).c_str(), 0);
        ::unlinkat(m_folder, ReadingChild::linkName(it->pid, it->suffix).c_str(), 0);
        it = m_ended.erase(it);
    }
}

#include "outside/ProcessWalkAhead.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>

namespace {

// Room asked for in the pipe, so that the helper can hand over a walk of
// thousands of processes without waiting to be read.
constexpr int kPipeSize = 1 << 20;

long long monotonicUs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

// Each process as its id, the length of its executable's path, and the
// path.
struct Header {
    std::int32_t pid;
    std::uint32_t length;
};

bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t written = ::write(fd, data.data() + done, data.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += static_cast<size_t>(written);
    }
    return true;
}

// In the helper process: walks and writes the walk to out.
[[noreturn]] void walkInto(int out) {
    std::string data;
    for (const ProcessTable::Entry& entry : ProcessTable::walk()) {
        const Header header{entry.pid, static_cast<std::uint32_t>(entry.executable.size())};
        data.append(reinterpret_cast<const char*>(&header), sizeof header);
        data.append(entry.executable);
    }
    ::_exit(writeAll(out, data) ? 0 : 1);
}

// The walk as the helper wrote it, without the helper itself; nothing when
// it is cut short.
std::optional<std::vector<ProcessTable::Entry>> parse(const std::string& data, pid_t helper) {
    std::vector<ProcessTable::Entry> entries;
    size_t at = 0;
    while (at < data.size()) {
        Header header{};
        if (data.size() - at < sizeof header)
            return std::nullopt;
        std::memcpy(&header, data.data() + at, sizeof header);
        at += sizeof header;
        if (data.size() - at < header.length)
            return std::nullopt;
        if (header.pid != helper)
            entries.push_back({header.pid, data.substr(at, header.length)});
        at += header.length;
    }
    return entries;
}

} // namespace

ProcessWalkAhead::ProcessWalkAhead(bool watchOwnStarts) {
    if (watchOwnStarts)
        m_watch = std::make_unique<FileOpenWatch>("/proc/self/exe");
    m_beganUs = monotonicUs();
    // The walk runs in a helper process: in this one it would contend with
    // the loading of the application for the process's memory map, and took
    // twice as long. This process has no other thread yet, so the helper
    // may use anything it inherits.
    int channel[2];
    if (::pipe2(channel, O_CLOEXEC) == 0) {
        ::fcntl(channel[1], F_SETPIPE_SZ, kPipeSize); // more room if the system grants it
        const pid_t helper = ::fork();
        if (helper == 0) {
            // Nothing of this process's but the pipe stays open in the
            // helper: not the instance lock, not the watch.
            if (channel[1] != 3 && ::dup2(channel[1], 3) < 0)
                ::_exit(1);
            ::closefrom(4);
            walkInto(3);
        }
        ::close(channel[1]);
        if (helper > 0) {
            m_helper = helper;
            m_channel = channel[0];
            return;
        }
        ::close(channel[0]);
    }
    // No helper: the walk is made when it is taken.
}

ProcessWalkAhead::~ProcessWalkAhead() {
    // A helper not yet heard is told nobody listens (its writes fail) and
    // collected.
    finishHelper();
}

std::optional<std::string> ProcessWalkAhead::finishHelper() {
    if (m_helper <= 0)
        return std::nullopt;
    std::string data;
    if (!m_taken) {
        ::close(m_channel);
        m_channel = -1;
    } else {
        char buffer[65536];
        for (;;) {
            const ssize_t length = ::read(m_channel, buffer, sizeof buffer);
            if (length < 0 && errno == EINTR)
                continue;
            if (length <= 0)
                break;
            data.append(buffer, static_cast<size_t>(length));
        }
        ::close(m_channel);
        m_channel = -1;
    }
    int status = 0;
    pid_t ended = 0;
    do {
        ended = ::waitpid(m_helper, &status, 0);
    } while (ended < 0 && errno == EINTR);
    m_helper = -1;
    if (ended < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return data;
}

std::vector<ProcessTable::Entry> ProcessWalkAhead::take() {
    if (m_taken)
        return {};
    m_taken = true;
    if (m_helper > 0) {
        const pid_t helper = m_helper;
        const std::optional<std::string> data = finishHelper();
        std::optional<std::vector<ProcessTable::Entry>> walk =
            data ? parse(*data, helper) : std::nullopt;
        if (walk)
            return std::move(*walk);
    }
    // No helper, or one that failed or was ended: the walk is made now.
    return ProcessTable::walk();
}

long long ProcessWalkAhead::ageUs() const {
    return monotonicUs() - m_beganUs;
}

std::unique_ptr<FileOpenWatch> ProcessWalkAhead::takeWatch() {
    return std::move(m_watch);
}

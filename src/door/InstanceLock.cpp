#include "door/InstanceLock.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "outside/PrivateFolder.h"

InstanceLock::InstanceLock(std::string path) : m_path(std::move(path)) {}

InstanceLock InstanceLock::adopt(int descriptor, std::string path) {
    InstanceLock lock(std::move(path));
    lock.m_fd = descriptor;
    lock.m_locked = descriptor >= 0;
    return lock;
}

InstanceLock::InstanceLock(InstanceLock&& other) noexcept
    : m_path(std::move(other.m_path)), m_fd(std::exchange(other.m_fd, -1)),
      m_locked(std::exchange(other.m_locked, false)) {}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
    if (this != &other) {
        release();
        m_path = std::move(other.m_path);
        m_fd = std::exchange(other.m_fd, -1);
        m_locked = std::exchange(other.m_locked, false);
    }
    return *this;
}

InstanceLock::~InstanceLock() {
    release();
}

InstanceLock::Attempt InstanceLock::tryLock() {
    if (m_locked)
        return Attempt::Taken;
    bool cleared = false;
    for (;;) {
        // The holder removes the file as it lets go: a file opened before
        // that is no longer the lock, and whoever locks it holds nothing.
        if (m_fd >= 0 && !isCurrent())
            closeFile();
        if (m_fd < 0) {
            // Closed on exec: the applications the program launches never
            // inherit the lock. Never through a link someone planted.
            m_fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK,
                          0600);
            if (m_fd < 0 || !isOwnFile()) {
                // What is in the lock's place is not a lock of this user's
                // (another user's file, a link, a second name of some file):
                // it goes, and the lock is made anew, once.
                const bool opened = m_fd >= 0;
                closeFile();
                struct stat named {};
                const bool planted = ::lstat(m_path.c_str(), &named) == 0 &&
                                     !PrivateFolder::isOwnEntry(named, S_IFREG);
                if (!planted && !opened)
                    return Attempt::Failed;
                const std::size_t slash = m_path.rfind('/');
                if (cleared || slash == std::string::npos ||
                    !PrivateFolder::clearForeign(m_path.substr(0, slash), m_path.substr(slash + 1),
                                                 S_IFREG))
                    return Attempt::Foreign;
                cleared = true;
                continue;
            }
        }
        if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EINTR)
                continue;
            return errno == EWOULDBLOCK ? Attempt::Held : Attempt::Failed;
        }
        if (isCurrent())
            break;
        // Locked just as its holder removed it: the lock is the new file.
    }
    m_locked = true;
    const std::string pid = std::to_string(::getpid()) + '\n';
    if (::ftruncate(m_fd, 0) != 0 ||
        ::pwrite(m_fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
        // Held all the same; a later start only cannot tell whether this
        // holder is stopped.
    }
    return Attempt::Taken;
}

bool InstanceLock::isOwnFile() const {
    struct stat open {};
    return ::fstat(m_fd, &open) == 0 && PrivateFolder::isOwnEntry(open, S_IFREG);
}

void InstanceLock::closeFile() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool InstanceLock::isCurrent() const {
    struct stat open {};
    struct stat named {};
    return ::fstat(m_fd, &open) == 0 && ::lstat(m_path.c_str(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

pid_t InstanceLock::holder() const {
    if (m_fd < 0)
        return 0;
    char text[32] = {};
    const ssize_t got = ::pread(m_fd, text, sizeof text - 1, 0);
    if (got <= 0)
        return 0;
    char* end = nullptr;
    const long pid = std::strtol(text, &end, 10);
    return end != text && (*end == '\n' || *end == '\0') && pid > 0 ? static_cast<pid_t>(pid) : 0;
}

int InstanceLock::handOver() {
    const int descriptor = this->descriptor();
    if (descriptor < 0)
        release();
    m_fd = -1;
    m_locked = false;
    return descriptor;
}

namespace {

// What follows the holder's process id in the file of a holder that serves
// nobody.
constexpr std::string_view kServesNobody = "\nnobody\n";

} // namespace

void InstanceLock::markServesNobody() {
    if (!m_locked)
        return;
    const std::string text = std::to_string(::getpid()) + std::string(kServesNobody);
    static_cast<void>(::pwrite(m_fd, text.data(), text.size(), 0));
}

bool InstanceLock::holderServesNobody() const {
    if (m_fd < 0)
        return false;
    char text[64] = {};
    const ssize_t got = ::pread(m_fd, text, sizeof text - 1, 0);
    return got > 0 &&
           std::string_view(text, std::size_t(got)).find(kServesNobody) != std::string_view::npos;
}

void InstanceLock::release() {
    // Nothing is left behind: the file goes while it is still locked, so
    // that a start that opened it meanwhile finds it is no longer the lock.
    if (m_locked && !m_path.empty())
        ::unlink(m_path.c_str());
    if (m_fd >= 0)
        ::close(m_fd); // the kernel lets the lock go with the last descriptor
    m_fd = -1;
    m_locked = false;
}

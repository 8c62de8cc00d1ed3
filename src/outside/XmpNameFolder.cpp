#include "outside/XmpNameFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

constexpr int kAttempts = 32;

// The names in the open folder, or those that start with prefix; read
// through a description of its own, so that the folder's own stays where
// it was.
std::vector<std::string> namesIn(int folder, const char* prefix = "") {
    std::vector<std::string> names;
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return names;
    DIR* entries = ::fdopendir(listing);
    if (!entries) {
        ::close(listing);
        return names;
    }
    const std::size_t prefixLength = std::strlen(prefix);
    while (const dirent* entry = ::readdir(entries)) {
        const std::string name = entry->d_name;
        if (name != "." && name != ".." && name.compare(0, prefixLength, prefix) == 0)
            names.push_back(name);
    }
    ::closedir(entries);
    return names;
}

// Removes the names in the open folder, links as links. A folder in it is
// removed only when empty: the reader makes none.
void removeEntries(int folder) {
    for (const std::string& name : namesIn(folder)) {
        if (::unlinkat(folder, name.c_str(), 0) != 0 && errno == EISDIR)
            ::unlinkat(folder, name.c_str(), AT_REMOVEDIR);
    }
}

// Whether name in parent is still the folder open as folder (no other
// folder, nor a link, has taken its place).
bool stillNamed(int parent, const std::string& name, int folder) {
    struct stat byName {};
    struct stat open {};
    return ::fstatat(parent, name.c_str(), &byName, AT_SYMLINK_NOFOLLOW) == 0 &&
           ::fstat(folder, &open) == 0 && open.st_nlink > 0 && byName.st_dev == open.st_dev &&
           byName.st_ino == open.st_ino;
}

std::string randomEnding() {
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char bytes[6] = {};
    ssize_t got;
    do {
        got = ::getrandom(bytes, sizeof bytes, 0);
    } while (got < 0 && errno == EINTR);
    std::string ending;
    for (const unsigned char byte : bytes)
        ending += kLetters[byte % (sizeof kLetters - 1)];
    return ending;
}

} // namespace

XmpNameFolder::XmpNameFolder(const std::string& temporary) {
    m_temporary = ::open(temporary.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_temporary < 0)
        return;
    removeLeftovers(m_temporary);
    if (make()) {
        m_path = temporary + "/" + m_name;
    } else {
        ::close(m_temporary);
        m_temporary = -1;
    }
}

XmpNameFolder::~XmpNameFolder() {
    if (m_folder >= 0) {
        removeEntries(m_folder);
        if (stillNamed(m_temporary, m_name, m_folder))
            ::unlinkat(m_temporary, m_name.c_str(), AT_REMOVEDIR);
        ::close(m_folder);
    }
    if (m_temporary >= 0)
        ::close(m_temporary);
}

bool XmpNameFolder::make() {
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const std::string name = std::string(kPrefix) + randomEnding();
        if (::mkdirat(m_temporary, name.c_str(), 0700) != 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        const int folder =
            ::openat(m_temporary, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (folder < 0)
            continue; // another run's removal of leftovers came first
        // Between its making and this lock another run may have taken it
        // for a leftover: then it is gone, or goes as soon as that run is
        // done with it, and another is made.
        struct stat info {};
        const bool own = ::flock(folder, LOCK_EX | LOCK_NB) == 0 && ::fchmod(folder, 0700) == 0 &&
                         ::fstat(folder, &info) == 0 && S_ISDIR(info.st_mode) &&
                         info.st_uid == ::geteuid() && (info.st_mode & 07777) == 0700 &&
                         info.st_nlink > 0;
        if (own) {
            m_folder = folder;
            m_name = name;
            return true;
        }
        ::close(folder);
    }
    return false;
}

void XmpNameFolder::clear() const {
    if (m_folder >= 0)
        removeEntries(m_folder);
}

void XmpNameFolder::removeLeftovers(int temporary) {
    for (const std::string& name : namesIn(temporary, kPrefix)) {
        const int folder = ::openat(temporary, name.c_str(),
                                    O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (folder < 0)
            continue;
        struct stat info {};
        // The lock is held by a run that lives (or by its reader): its
        // folder is in use.
        if (::fstat(folder, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
            ::flock(folder, LOCK_EX | LOCK_NB) == 0 && stillNamed(temporary, name, folder)) {
            removeEntries(folder);
            ::unlinkat(temporary, name.c_str(), AT_REMOVEDIR);
        }
        ::close(folder);
    }
}

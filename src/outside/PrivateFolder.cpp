#include "outside/PrivateFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Folders the program makes are a few levels deep; anything deeper was not
// made by it and is left.
constexpr int kMaxDepth = 8;

void removeMadeAt(int parent, const std::string& name, int depth) {
    struct stat info {};
    if (::fstatat(parent, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return;
    if (S_ISLNK(info.st_mode)) {
        ::unlinkat(parent, name.c_str(), 0);
        return;
    }
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() || depth >= kMaxDepth)
        return;
    const int fd = ::openat(parent, name.c_str(), kFolderFlags);
    if (fd < 0)
        return;
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || opened.st_dev != info.st_dev || opened.st_ino != info.st_ino ||
        opened.st_uid != ::geteuid()) {
        ::close(fd);
        return;
    }
    for (const std::string& child : PrivateFolder::entries(fd))
        removeMadeAt(fd, child, depth + 1);
    ::close(fd);
    // Fails, and leaves the folder, when something the program did not
    // make is still inside.
    ::unlinkat(parent, name.c_str(), AT_REMOVEDIR);
}

// The parent folder of path and the last name in it; the parent "/" for a
// name directly in the root.
bool split(const std::string& path, std::string& parent, std::string& name) {
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    const std::size_t slash = trimmed.rfind('/');
    if (slash == std::string::npos)
        return false;
    parent = slash == 0 ? std::string("/") : trimmed.substr(0, slash);
    name = trimmed.substr(slash + 1);
    return !name.empty() && name != "." && name != "..";
}

} // namespace

std::string PrivateFolder::in(const std::string& parent) {
    if (parent.empty())
        return {};
    return own(parent + "/tavi-ai");
}

std::string PrivateFolder::own(const std::string& folder) {
    const int fd = open(folder);
    if (fd < 0)
        return {};
    ::close(fd);
    return folder;
}

int PrivateFolder::open(const std::string& folder) {
    std::string parentPath;
    std::string name;
    if (!split(folder, parentPath, name))
        return -1;
    // The parent is the user's choice (a runtime folder, /tmp) and may be
    // reached through links; the folder itself may not.
    const int parent = ::open(parentPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0)
        return -1;
    const int fd = isSafeParent(parent) ? openIn(parent, name) : -1;
    ::close(parent);
    return fd;
}

int PrivateFolder::openIn(int parent, const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
        return -1;
    if (::mkdirat(parent, name.c_str(), 0700) != 0 && errno != EEXIST)
        return -1;
    const int fd = ::openat(parent, name.c_str(), kFolderFlags);
    if (fd < 0)
        return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() ||
        ((info.st_mode & 0077) != 0 && ::fchmod(fd, 0700) != 0)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void PrivateFolder::removeMade(int parent, const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
        return;
    removeMadeAt(parent, name, 0);
}

std::vector<std::string> PrivateFolder::entries(int fd) {
    // The listing reads its own copy of the descriptor: closedir closes it.
    std::vector<std::string> names;
    const int listed = ::dup(fd);
    DIR* listing = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!listing) {
        if (listed >= 0)
            ::close(listed);
        return names;
    }
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name(entry->d_name);
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(listing);
    return names;
}

bool PrivateFolder::isOwnEntry(const struct stat& info, mode_t type) {
    return (info.st_mode & S_IFMT) == type && info.st_uid == ::geteuid() && info.st_nlink == 1;
}

bool PrivateFolder::clearForeign(const std::string& folder, const std::string& name, mode_t type) {
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
        return false;
    const int fd = open(folder);
    if (fd < 0)
        return false;
    const auto clear = [&] {
        struct stat info {};
        if (::fstatat(fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            return errno == ENOENT;
        if (isOwnEntry(info, type))
            return true;
        // Whoever planted it may still hold a descriptor of the folder, and
        // with it this lock: then nothing is removed, and nobody waits.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
            return false;
        // Looked at again under the lock: another start may have cleared it
        // and made its own meanwhile. Nobody else can change the folder now.
        bool cleared = false;
        if (::fstatat(fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            cleared = errno == ENOENT;
        else if (isOwnEntry(info, type))
            cleared = true;
        else
            cleared = ::unlinkat(fd, name.c_str(), S_ISDIR(info.st_mode) ? AT_REMOVEDIR : 0) == 0;
        ::flock(fd, LOCK_UN);
        return cleared;
    };
    const bool cleared = clear();
    ::close(fd);
    return cleared;
}

bool PrivateFolder::isSafeParent(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    if (info.st_uid != ::geteuid() && info.st_uid != 0)
        return false;
    return (info.st_mode & (S_IWGRP | S_IWOTH)) == 0 || (info.st_mode & S_ISVTX) != 0;
}

#include "outside/RuntimeFolder.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "outside/OutsideFile.h"
#include "outside/PrivateFolder.h"

namespace RuntimeFolder {

namespace {

// The folder at path, opened without following a link, when it is one of
// the user's own; its mode then in mode.
bool isOwnFolder(const std::string& path, mode_t& mode) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    const bool own = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid();
    ::close(fd);
    mode = info.st_mode;
    return own;
}

const char* fromThisProcess(const char* name) {
    return std::getenv(name);
}

} // namespace

std::string forThisUser() {
    return of(fromThisProcess, true);
}

std::string of(const Environment& environment, bool make) {
    const char* named = environment("XDG_RUNTIME_DIR");
    if (named && *named) {
        const std::string folder = OutsideFile::resolved(named);
        mode_t mode = 0;
        if (!folder.empty() && isOwnFolder(folder, mode) && (mode & 0077) == 0)
            return folder;
    }
    const passwd* user = ::getpwuid(::geteuid());
    const std::string folder =
        temporaryFolder(environment) + "/runtime-" +
        (user && user->pw_name ? std::string(user->pw_name) : std::to_string(::geteuid()));
    if (make)
        return PrivateFolder::own(folder);
    // What the making would find: nothing yet, or a folder of the user's
    // own (which it closes to others if need be).
    struct stat info {};
    mode_t mode = 0;
    if (::lstat(folder.c_str(), &info) != 0 && errno == ENOENT)
        return folder;
    return isOwnFolder(folder, mode) ? folder : std::string();
}

std::string temporaryFolder() {
    return temporaryFolder(fromThisProcess);
}

std::string temporaryFolder(const Environment& environment) {
    // A relative TMPDIR would name another folder from every working
    // folder; one that is missing or closed to this user takes nothing.
    const char* temporary = environment("TMPDIR");
    if (temporary && *temporary == '/') {
        const std::string folder = OutsideFile::resolved(temporary);
        struct stat info {};
        if (!folder.empty() && ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
            ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0)
            return folder;
    }
    const std::string fallback = OutsideFile::resolved("/tmp");
    return fallback.empty() ? std::string("/tmp") : fallback;
}

} // namespace RuntimeFolder

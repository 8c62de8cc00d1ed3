#include "outside/RuntimeFolder.h"

#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "outside/PrivateFolder.h"

namespace RuntimeFolder {

namespace {

std::string resolved(const std::string& folder) {
    char buffer[PATH_MAX];
    return ::realpath(folder.c_str(), buffer) ? std::string(buffer) : std::string();
}

// The folder the environment names, when it is one of the user's own that
// nobody else may write.
bool isOwnClosedFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    const bool own = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) &&
                     info.st_uid == ::geteuid() && (info.st_mode & 0077) == 0;
    ::close(fd);
    return own;
}

} // namespace

std::string forThisUser() {
    const char* named = std::getenv("XDG_RUNTIME_DIR");
    if (named && *named) {
        const std::string folder = resolved(named);
        if (!folder.empty() && isOwnClosedFolder(folder))
            return folder;
    }
    const passwd* user = ::getpwuid(::geteuid());
    return PrivateFolder::own(
        temporaryFolder() + "/runtime-" +
        (user && user->pw_name ? std::string(user->pw_name) : std::to_string(::geteuid())));
}

std::string temporaryFolder() {
    const char* temporary = std::getenv("TMPDIR");
    const std::string folder = resolved(temporary && *temporary ? temporary : "/tmp");
    return folder.empty() ? std::string("/tmp") : folder;
}

} // namespace RuntimeFolder

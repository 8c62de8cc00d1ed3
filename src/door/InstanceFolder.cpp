#include "door/InstanceFolder.h"

#include <climits>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "outside/PrivateFolder.h"

namespace InstanceFolder {

namespace {

// A real folder (not a link) of this user's.
bool isOwnFolder(const std::string& folder) {
    struct stat info {};
    return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::getuid();
}

std::string resolved(const std::string& folder) {
    char buffer[PATH_MAX];
    return ::realpath(folder.c_str(), buffer) ? std::string(buffer) : std::string();
}

// The user's runtime folder: XDG_RUNTIME_DIR, or else the toolkit's own
// choice, runtime-<user> in the temporary folder; empty when it is none of
// the user's own.
std::string runtimeFolder() {
    const char* named = std::getenv("XDG_RUNTIME_DIR");
    if (named && *named) {
        const std::string folder = resolved(named);
        if (!folder.empty() && isOwnFolder(folder))
            return folder;
    }
    const char* temporary = std::getenv("TMPDIR");
    std::string parent = resolved(temporary && *temporary ? temporary : "/tmp");
    if (parent.empty())
        parent = "/tmp";
    const passwd* user = ::getpwuid(::getuid());
    const std::string folder =
        parent + "/runtime-" + (user && user->pw_name ? user->pw_name : std::to_string(::getuid()));
    ::mkdir(folder.c_str(), 0700);
    return isOwnFolder(folder) ? folder : std::string();
}

} // namespace

std::string forThisUser() {
    return fitting(PrivateFolder::in(runtimeFolder()));
}

std::string fitting(const std::string& folder) {
    if (!folder.empty() && socketPath(folder).size() < kMaxSocketPath)
        return folder;
    return PrivateFolder::own("/tmp/tavi-ai-" + std::to_string(::getuid()));
}

std::string socketPath(const std::string& folder) {
    return folder.empty() ? std::string() : folder + "/instance";
}

std::string lockPath(const std::string& folder) {
    return folder.empty() ? std::string() : folder + "/instance.lock";
}

} // namespace InstanceFolder

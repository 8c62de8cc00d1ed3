#include "door/InstanceFolder.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include "outside/PrivateFolder.h"
#include "outside/RuntimeFolder.h"

namespace InstanceFolder {

namespace {

// The instance's folder in the runtime folder.
constexpr const char* kName = "tavi-ai";
// Where the fallback is: the same for every start of the user, whatever
// its environment.
constexpr const char* kFallbackParent = "/tmp";

enum class Make { Yes, No };

// A real folder (not a link) of this user's.
bool isOwnFolder(const std::string& folder) {
    struct stat info {};
    return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::getuid();
}

// What a start that makes missing folders would find at path: the path,
// when it is a folder of this user's or nothing is there yet (the start
// would make it); empty when something else is in its way.
std::string usable(const std::string& path, Make make) {
    if (make == Make::Yes)
        return PrivateFolder::own(path);
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return path;
    return isOwnFolder(path) ? path : std::string();
}

std::string fallback(const std::string& parent, Make make) {
    return usable(parent + "/tavi-ai-" + std::to_string(::getuid()), make);
}

// folder itself when the socket's name fits there, the fallback otherwise.
std::string fittingOrFallback(const std::string& folder, const std::string& fallbackParent,
                              Make make) {
    if (!folder.empty() && socketPath(folder).size() < kMaxSocketPath)
        return folder;
    return fallback(fallbackParent, make);
}

std::string folderFor(const Environment& environment, Make make) {
    const std::string runtime = RuntimeFolder::of(environment, make == Make::Yes);
    return fittingOrFallback(runtime.empty() ? runtime : usable(runtime + "/" + kName, make),
                             kFallbackParent, make);
}

} // namespace

std::string forThisUser() {
    return forStart([](const char* name) { return static_cast<const char*>(std::getenv(name)); });
}

std::string forStart(const Environment& environment) {
    return folderFor(environment, Make::Yes);
}

std::string wouldUse(const Environment& environment) {
    return folderFor(environment, Make::No);
}

std::string fitting(const std::string& folder) {
    return fitting(folder, kFallbackParent);
}

std::string fitting(const std::string& folder, const std::string& fallbackParent) {
    return fittingOrFallback(folder, fallbackParent, Make::Yes);
}

std::string socketPath(const std::string& folder) {
    return folder.empty() ? std::string() : folder + "/instance";
}

std::string lockPath(const std::string& folder) {
    return folder.empty() ? std::string() : folder + "/instance.lock";
}

} // namespace InstanceFolder

/*
 * Picks the folder for the instance's lock and socket, falling back to a private folder named by
 * user id when the chosen one is empty or its socket path is too long; both paths are empty for an
 * empty folder.
 */
#include "shell/instance/door/InstanceFolder.h"

#include <unistd.h>

#include "outside/PrivateFolder.h"
#include "outside/RuntimeFolder.h"

namespace InstanceFolder {

std::string forThisUser() {
    return fitting(PrivateFolder::in(RuntimeFolder::forThisUser()));
}

std::string fitting(const std::string& folder) {
    // For uid 1000 with an unusable folder, the fallback is "/tmp/tavi-ai-1000", which
    // PrivateFolder::own provides.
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

#include "outside/PrivateFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

std::string PrivateFolder::in(const std::string& parent) {
    if (parent.empty())
        return {};
    return own(parent + "/tavi-ai");
}

std::string PrivateFolder::own(const std::string& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        return {};
    if ((info.st_mode & 0077) != 0 && ::chmod(folder.c_str(), 0700) != 0)
        return {};
    return folder;
}

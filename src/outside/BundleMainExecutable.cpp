#include "outside/BundleMainExecutable.h"

#include <sys/stat.h>

#include <cstdlib>
#include <optional>

#include "outside/InfoPlist.h"

namespace BundleMainExecutable {

namespace {

std::optional<std::string> realPath(const std::string& path) {
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real)
        return std::nullopt;
    std::string result(real);
    std::free(real);
    return result;
}

} // namespace

std::string declared(const std::string& bundle) {
    if (bundle.empty())
        return {};
    const std::optional<std::string> name =
        InfoPlist::fromFile(bundle + "/Contents/Info.plist").string("CFBundleExecutable");
    if (!name || name->empty() || *name == "." || *name == ".." ||
        name->find_first_of(std::string("/\0", 2)) != std::string::npos)
        return {};
    return bundle + "/Contents/MacOS/" + *name;
}

std::string resolved(const std::string& bundle) {
    const std::string path = declared(bundle);
    if (path.empty())
        return {};
    const std::optional<std::string> file = realPath(path);
    const std::optional<std::string> folder = realPath(bundle);
    if (!file || !folder || file->compare(0, folder->size() + 1, *folder + '/') != 0)
        return {};
    struct stat info {};
    if (::stat(file->c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return {};
    return *file;
}

} // namespace BundleMainExecutable

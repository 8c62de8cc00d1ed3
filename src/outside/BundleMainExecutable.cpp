/*
 * Finds a bundle's executable: declared() joins the Info.plist's CFBundleExecutable name to
 * Contents/MacOS, and resolved() keeps that path only when, with its links resolved, it is a
 * regular file inside the bundle.
 */
#include "outside/BundleMainExecutable.h"

#include <sys/stat.h>

#include <optional>

#include "outside/InfoPlist.h"
#include "outside/OutsideFile.h"

namespace BundleMainExecutable {

std::string declared(const std::string& bundle) {
    if (bundle.empty())
        return {};
    const std::optional<std::string> name =
        InfoPlist::fromFile(bundle + "/Contents/Info.plist").string("CFBundleExecutable");
    // The explicit length keeps the zero byte in the set; a plain literal would give only the
    // slash.
    if (!name || name->empty() || *name == "." || *name == ".." ||
        name->find_first_of(std::string("/\0", 2)) != std::string::npos)
        return {};
    return bundle + "/Contents/MacOS/" + *name;
}

std::string resolved(const std::string& bundle) {
    const std::string path = declared(bundle);
    if (path.empty())
        return {};
    const std::string file = OutsideFile::resolvedInside(path, bundle);
    struct stat info {};
    if (file.empty() || ::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return {};
    return file;
}

} // namespace BundleMainExecutable

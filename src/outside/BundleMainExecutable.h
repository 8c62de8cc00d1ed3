#pragma once

#include <string>

// The executable an application bundle names in its Info.plist
// (CFBundleExecutable), which lies in the bundle's folder Contents/MacOS.
// The name comes from the bundle, so it must stay inside that folder: a name
// with "/" or a zero byte, "." or ".." names none. Standard library, POSIX
// and the Info.plist reader only, for the command-line tools too.
namespace BundleMainExecutable {

// Contents/MacOS/<name> inside the bundle at the given (absolute) path,
// links not resolved; empty when the Info.plist names no executable.
std::string declared(const std::string& bundle);

// That file with every link resolved: the path of a regular file that lies
// inside the bundle's own (resolved) folder. Empty when there is no such
// file: a name that leads through a link to a program outside the bundle
// stands for no executable at all.
std::string resolved(const std::string& bundle);

} // namespace BundleMainExecutable

// Our stand-in for the system's "open" command, for application bundles:
//   open -a BUNDLE [DOCUMENT...]  starts the bundle's executable with the
//                                 documents as its arguments, detached;
//   open BUNDLE                   starts it only when no process runs the
//                                 bundle's executable.
// An application that is already running receives the second start and
// forwards the documents to itself, as a Linux program does.
//
// Every launch runs this twice, so it needs nothing beyond the standard
// library, POSIX, the Info.plist reader and the process table: no Qt. Paths
// pass through as the bytes they are.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "outside/BundleMainExecutable.h"
#include "outside/ProcessTable.h"
#include "outside/ProgramFile.h"

extern char** environ;

namespace {

int fail(const std::string& message) {
    std::fprintf(stderr, "open: %s\n", message.c_str());
    return 1;
}

int usage() {
    return fail("usage: open -a BUNDLE [DOCUMENT...] | open BUNDLE");
}

std::string absolute(const std::string& path) {
    if (!path.empty() && path.front() == '/')
        return path;
    std::vector<char> folder(PATH_MAX);
    if (!::getcwd(folder.data(), folder.size()))
        return path;
    return std::string(folder.data()) + '/' + path;
}

bool isDirectory(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

bool isRunnableFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

// Whether a process runs the bundle's executable: the very file, with its
// links resolved, which must lie in the bundle's own folder; for a script,
// an interpreter running it.
bool isRunning(const std::string& bundle) {
    const std::string file = BundleMainExecutable::resolved(bundle);
    const std::optional<ProgramFile> program = file.empty() ? std::nullopt : ProgramFile::at(file);
    return program && ProcessTable::anyProcess([&](pid_t pid) { return program->isRunBy(pid); });
}

bool sameFolder(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           S_ISDIR(first.st_mode) && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// The environment of this call as the user had it: the program puts the
// folder of its helper tools (this one among them) first on the PATH of its
// own commands, and an application started from here must not take this
// tool, or the system stand-ins beside it, for the system's own.
std::vector<std::string> usersEnvironment() {
    std::vector<char> self(PATH_MAX + 1, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", self.data(), PATH_MAX);
    const std::string exe = length > 0 ? std::string(self.data(), length) : std::string();
    const std::string folder = exe.substr(0, exe.rfind('/'));
    std::vector<std::string> result;
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable = *entry;
        if (variable.rfind("PATH=", 0) != 0 || folder.empty()) {
            result.push_back(variable);
            continue;
        }
        const std::string path = variable.substr(5);
        const size_t colon = path.find(':');
        const std::string first = path.substr(0, colon);
        if (!sameFolder(first, folder)) {
            result.push_back(variable);
            continue;
        }
        // A PATH of the helpers alone was put there for the commands: the
        // user had none.
        if (colon != std::string::npos && colon + 1 < path.size())
            result.push_back("PATH=" + path.substr(colon + 1));
    }
    return result;
}

// Starts program with arguments in a session of its own, its standard
// streams on /dev/null and the user's own environment, and does not wait
// for it.
bool startDetached(const std::string& program, const std::vector<std::string>& arguments) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawnattr_init(&attributes);
    ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    ::posix_spawnattr_setsigdefault(&attributes, &defaults);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF);

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> environment = usersEnvironment();
    std::vector<char*> envp;
    for (std::string& variable : environment)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    const int error =
        ::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), envp.data());
    ::posix_spawnattr_destroy(&attributes);
    ::posix_spawn_file_actions_destroy(&actions);
    return error == 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);

    std::string bundle;
    std::vector<std::string> documents;
    if (args.size() >= 2 && args.front() == "-a") {
        bundle = args.at(1);
        // Everything after the bundle is a document, whatever it looks like.
        documents.assign(args.begin() + 2, args.end());
    } else if (args.size() == 1 && !args.front().empty() && args.front().front() != '-') {
        bundle = args.front();
    } else {
        return usage();
    }

    if (!isDirectory(bundle))
        return fail("Unable to find application " + bundle);
    const std::string folder = absolute(bundle);
    const std::string executable = BundleMainExecutable::declared(folder);
    if (executable.empty())
        return fail(bundle + " names no executable (CFBundleExecutable in " + folder +
                    "/Contents/Info.plist)");
    // Only the bundle's own program is started: a name that leads through a
    // link to a program elsewhere is one the running test would never see
    // running, so a later "open BUNDLE" would start it again.
    if (!isRunnableFile(executable) || BundleMainExecutable::resolved(folder).empty())
        return fail("The executable " + executable + " of " + bundle +
                    " is missing or cannot be run");
    for (const std::string& document : documents) {
        if (!exists(document))
            return fail("The file " + document + " does not exist.");
    }
    // Without documents there is nothing to hand to a running instance.
    if (documents.empty() && isRunning(folder))
        return 0;
    if (!startDetached(executable, documents))
        return fail("Unable to start " + executable);
    return 0;
}

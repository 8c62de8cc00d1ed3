#pragma once

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// An executable file as the processes that run it show in /proc. A program
// runs as itself: the process's executable is that very file. A script, a
// file whose first line is "#!INTERPRETER [ARGUMENT]", runs as its
// interpreter, to which the system hands the script's path (as it was
// started, so perhaps relative) as the program to run, after the line's
// argument: the process's executable is the interpreter, and its arguments
// are INTERPRETER [ARGUMENT] SCRIPT [what the script was started with...].
// An interpreter "env" in turn starts the program the line names, which
// gets the words after that name and then the script.
//
// Either way only processes whose executable bears one of a few names can
// run the file, so a walk of the process list compares names first and
// looks further only at those. Standard library and POSIX only, for the
// command-line tools too. The file comes from outside: only its first line
// is read, without blocking, and only from a regular file.
class ProgramFile {
public:
    // What the system reads of a script's first line: the first this many
    // bytes of the file.
    static constexpr size_t kLineBytes = 256;

    // The interpreter line of a script as the system takes it from the
    // file's first kLineBytes bytes: the interpreter ends at the first blank,
    // tab or zero byte, and the rest of the line, blanks and tabs trimmed
    // at both ends, is one argument. Nothing when the bytes begin no script
    // the system would run.
    struct Line {
        std::string interpreter;
        std::optional<std::string> argument;
    };
    static std::optional<Line> lineOf(std::string_view start);

    // The executable file at the path (best with its links resolved, as
    // /proc names executables); nothing when it is no regular file.
    static std::optional<ProgramFile> at(const std::string& path);

    const std::string& path() const { return m_path; }
    dev_t device() const { return m_device; }
    ino_t inode() const { return m_inode; }
    bool isScript() const { return m_script; }

    // The last parts of the executables of the processes that may run the
    // file: its own name, and for a script the names of the interpreter and
    // of the program an "env" line names (links resolved).
    const std::vector<std::string>& executableNames() const { return m_names; }
    // Whether a process whose executable has this path may run the file:
    // a comparison of names only.
    bool mayBeRunAs(std::string_view executable) const;

    // Whether the process runs this very file (device and inode): as its
    // executable, or as the script an interpreter was handed.
    bool isRunBy(pid_t pid) const;

    // Where among a process's arguments (argv[0] first) the script would
    // stand, were the process an interpreter running it: after the
    // interpreter's name and one of the arguments it may be handed first.
    // Empty for a program. A process runs the script only when the argument
    // at one of the places leads to the script's very file.
    std::vector<size_t> scriptPlacesIn(const std::vector<std::string>& arguments) const;

private:
    std::string m_path;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    bool m_script = false;
    std::vector<std::string> m_names;
    // The arguments an interpreter may be handed between its own name and
    // the script: none, the line's argument, or the words after the program
    // an "env" line names.
    std::vector<std::vector<std::string>> m_leads;
    // How many of a process's arguments tell where the script stands.
    size_t m_argumentsLookedAt = 0;
};

#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The running processes of this machine, read from /proc: the one walk of
// the process list that the program and its command-line tools share.
// Standard library and POSIX only. Every call reads /proc anew; a process
// that ends during a call is passed over, and one that is not ours to read
// (another user's, a kernel thread) shows no executable.
class ProcessTable {
public:
    struct Entry {
        pid_t pid = 0;
        // The executable as the system names it: its path with every link
        // resolved (a file deleted since ends in " (deleted)").
        std::string executable;
    };

    // What tells one run of a program from another and what it is doing now.
    struct Details {
        uid_t user = 0;          // the user the process runs as
        dev_t device = 0;        // the executable file's device
        ino_t inode = 0;         // and inode: the same file whatever path started it
        long long startedMs = 0; // when it started, in ms since boot
        char state = '?';        // the state letter of /proc/PID/stat
        // Stopped (Ctrl-Z, SIGSTOP) or held by a debugger: it does nothing
        // until someone else lets it go on.
        bool stopped() const { return state == 'T' || state == 't'; }
    };

    // One listing of /proc and one readlink per process, nothing else:
    // every process whose executable can be read, in the order /proc lists
    // them. With many processes the looks are shared among threads, so the
    // walk's time does not grow with the process count as one thread's
    // would.
    static std::vector<Entry> walk();

    // The details of one process; nothing when it is gone (ended, even if
    // not yet collected) or not ours to read.
    static std::optional<Details> details(pid_t pid);

    // The environment the process was started with, as "NAME=value"
    // entries (changes the process made since do not show); nothing when
    // it is gone or not ours to read.
    static std::optional<std::vector<std::string>> environment(pid_t pid);

    // True when the process runs this very file (device and inode), not
    // merely one of the same name.
    static bool runsFile(pid_t pid, dev_t device, ino_t inode);

    // The executable of one process as walk() names it; nothing when it is
    // gone or not ours to read.
    static std::optional<std::string> executable(pid_t pid);

    // The first count arguments the process was started with (argv[0]
    // first, as the program it runs now was handed them), fewer when it has
    // fewer; nothing when it is gone or not ours to read. Only the first
    // kArgumentBytes bytes are read: an argument cut there is left out, as
    // are those after it.
    static std::optional<std::vector<std::string>> arguments(pid_t pid, size_t count);
    static constexpr size_t kArgumentBytes = 16384;

    // The first count arguments of a block as /proc/PID/cmdline gives it:
    // each ends in a zero byte, and bytes after the last one are no
    // argument (a block cut short).
    static std::vector<std::string> splitArguments(std::string_view block, size_t count);

    // True when the path, taken as the process takes it (a relative one
    // from its working folder), leads to this very file.
    static bool namesFile(pid_t pid, const std::string& path, dev_t device, ino_t inode);

    // True when the test holds for any process, looked at one by one until
    // the first. The look begins with the process ids just below and at the
    // caller's own, without listing /proc: a program started just before
    // the caller (as a launch followed by the test whether it runs) is
    // found after a handful of look-ups, however many processes run. Only
    // when it holds for none of those are the other processes listed and
    // looked at, newest first.
    static bool anyProcess(const std::function<bool(pid_t)>& holds);

    // Milliseconds since boot on the clock the start times count on
    // (suspended time included); -1 when it cannot be read.
    static long long nowMs();
};

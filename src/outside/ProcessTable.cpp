#include "outside/ProcessTable.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

// How many process ids, the caller's own and those below it, are looked at
// before /proc is listed.
constexpr pid_t kRecentIds = 256;

// A walk looks at the processes in blocks of this many. Helper threads
// start once this many blocks are listed, and are at most this many.
constexpr size_t kBlockSize = 256;
constexpr size_t kBlocksBeforeHelp = 2;
constexpr size_t kMostHelpers = 6;

// A /proc entry that names a process: digits only, no leading zero. Its
// number, or 0 for any other entry.
pid_t processNumber(const char* name) {
    if (*name < '1' || *name > '9')
        return 0;
    long long number = 0;
    for (const char* c = name; *c; ++c) {
        if (*c < '0' || *c > '9')
            return 0;
        number = number * 10 + (*c - '0');
        if (number > INT_MAX)
            return 0;
    }
    return static_cast<pid_t>(number);
}

// Calls visit for each process entry of /proc with the open /proc folder,
// until visit returns false.
void forEachProcess(const std::function<bool(int procFd, const char* name, pid_t pid)>& visit) {
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return;
    const int procFd = ::dirfd(proc);
    while (const dirent* entry = ::readdir(proc)) {
        if (entry->d_type != DT_DIR && entry->d_type != DT_UNKNOWN)
            continue;
        const pid_t pid = processNumber(entry->d_name);
        if (pid != 0 && !visit(procFd, entry->d_name, pid))
            break;
    }
    ::closedir(proc);
}

std::string folderOf(pid_t pid) {
    return "/proc/" + std::to_string(pid);
}

// Reads a small /proc file whole, or its first cap bytes; nothing when it
// cannot be read.
std::optional<std::string> readAll(const std::string& path, size_t cap = SIZE_MAX) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    std::string content;
    char buffer[16384];
    ssize_t length = 0;
    while (content.size() < cap &&
           (length = ::read(fd, buffer, std::min(sizeof buffer, cap - content.size()))) != 0) {
        if (length < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            return std::nullopt;
        }
        content.append(buffer, static_cast<size_t>(length));
    }
    ::close(fd);
    return content;
}

struct StatLine {
    char state = '?';
    long long startTicks = -1;
};

// The state (field 3) and the start time in clock ticks since boot (field
// 22) of a stat line, counted after the name in parentheses, which may
// itself hold blanks and parentheses.
std::optional<StatLine> parseStat(const std::string& line) {
    const size_t nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos || nameEnd + 2 >= line.size())
        return std::nullopt;
    StatLine result;
    result.state = line[nameEnd + 2];
    size_t field = nameEnd + 1; // the blank before field 3
    for (int number = 3; number < 22; ++number) {
        field = line.find(' ', field + 1);
        if (field == std::string::npos)
            return std::nullopt;
    }
    const char* digits = line.c_str() + field + 1;
    char* end = nullptr;
    errno = 0;
    const long long ticks = std::strtoll(digits, &end, 10);
    if (end == digits || errno != 0 || ticks < 0)
        return std::nullopt;
    result.startTicks = ticks;
    return result;
}

} // namespace

std::vector<ProcessTable::Entry> ProcessTable::walk() {
    const int procFd = ::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (procFd < 0)
        return {};

    // The listing is cut into blocks. Each look at a process is a system
    // call of its own that waits for nothing, so once the listing proves
    // long, helper threads look at the blocks already listed while the
    // listing goes on; then this thread helps them.
    struct Block {
        std::vector<pid_t> pids;
        std::vector<Entry> found;
    };
    std::mutex mutex;
    std::condition_variable blocksListed;
    std::vector<std::unique_ptr<Block>> blocks;
    size_t nextBlock = 0;
    bool listingDone = false;

    auto lookAt = [procFd](Block& block) {
        char link[24];
        char target[PATH_MAX];
        for (const pid_t pid : block.pids) {
            std::snprintf(link, sizeof link, "%d/exe", static_cast<int>(pid));
            const ssize_t read = ::readlinkat(procFd, link, target, sizeof target);
            // Gone, a kernel thread, or not ours to read.
            if (read > 0 && read < static_cast<ssize_t>(sizeof target))
                block.found.push_back({pid, std::string(target, static_cast<size_t>(read))});
        }
    };
    auto help = [&] {
        for (;;) {
            std::unique_lock lock(mutex);
            blocksListed.wait(lock, [&] { return nextBlock < blocks.size() || listingDone; });
            if (nextBlock == blocks.size())
                return;
            Block& block = *blocks[nextBlock++];
            lock.unlock();
            lookAt(block);
        }
    };

    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // One core is left to the program that waits for the walk.
    const size_t helpers = std::min<size_t>(cores > 2 ? cores - 2 : 1, kMostHelpers);
    std::vector<std::thread> threads;
    auto pending = std::make_unique<Block>();
    auto hand = [&](std::unique_ptr<Block> block) {
        {
            const std::lock_guard lock(mutex);
            blocks.push_back(std::move(block));
        }
        blocksListed.notify_one();
        if (blocks.size() == kBlocksBeforeHelp) {
            for (size_t i = 0; i < helpers; ++i) {
                try {
                    threads.emplace_back(help);
                } catch (const std::system_error&) {
                    break; // the threads there are, and this one, do the looks
                }
            }
        }
    };
    forEachProcess([&](int, const char*, pid_t pid) {
        pending->pids.push_back(pid);
        if (pending->pids.size() == kBlockSize) {
            hand(std::move(pending));
            pending = std::make_unique<Block>();
        }
        return true;
    });
    if (!pending->pids.empty())
        hand(std::move(pending));
    {
        const std::lock_guard lock(mutex);
        listingDone = true;
    }
    blocksListed.notify_all();
    help();
    for (std::thread& thread : threads)
        thread.join();
    ::close(procFd);

    std::vector<Entry> result;
    size_t count = 0;
    for (const auto& block : blocks)
        count += block->found.size();
    result.reserve(count);
    for (const auto& block : blocks)
        std::move(block->found.begin(), block->found.end(), std::back_inserter(result));
    return result;
}

std::optional<ProcessTable::Details> ProcessTable::details(pid_t pid) {
    if (pid <= 0)
        return std::nullopt;
    const std::string folder = folderOf(pid);
    struct stat owner {};
    struct stat exe {};
    if (::stat(folder.c_str(), &owner) != 0 || ::stat((folder + "/exe").c_str(), &exe) != 0)
        return std::nullopt;
    const std::optional<std::string> line = readAll(folder + "/stat");
    const std::optional<StatLine> stat = line ? parseStat(*line) : std::nullopt;
    const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    if (!stat || ticksPerSecond <= 0)
        return std::nullopt;
    Details result;
    result.user = owner.st_uid;
    result.device = exe.st_dev;
    result.inode = exe.st_ino;
    result.state = stat->state;
    result.startedMs = stat->startTicks * 1000 / ticksPerSecond;
    return result;
}

std::optional<std::vector<std::string>> ProcessTable::environment(pid_t pid) {
    if (pid <= 0)
        return std::nullopt;
    const std::optional<std::string> block = readAll(folderOf(pid) + "/environ");
    if (!block)
        return std::nullopt;
    std::vector<std::string> entries;
    size_t start = 0;
    while (start < block->size()) {
        size_t end = block->find('\0', start);
        if (end == std::string::npos)
            end = block->size();
        if (end > start)
            entries.push_back(block->substr(start, end - start));
        start = end + 1;
    }
    return entries;
}

bool ProcessTable::runsFile(pid_t pid, dev_t device, ino_t inode) {
    if (pid <= 0)
        return false;
    char link[32];
    std::snprintf(link, sizeof link, "/proc/%d/exe", static_cast<int>(pid));
    struct stat running {};
    return ::stat(link, &running) == 0 && running.st_dev == device && running.st_ino == inode;
}

std::optional<std::string> ProcessTable::executable(pid_t pid) {
    if (pid <= 0)
        return std::nullopt;
    char link[32];
    std::snprintf(link, sizeof link, "/proc/%d/exe", static_cast<int>(pid));
    char target[PATH_MAX];
    const ssize_t read = ::readlink(link, target, sizeof target);
    if (read <= 0 || read >= static_cast<ssize_t>(sizeof target))
        return std::nullopt;
    return std::string(target, static_cast<size_t>(read));
}

std::optional<std::vector<std::string>> ProcessTable::arguments(pid_t pid, size_t count) {
    if (pid <= 0)
        return std::nullopt;
    const std::optional<std::string> block = readAll(folderOf(pid) + "/cmdline", kArgumentBytes);
    if (!block)
        return std::nullopt;
    return splitArguments(*block, count);
}

std::vector<std::string> ProcessTable::splitArguments(std::string_view block, size_t count) {
    std::vector<std::string> result;
    size_t start = 0;
    while (result.size() < count) {
        const size_t end = block.find('\0', start);
        if (end == std::string_view::npos)
            break;
        result.emplace_back(block.substr(start, end - start));
        start = end + 1;
    }
    return result;
}

bool ProcessTable::namesFile(pid_t pid, const std::string& path, dev_t device, ino_t inode) {
    if (pid <= 0 || path.empty())
        return false;
    // The process's working folder as a link in /proc leads where the
    // process itself would be led, even when it has been renamed since.
    const std::string reached = path.front() == '/' ? path : folderOf(pid) + "/cwd/" + path;
    struct stat file {};
    return ::stat(reached.c_str(), &file) == 0 && file.st_dev == device && file.st_ino == inode;
}

bool ProcessTable::anyProcess(const std::function<bool(pid_t)>& holds) {
    // Ids are handed out in rising order (until they wrap), so the
    // processes started just before this one hold the ids just below its
    // own. A look-up of an id that no process holds fails at once.
    const pid_t self = ::getpid();
    const pid_t lowest = std::max<pid_t>(1, self - (kRecentIds - 1));
    for (pid_t pid = self; pid >= lowest; --pid) {
        if (holds(pid))
            return true;
    }
    // Listing the names is cheap; a look at a process is not.
    std::vector<pid_t> pids;
    pids.reserve(1024);
    forEachProcess([&](int, const char*, pid_t pid) {
        if (pid < lowest || pid > self)
            pids.push_back(pid);
        return true;
    });
    std::sort(pids.begin(), pids.end(), std::greater<>());
    return std::any_of(pids.begin(), pids.end(), holds);
}

long long ProcessTable::nowMs() {
    timespec now{};
    if (::clock_gettime(CLOCK_BOOTTIME, &now) != 0)
        return -1;
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

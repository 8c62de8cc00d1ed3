// Preloaded into the program by tests: watches its reads of one file (a
// descriptor whose path ends in a given name), as a slow medium would serve
// them, and counts them where the test can see the counts after the
// program has ended.
//   TAVI_TEST_READS_OF        the name the file's path ends in
//   TAVI_TEST_READ_DELAY_MS   each read of it waits this long first (0: none)
//   TAVI_TEST_READS_COUNT     a file of 16 bytes (made by the test) that
//       receives the bytes read (8 bytes, native order) and the reads made
//       (8 more), kept up to date as the program reads
//   TAVI_TEST_HOLD_AT_READ    the number of a read (from 1) at which the
//       reading thread waits, before reading, until the file named by
//       TAVI_TEST_HOLD_RELEASE exists; it creates the one named by
//       TAVI_TEST_HOLD_SIGNAL first, so the test knows.
// The variables (and LD_PRELOAD) are taken out of the environment at once:
// the programs this one starts (the XMP reader too) are not watched.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "PreloadSupport.h"

namespace {

using PreloadSupport::next;
using PreloadSupport::taken;

struct Watch {
    std::string name;
    long delayMs = 0;
    std::atomic<std::uint64_t>* counts = nullptr; // bytes, reads
    long holdAt = 0;
    std::string holdSignal;
    std::string holdRelease;
};

Watch& watch() {
    static Watch instance;
    return instance;
}

__attribute__((constructor)) void takeSettings() {
    Watch& w = watch();
    w.name = taken("TAVI_TEST_READS_OF");
    w.delayMs = std::atol(taken("TAVI_TEST_READ_DELAY_MS").c_str());
    const std::string counts = taken("TAVI_TEST_READS_COUNT");
    w.holdAt = std::atol(taken("TAVI_TEST_HOLD_AT_READ").c_str());
    w.holdSignal = taken("TAVI_TEST_HOLD_SIGNAL");
    w.holdRelease = taken("TAVI_TEST_HOLD_RELEASE");
    ::unsetenv("LD_PRELOAD");
    if (!counts.empty()) {
        const int fd = ::open(counts.c_str(), O_RDWR | O_CLOEXEC);
        if (fd >= 0) {
            void* shared = ::mmap(nullptr, 16, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
            if (shared != MAP_FAILED)
                w.counts = static_cast<std::atomic<std::uint64_t>*>(shared);
            ::close(fd);
        }
    }
}

bool watched(int fd) {
    const Watch& w = watch();
    if (w.name.empty() || fd < 0)
        return false;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char path[4096];
    const ssize_t length = ::readlink(link, path, sizeof path);
    if (length <= 0 || static_cast<size_t>(length) < w.name.size())
        return false;
    return std::memcmp(path + length - w.name.size(), w.name.data(), w.name.size()) == 0;
}

void holdUntilReleased(const Watch& w) {
    const int fd = ::open(w.holdSignal.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0)
        ::close(fd);
    struct stat info {};
    const timespec pause{0, 5 * 1000 * 1000};
    while (::stat(w.holdRelease.c_str(), &info) != 0)
        ::nanosleep(&pause, nullptr);
}

// Before a read of the watched file: its number, after any wait.
void before(int fd, bool& isWatched) {
    isWatched = watched(fd);
    if (!isWatched)
        return;
    Watch& w = watch();
    const std::uint64_t number = w.counts ? w.counts[1].fetch_add(1) + 1 : 0;
    if (w.holdAt > 0 && number == static_cast<std::uint64_t>(w.holdAt))
        holdUntilReleased(w);
    if (w.delayMs > 0) {
        timespec left{w.delayMs / 1000, (w.delayMs % 1000) * 1000 * 1000};
        while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
        }
    }
}

ssize_t after(bool isWatched, ssize_t got) {
    if (isWatched && got > 0 && watch().counts)
        watch().counts[0].fetch_add(static_cast<std::uint64_t>(got));
    return got;
}

} // namespace

extern "C" {

ssize_t read(int fd, void* into, size_t size) {
    static const auto real = next<ssize_t (*)(int, void*, size_t)>("read");
    bool isWatched = false;
    before(fd, isWatched);
    return after(isWatched, real(fd, into, size));
}

ssize_t pread(int fd, void* into, size_t size, off_t at) {
    static const auto real = next<ssize_t (*)(int, void*, size_t, off_t)>("pread");
    bool isWatched = false;
    before(fd, isWatched);
    return after(isWatched, real(fd, into, size, at));
}

ssize_t pread64(int fd, void* into, size_t size, off64_t at) {
    static const auto real = next<ssize_t (*)(int, void*, size_t, off64_t)>("pread64");
    bool isWatched = false;
    before(fd, isWatched);
    return after(isWatched, real(fd, into, size, at));
}

ssize_t readv(int fd, const iovec* pieces, int count) {
    static const auto real = next<ssize_t (*)(int, const iovec*, int)>("readv");
    bool isWatched = false;
    before(fd, isWatched);
    return after(isWatched, real(fd, pieces, count));
}

ssize_t preadv(int fd, const iovec* pieces, int count, off_t at) {
    static const auto real = next<ssize_t (*)(int, const iovec*, int, off_t)>("preadv");
    bool isWatched = false;
    before(fd, isWatched);
    return after(isWatched, real(fd, pieces, count, at));
}

} // extern "C"

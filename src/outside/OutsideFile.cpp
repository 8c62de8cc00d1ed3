/*
 * Opens a path read-only and without blocking, then trusts only what fstat says of the open
 * descriptor: a regular file records its size and becomes Open. Every failure goes through fail,
 * which closes the descriptor and records a status and error number, so afterwards isOpen is false
 * and reads return false with empty bytes. readAll and readStart use pread at explicit offsets,
 * never the file position; read chains the opening and readAll. resolvedInside compares realpath
 * results of both paths.
 */
#include "outside/OutsideFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// ENOTDIR counts as missing too: it comes when a middle part of the path is a file, as in
// "notes.txt/Info.plist".
bool missing(int error) {
    return error == ENOENT || error == ENOTDIR;
}

} // namespace

OutsideFile::OutsideFile(const std::string& path) {
    // Asking first keeps devices from being opened at all (opening some has
    // effects of its own); the check on the open descriptor below is the one
    // that counts, as the path may change in between.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        fail(missing(errno) ? Status::Missing : Status::Failed, errno);
        return;
    }
    if (!S_ISREG(info.st_mode)) {
        fail(Status::NotRegular, 0);
        return;
    }
    openChecked(path, 0, info);
}

// The caller's stat is not repeated here; it gives only the type checked before opening and the
// identity compared after it.
OutsideFile::OutsideFile(const std::string& path, const struct stat& seen) {
    if (!S_ISREG(seen.st_mode)) {
        fail(Status::NotRegular, 0);
        return;
    }
    struct stat info {};
    if (!openChecked(path, O_NOFOLLOW, info))
        return;
    // Another file swapped in at the path, even a regular one, is treated as gone rather than
    // read.
    if (info.st_dev != seen.st_dev || info.st_ino != seen.st_ino)
        fail(Status::Missing, ENOENT);
}

bool OutsideFile::openChecked(const std::string& path, int flags, struct stat& info) {
    // Without O_NONBLOCK, opening a named pipe waits for a writer.
    do {
        m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | flags);
    } while (m_fd < 0 && errno == EINTR);
    if (m_fd < 0) {
        // A link where a file was seen: that file is gone from the path.
        const int error = errno == ELOOP && (flags & O_NOFOLLOW) != 0 ? ENOENT : errno;
        fail(missing(error) ? Status::Missing : Status::Failed, error);
        return false;
    }
    if (::fstat(m_fd, &info) != 0) {
        fail(Status::Failed, errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        fail(Status::NotRegular, 0);
        return false;
    }
    // Taken at opening; readAll uses it for the early cap check and to size its first buffer.
    m_size = static_cast<std::uint64_t>(info.st_size);
    m_status = Status::Open;
    return true;
}

OutsideFile::~OutsideFile() {
    if (m_fd >= 0)
        ::close(m_fd);
}

void OutsideFile::fail(Status status, int error) {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    m_status = status;
    m_error = error;
}

bool OutsideFile::readAll(std::string& bytes, std::size_t cap) {
    bytes.clear();
    if (m_fd < 0)
        return false;
    if (m_size > cap) {
        fail(Status::TooLarge, 0);
        return false;
    }
    // The size is only a hint: some regular files (those of /proc) tell 0
    // and still hold bytes, and a file may grow while it is read.
    constexpr std::size_t kStep = 64 * 1024;
    std::size_t filled = 0;
    for (;;) {
        // The buffer grows only when less than half a step of room is left, and never past cap +
        // 1. For a 1000-byte file and a 4 MiB cap it becomes 66536 bytes; the first pread fills
        // 1000, the second returns 0.
        if (bytes.size() - filled < kStep / 2)
            bytes.resize(std::min(filled + kStep + static_cast<std::size_t>(m_size), cap + 1));
        const std::size_t room = bytes.size() - filled;
        // With room clamped to cap + 1, a full buffer stops the loop one byte past cap. A file
        // that grows from 10 to 20 bytes under a cap of 10 gives filled = 11, hence TooLarge.
        if (room == 0)
            break;
        const ssize_t got = ::pread(m_fd, bytes.data() + filled, room, static_cast<off_t>(filled));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            bytes.clear();
            fail(Status::Failed, error);
            return false;
        }
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    if (filled > cap) {
        bytes.clear();
        fail(Status::TooLarge, 0);
        return false;
    }
    bytes.resize(filled);
    return true;
}

bool OutsideFile::readStart(std::string& bytes, std::size_t count) {
    bytes.assign(count, '\0');
    std::size_t filled = 0;
    // A read error calls fail, which closes the descriptor and ends the loop; a short file ends it
    // when pread returns 0.
    while (m_fd >= 0 && filled < count) {
        const ssize_t got =
            ::pread(m_fd, bytes.data() + filled, count - filled, static_cast<off_t>(filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            fail(Status::Failed, errno);
        if (got <= 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(m_fd >= 0 ? filled : 0);
    return m_fd >= 0;
}

OutsideFile::Status OutsideFile::read(const std::string& path, std::size_t cap, std::string& bytes,
                                      int* error) {
    OutsideFile file(path);
    file.readAll(bytes, cap);
    // Status Open comes back only when both the opening and readAll succeed.
    if (error)
        *error = file.error();
    return file.status();
}

std::string OutsideFile::resolvedInside(const std::string& path, const std::string& folder) {
    if (path.empty() || folder.empty())
        return {};
    const std::string file = resolved(path);
    const std::string root = resolved(folder);
    if (file.empty() || root.empty())
        return {};
    // The trailing slash keeps "/a/bc" from counting as inside "/a/b"; "/" already ends in one.
    // The size check refuses the folder itself.
    const std::string prefix = root == "/" ? root : root + '/';
    if (file.size() <= prefix.size() || file.compare(0, prefix.size(), prefix) != 0)
        return {};
    return file;
}

const char* OutsideFile::describe(Status status) {
    switch (status) {
    case Status::Open:
        return "readable";
    case Status::Missing:
        return "missing";
    case Status::NotRegular:
        return "not a regular file";
    case Status::TooLarge:
        return "too large";
    case Status::Failed:
        // Failed, and any value outside the enum, fall through to "unreadable".
        break;
    }
    return "unreadable";
}

std::string OutsideFile::resolved(const std::string& path) {
    // With a null buffer realpath allocates the result with malloc, hence the free below.
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real)
        return {};
    std::string result(real);
    std::free(real);
    return result;
}

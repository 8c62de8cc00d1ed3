#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct stat;

// A file that comes from outside the program: a document, a bundle's
// Info.plist, the settings file. It is opened without blocking and used only
// when it is a regular file (links are followed), so that a named pipe, a
// device or a socket in its place can neither stall the program nor feed it
// endless bytes; anything else counts as unreadable. Reading it whole takes
// a size cap. Standard library and POSIX only, so that the small
// command-line tools can use it as well as the program.
class OutsideFile {
public:
    enum class Status {
        Open,       // a regular file, open for reading
        Missing,    // nothing at that path, or a link that leads nowhere
        NotRegular, // a folder, pipe, device, socket...
        TooLarge,   // holds more than the cap given to readAll
        Failed,     // the system refused to open or read it; see error()
    };

    // Opens path for reading only.
    explicit OutsideFile(const std::string& path);
    // Opens path for reading only, where the caller has just seen it, without
    // following a link, as the regular file seen: nothing is asked again
    // before the opening, a link that has taken its place is not followed,
    // and the file opened must be that very file (device and inode), or it
    // counts as missing.
    OutsideFile(const std::string& path, const struct stat& seen);
    ~OutsideFile();
    OutsideFile(const OutsideFile&) = delete;
    OutsideFile& operator=(const OutsideFile&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    Status status() const { return m_status; }
    // The system's error number when the status is Failed (or Missing).
    int error() const { return m_error; }
    // The open descriptor, or -1; it stays owned by this object.
    int descriptor() const { return m_fd; }
    // The file's size when it was opened.
    std::uint64_t size() const { return m_size; }

    // The whole contents, when they are at most cap bytes; otherwise false,
    // with the status TooLarge (or Failed after a read error) and bytes empty.
    bool readAll(std::string& bytes, std::size_t cap);

    // The first count bytes, or the whole contents when they are fewer;
    // false after a read error (status Failed), with bytes empty.
    bool readStart(std::string& bytes, std::size_t count);

    // Opens path and reads it whole within cap: the status says how it went
    // (Open when bytes holds the contents).
    static Status read(const std::string& path, std::size_t cap, std::string& bytes,
                       int* error = nullptr);

    // The path with every link resolved; empty when it leads nowhere.
    static std::string resolved(const std::string& path);

    // The path with every link resolved, when that lies inside folder (its
    // links resolved as well); empty otherwise, or when either is missing.
    // A name taken from a bundle thus reaches nothing outside the bundle,
    // whatever links the bundle holds.
    static std::string resolvedInside(const std::string& path, const std::string& folder);

    // A short English description of a status, for messages.
    static const char* describe(Status status);

private:
    void fail(Status status, int error);
    // Opens path (with the extra open flags) and checks that it is a regular
    // file; info is what the open descriptor tells.
    bool openChecked(const std::string& path, int flags, struct stat& info);

    int m_fd = -1;
    Status m_status = Status::Failed;
    int m_error = 0;
    std::uint64_t m_size = 0;
};

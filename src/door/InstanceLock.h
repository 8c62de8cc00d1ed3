#pragma once

#include <sys/types.h>

#include <string>

// The lock that makes one process the running instance: an exclusive flock
// on a file in the user's private folder. Taking it is one atomic step, so
// of any number of starts at the same moment exactly one wins; the kernel
// lets it go when the holder ends however it ends, so a lock is never
// stale and nobody guesses whether a holder is still alive. The holder
// removes the file as it lets go, so that nothing is left behind. The holder
// writes its process id into the file, by which a later start tells a
// holder that is stopped. A file another user planted in its place (while
// the folder was open to others) is never locked nor read: it is removed
// and the lock made anew. Standard library and POSIX only: the front door
// takes it, and hands it over to the application it loads, which from then
// on is its one owner.
class InstanceLock {
public:
    enum class Attempt {
        Taken,   // this process holds the lock now
        Held,    // another holds it
        Failed,  // the file cannot be locked at all
        Foreign, // another user's file is in its place and cannot be cleared
    };

    explicit InstanceLock(std::string path);
    // A lock this process already holds, by its open file (handed over from
    // the front door to the application it loads) and the file's path.
    static InstanceLock adopt(int descriptor, std::string path);
    InstanceLock(InstanceLock&& other) noexcept;
    InstanceLock& operator=(InstanceLock&& other) noexcept;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock();

    Attempt tryLock();
    bool isLocked() const { return m_locked; }
    // The holder's process id as it wrote it; 0 when none can be read (it
    // has yet to write it).
    pid_t holder() const;
    // The holder says it serves nobody (it could not start serving): later
    // starts run their documents themselves at once rather than wait.
    void markServesNobody();
    bool holderServesNobody() const;
    // The open file of a lock held; -1 otherwise.
    int descriptor() const { return m_locked ? m_fd : -1; }
    // Gives the lock (and the file) up.
    void release();
    // The open file of a lock held, for another owner to adopt: this object
    // holds nothing from here on, and lets nothing go. -1 when none is held.
    int handOver();

private:
    // Whether the open file is still the one the path names.
    bool isCurrent() const;
    // Whether the open file is one this program makes: the user's own
    // regular file, under the lock's name alone.
    bool isOwnFile() const;
    void closeFile();

    std::string m_path;
    int m_fd = -1;
    bool m_locked = false;
};

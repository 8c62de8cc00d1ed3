#pragma once

#include <sys/socket.h>
#include <sys/types.h>

// The process at the other end of a local socket, as the kernel recorded it
// when the connection was made (the listening process, seen from a start;
// the connecting one, seen from the instance): documents pass only between
// processes of one user. Standard library and POSIX only.
class SocketPeer {
public:
    explicit SocketPeer(int fd);

    // 0 when the kernel does not say.
    pid_t pid() const { return m_known ? m_credentials.pid : 0; }
    // Whether it ran as the user this process runs as (its effective user,
    // as the kernel records it); false when the kernel does not say.
    bool isThisUser() const;

private:
    ucred m_credentials{};
    bool m_known = false;
};

/*
 * Asks the kernel once, at construction, for the peer's credentials on a local socket, so later
 * queries only read the stored result.
 */
#include "door/SocketPeer.h"

#include <unistd.h>

SocketPeer::SocketPeer(int fd) {
    socklen_t size = sizeof m_credentials;
    // Known only if the call succeeds and fills the whole structure; a negative descriptor skips
    // the call entirely.
    m_known = fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &m_credentials, &size) == 0 &&
              size == sizeof m_credentials;
}

bool SocketPeer::isThisUser() const {
    return m_known && m_credentials.uid == ::geteuid();
}
